// Varnox.Tabrix.Cell: a cell of a sheet's store keeps what put_value, value
// and the formula members gave it and reads it back by kind; copying a cell
// copies its value, formula and style.
using System;

namespace Varnox.Refhost;

static class CellMembers
{
    const string T = CellStore.CellType;

    static CellEntry Entry(Invocation inv) => CellStore.EntryOf(inv.This());

    static Stored? Put(Invocation inv, Value value)
    {
        Put(Entry(inv), value);
        return null;
    }

    // A value in place of the cell's value and formula.
    internal static void Put(CellEntry e, Value value)
    {
        lock (e.Store)
        {
            e.Content = value;
            e.Formula = null;
        }
    }

    static Stored? SetFormula(Invocation inv, string? formula, Value? value)
    {
        SetFormula(Entry(inv), formula, value);
        return null;
    }

    // The cell's formula (none for null or empty), with its leading '=',
    // and its value when one is given.
    internal static void SetFormula(CellEntry e, string? formula, Value? value)
    {
        lock (e.Store)
        {
            e.Formula = string.IsNullOrEmpty(formula) ? null : formula.StartsWith('=') ? formula : "=" + formula;
            if (value is not null) e.Content = value;
        }
    }

    static Stored Read(Invocation inv, Func<CellEntry, Stored> read)
    {
        CellEntry e = Entry(inv);
        lock (e.Store) return read(e);
    }

    internal static void Register()
    {
        Behaviours.Guard(T, cell => cell.State is CellEntry);
        Behaviours.Add(T, "call_000_PutValue", inv => Put(inv, CellEntry.OfBool(inv.BoolArg(0))));
        Behaviours.Add(T, "call_001_PutValue", inv => Put(inv, CellEntry.OfInt32(inv.IntArg(0))));
        Behaviours.Add(T, "call_002_PutValue", inv => Put(inv, CellEntry.OfDouble(inv.RealArg(0))));
        Behaviours.Add(T, inv => Put(inv, inv.BoolArg(1) ? CellEntry.Converted(inv.TextArg(0)) : CellEntry.OfText(inv.TextArg(0))),
                       "call_003_PutValue", "call_004_PutValue");
        Behaviours.Add(T, "call_005_PutValue", inv => Put(inv, CellEntry.OfText(inv.TextArg(0))));
        Behaviours.Add(T, "call_006_PutValue", inv => Put(inv, CellEntry.OfDateWord(unchecked((ulong)inv.Args.Value(0).Integer))));
        Behaviours.Add(T, inv => Put(inv, inv.ValueArg(0)), "call_007_PutValue", "set_Value");

        Behaviours.Add(T, "get_Value", inv => Read(inv, e => Behaviours.Variant(e.Content)));
        Behaviours.Add(T, "get_Type", inv => Read(inv, e => Behaviours.Integer(e.ValueType)));
        Behaviours.Add(T, inv => Read(inv, e => Behaviours.Str(e.DisplayText)),
                       "get_StringValue", "get_StringValueWithoutFormat", "get_DisplayStringValue", "call_000_GetStringValue");
        Behaviours.Add(T, "get_IntValue", inv => Read(inv, e => Behaviours.Integer((int)Math.Clamp(Math.Truncate(e.Number), int.MinValue, int.MaxValue))));
        Behaviours.Add(T, "get_DoubleValue", inv => Read(inv, e => Behaviours.Real(e.Number)));
        // A 32-bit float: the double rounded to single precision.
        Behaviours.Add(T, "get_FloatValue", inv => Read(inv, e => Behaviours.Real((float)e.Number)));
        Behaviours.Add(T, "get_BoolValue", inv => Read(inv, e => Behaviours.Bool(e.Boolean)));
        Behaviours.Add(T, "get_DateTimeValue", inv => Read(inv, e => Behaviours.DateTimeWord(e.DateWord)));
        Behaviours.Add(T, "get_IsNumericValue", inv => Read(inv, e => Behaviours.Bool(e.IsNumeric)));
        Behaviours.Add(T, "get_IsErrorValue", inv => Read(inv, e => Behaviours.Bool(e.ValueType == CellEntry.TypeError)));

        Behaviours.Add(T, inv => Read(inv, e => Behaviours.Str(e.Formula)),
                       "get_Formula", "get_FormulaLocal", "call_000_GetFormula");
        Behaviours.Add(T, "get_IsFormula", inv => Read(inv, e => Behaviours.Bool(e.Formula is not null)));
        Behaviours.Add(T, inv => SetFormula(inv, inv.TextArg(0), null), "set_Formula", "set_FormulaLocal", "call_001_SetFormula");
        Behaviours.Add(T, "call_000_SetFormula", inv => SetFormula(inv, inv.TextArg(0), inv.ValueArg(1)));
        Behaviours.Add(T, "call_002_SetFormula", inv => SetFormula(inv, inv.TextArg(0), inv.ValueArg(3)));
        Behaviours.Add(T, "call_003_SetFormula", inv => SetFormula(inv, inv.TextArg(0), inv.ValueArg(2)));

        Behaviours.Add(T, "get_Name", inv => Read(inv, e => Behaviours.Str(e.Name)));
        Behaviours.Add(T, "get_Row", inv => Read(inv, e => Behaviours.Integer(e.Row)));
        Behaviours.Add(T, "get_Column", inv => Read(inv, e => Behaviours.Integer(e.Column)));
        Behaviours.Add(T, "call_000_Equals", inv => Behaviours.Bool(inv.ObjectArg(0)?.State is CellEntry other && other == Entry(inv)));
        Behaviours.Add(T, "call_000_Copy", inv =>
        {
            CellEntry source = CellStore.EntryOf(inv.ObjectArg(0) ?? throw new ArgumentNullException("cell"));
            CellEntry target = Entry(inv);
            Value content;
            string? formula;
            int style;
            lock (source.Store) (content, formula, style) = (source.Content, source.Formula, source.StyleId);
            int copy = StylePool.Of(target.Store).IdOf(StylePool.Of(source.Store), style);  // a record of the target's pool
            lock (target.Store) (target.Content, target.Formula, target.StyleId) = (content, formula, copy);
            return null;
        });
    }
}
