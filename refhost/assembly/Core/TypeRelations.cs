// The type relations of the reference host's .NET types: which classes and
// interfaces a type derives from or implements. The relation is transitive;
// every type is of itself and of System.Object, and every "T[]" of
// System.Array.
using System.Collections.Generic;

namespace Varnox.Refhost;

public static class TypeRelations
{
    static readonly Dictionary<string, HashSet<string>> Supertypes = new()
    {
        // The .NET library types the interop classes act on.
        ["System.Collections.ICollection"] = new() { "System.Collections.IEnumerable" },
        ["System.Collections.IList"] = new() { "System.Collections.ICollection" },
        ["System.Collections.ArrayList"] = new() { "System.Collections.IList", "System.ICloneable" },
        ["System.Collections.CollectionBase"] = new() { "System.Collections.IList" },
        ["System.Collections.ReadOnlyCollectionBase"] = new() { "System.Collections.ICollection" },
        ["System.Array"] = new() { "System.Collections.IList", "System.ICloneable" },
        ["System.IO.Stream"] = new() { "System.IDisposable" },
    };

    // Declares that `type` derives from or implements each of `supertypes`;
    // repeated declarations add to earlier ones.
    public static void Declare(string type, params string[] supertypes)
    {
        lock (Supertypes)
        {
            if (!Supertypes.TryGetValue(type, out var entry)) Supertypes[type] = entry = new HashSet<string>();
            foreach (string supertype in supertypes) entry.Add(supertype);
        }
    }

    // Whether an object of runtime type `type` is of the type `target`.
    public static bool IsOfType(string? type, string? target)
    {
        if (type is null || target is null) return false;
        if (type == target || target == "System.Object") return true;
        lock (Supertypes)
        {
            var seen = new HashSet<string> { type };
            var pending = new Queue<string>();
            pending.Enqueue(type);
            while (pending.Count > 0)
            {
                string current = pending.Dequeue();
                var next = new List<string>();
                if (current.Length > 2 && current.EndsWith("[]")) next.Add("System.Array");
                if (Supertypes.TryGetValue(current, out var found)) next.AddRange(found);
                foreach (string supertype in next)
                {
                    if (supertype == target) return true;
                    if (seen.Add(supertype)) pending.Enqueue(supertype);
                }
            }
        }
        return false;
    }
}
