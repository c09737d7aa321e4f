// The bulk sources of SqInplaceConcat and MpSetItems, slice removal, and the
// CreateInstanceFrom... members that make a collection from a Python source.
using System;
using System.Collections.Generic;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

static unsafe partial class CollectionMembers
{
    // The items of a bulk source: a collection of this assembly whose items
    // the target takes (kind 0 with its handle), or a Python object that .NET reads itself (kind 2
    // iterable, kind 3 sequence; with `pythonAsSequence` kind 2 is read as a
    // sequence too). Null when the source is of no kind .NET takes: a value
    // object, an object that is not a collection, or any collection when the
    // target has bulk sources switched off.
    static List<Value>? BulkItems<F>(Call call, VariantCollection target, InteropArg* source, string targetType,
                                     bool pythonAsSequence) where F : IItemForm
    {
        Call.NotNull(source, "source");
        nint pythonObject = (nint)source->Payload;
        switch (source->Kind)
        {
            case 0:
            {
                if (source->Payload == 0) throw new ArgumentNullException("source");
                VariantCollection? collection = F.Source(call.Object(source->Payload), targetType);
                if (collection is null || !target.TakesBulkSources) return null;
                return new List<Value>(collection.Items);  // a snapshot: the source may be the target itself
            }
            case 1:
                return null;  // a value object is no collection
            case 2:
            case 3:
                return source->Kind == 3 || pythonAsSequence
                    ? VariantCollection.ReadPythonSequence(pythonObject)
                    : VariantCollection.ReadPythonIterable(pythonObject);
            default:
                throw new ArgumentException($"Unknown source kind {source->Kind}.", "source");
        }
    }

    // Removes `count` items at start, start + step, ... (step < 0), or, for
    // `lowestFirst`, the run start .. start + count - 1.
    static void RemoveItems(VariantCollection c, int start, int count, int step, bool lowestFirst)
    {
        if (count < 0) throw new ArgumentOutOfRangeException("count", "Non-negative number required.");
        if (count == 0) return;
        long n = c.Items.Count;
        if (lowestFirst)
        {
            if (start < 0 || start + (long)count > n)
                throw new ArgumentException("Offset and length were out of bounds for the array or count is greater " +
                                            "than the number of elements from index to the end of the source collection.");
            c.Items.RemoveRange(start, count);
            c.Touch();
            return;
        }
        if (count > 1 && step >= 0) throw new ArgumentException("The step must be negative.", "step");
        for (long k = 0; k < count; ++k)
        {
            long index = start + k * step;
            if (index < 0 || index >= n) throw VariantCollection.IndexOutOfRange("start");
        }
        // From the highest index down, so that the indices still to remove stay put.
        for (long k = 0; k < count; ++k) c.Items.RemoveAt((int)(start + k * step));
        c.Touch();
    }

    public enum PythonSource { List, Sequence, Iterable }

    static readonly string[] CreateMembers =
        { "CreateInstanceFromPyList", "CreateInstanceFromPySequence", "CreateInstanceFromPyIterable" };

    // CreateInstanceFrom...: 1 with a new collection of `kind` holding the
    // items read from the Python source; 0 after throwing.
    public static int CreateInstanceFromPython(string cls, CollectionKind kind, PythonSource sourceKind, nint source, ulong* result)
    {
        using var call = new Call(cls, CreateMembers[(int)sourceKind], Arg.Pointer("source", source));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull((void*)source, "source");
            Call.NotNull(result, "result");
            List<Value> items = sourceKind switch
            {
                PythonSource.List => VariantCollection.ReadPythonList(source),
                PythonSource.Sequence => VariantCollection.ReadPythonSequence(source),
                _ => VariantCollection.ReadPythonIterable(source),
            };
            *result = Handles.Add(VariantCollection.Make(kind, items));
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }
}
