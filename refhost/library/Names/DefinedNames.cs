// Varnox.Tabrix.Name and NameCollection: the defined names of a workbook,
// the NameCollection of its sheets. A name has its text, its scope (SheetIndex
// 0 for the workbook, n for the n-th sheet) and what it refers to, kept in
// the A1 style and read in either style.
using System;
using System.Collections.Generic;
using System.Linq;
using Varnox.Tabrix;

namespace Varnox.Refhost;

static class DefinedNames
{
    public const string NameType = "Varnox.Tabrix.Name";
    public const string CollectionType = "Varnox.Tabrix.NameCollection";
    const int All = 0, WorkbookScope = 1;  // NameScopeType

    static int Scope(RefObject name) => Owned.Int(name, "SheetIndex");

    // The sheets of the workbook the names belong to; none for a collection of no workbook.
    static List<RefObject?> Sheets(RefObject collection) =>
        Owned.Owner(collection) is { TypeName: Worksheets.CollectionType } sheets ? Worksheets.Sheets(sheets) : new List<RefObject?>();

    // "Sheet1!Total" for a name of the first sheet, "Total" for a workbook name.
    static string? FullText(RefObject name)
    {
        string? text = Owned.Text(name, "Text");
        int scope = Scope(name);
        if (scope <= 0 || Owned.CollectionOf(name) is not RefObject collection) return text;
        List<RefObject?> sheets = Sheets(collection);
        return scope <= sheets.Count && sheets[scope - 1] is RefObject sheet ? Worksheets.Name(sheet) + "!" + text : text;
    }

    // The scope and the text of a name given as "Total" or "Sheet1!Total".
    static (int Scope, string? Text) Split(RefObject collection, string? given)
    {
        int bang = given?.LastIndexOf('!') ?? -1;
        if (bang < 0) return (0, given);
        string sheetName = given![..bang].Trim('\'');
        int index = Sheets(collection).FindIndex(s => s is not null && SheetNames.Same(Worksheets.Name(s), sheetName));
        if (index < 0) throw new TabrixException($"The name '{given}' is not valid.");
        return (index + 1, given[(bang + 1)..]);
    }

    static void CheckFree(RefObject collection, int scope, string text, RefObject? self)
    {
        if (Owned.FirstWhere(collection, n => n != self && Scope(n) == scope && NameText.Same(Owned.Text(n, "Text"), text)) is not null)
            throw new TabrixException($"The name '{text}' already exists.");
    }

    static int Add(RefObject collection, string? given)
    {
        var (scope, text) = Split(collection, given);
        NameText.Validate(text);
        CheckFree(collection, scope, text!, null);
        var name = new RefObject(NameType, false);
        Owned.Put(name, "Text", Behaviours.Str(text));
        Owned.Put(name, "SheetIndex", Behaviours.Integer(scope));
        Owned.Put(name, "IsVisible", Behaviours.Bool(true));
        return Owned.Append(collection, name);
    }

    // Whether the name is the one given by its text or its full text.
    static bool Named(RefObject name, string? given) =>
        NameText.Same(FullText(name), given) || (Scope(name) == 0 && NameText.Same(Owned.Text(name, "Text"), given));

    static void Rename(RefObject name, string? text)
    {
        NameText.Validate(text);
        if (Owned.CollectionOf(name) is RefObject collection) CheckFree(collection, Scope(name), text!, name);
        Owned.Put(name, "Text", Behaviours.Str(text));
    }

    static string? RefersTo(RefObject name) => Owned.Text(name, "RefersTo");

    // The reference in the R1C1 style, seen from the base cell; null for none.
    static string? InR1C1(RefObject name, int row, int column) =>
        RefersTo(name) is string a1 ? ReferenceStyles.ToR1C1(a1, row, column) : null;

    // The names of a scope: every name, the workbook's or those of one sheet (zero-based index).
    static RefObject Filter(RefObject collection, int type, int sheetIndex)
    {
        RefObject array = Catalog.Array_AC41565C.NewObject();
        var state = (ArrayState)array.State!;
        foreach (RefObject? name in Owned.Elements(collection))
        {
            if (name is null) continue;
            bool inScope = type == All || (type == WorkbookScope ? Scope(name) == 0 : Scope(name) == sheetIndex + 1);
            if (inScope) state.Items.Add(Behaviours.Object(name));
        }
        return array;
    }

    // Makes the names of `target`'s scope copies of those of `source`'s (the
    // sheets' places in their workbooks).
    public static void CopyScope(RefObject target, RefObject source, ObjectCopy copies)
    {
        if (Worksheets.CollectionOf(target) is not RefObject targetSheets) return;
        RefObject names = Owned.Child(targetSheets, "Names", CollectionType);
        int scope = Worksheets.IndexOf(target) + 1;
        Owned.RemoveWhere(names, n => Scope(n) == scope);
        if (Worksheets.CollectionOf(source) is not RefObject sourceSheets) return;
        RefObject? sourceNames;
        lock (sourceSheets.Children) sourceSheets.Children.TryGetValue("Names", out sourceNames);
        if (sourceNames is null) return;
        int sourceScope = Worksheets.IndexOf(source) + 1;
        foreach (RefObject name in Owned.Elements(sourceNames).OfType<RefObject>().Where(n => Scope(n) == sourceScope).ToList())
        {
            RefObject copy = copies.Of(name);
            Owned.Put(copy, "SheetIndex", Behaviours.Integer(scope));
            Owned.Append(names, copy);
        }
    }

    static void RemoveDuplicates(RefObject collection)
    {
        var seen = new HashSet<(int, string)>();
        Owned.RemoveWhere(collection, n => !seen.Add((Scope(n), (Owned.Text(n, "Text") ?? "").ToUpperInvariant())));
    }

    internal static void Register()
    {
        Behaviours.Add(Worksheets.CollectionType, "get_Names", inv => Behaviours.Object(Owned.Child(inv.This(), "Names", CollectionType)));

        const string C = CollectionType;
        Behaviours.Add(C, "call_000_Add", inv => Behaviours.Integer(Add(inv.This(), inv.TextArg(0))));
        Behaviours.Add(C, "call_000_Get", inv => Behaviours.Object(Owned.At(inv.This(), inv.IntArg(0))));
        Behaviours.Add(C, "call_001_Get", inv => Behaviours.Object(Owned.FirstWhere(inv.This(), n => Named(n, inv.TextArg(0)))));
        Behaviours.Add(C, "call_000_Filter", inv => Behaviours.Object(Filter(inv.This(), inv.IntArg(0), inv.IntArg(1))));
        Behaviours.Add(C, "call_000_RemoveAName", inv =>
        {
            string? text = inv.TextArg(0);
            Owned.RemoveWhere(inv.This(), n => Named(n, text));
            return null;
        });
        Behaviours.Add(C, "call_000_RemoveNamesByArray", inv =>
        {
            List<Stored> texts = SheetBehaviours.ArrayItems(inv.Args.Value(0)) ?? throw new ArgumentNullException("names");
            Owned.RemoveWhere(inv.This(), n => texts.Any(t => !t.Null && Named(n, t.Text)));
            return null;
        });
        Behaviours.Add(C, "call_000_RemoveDuplicateNames", inv =>
        {
            RemoveDuplicates(inv.This());
            return null;
        });

        const string N = NameType;
        Behaviours.Add(N, "set_Text", inv =>
        {
            Rename(inv.This(), inv.TextArg(0));
            return null;
        });
        Behaviours.Add(N, "get_FullText", inv => Behaviours.Str(FullText(inv.This())));
        Behaviours.Add(N, "get_R1C1RefersTo", inv => Behaviours.Str(InR1C1(inv.This(), 0, 0)));
        Behaviours.Add(N, "set_R1C1RefersTo", inv => SetRefersTo(inv.This(), inv.TextArg(0), true));
        Behaviours.Add(N, "call_000_SetRefersTo", inv => SetRefersTo(inv.This(), inv.TextArg(0), inv.BoolArg(1)));
        Behaviours.Add(N, "call_000_GetRefersTo", inv =>
            Behaviours.Str(inv.BoolArg(0) ? InR1C1(inv.This(), 0, 0) : RefersTo(inv.This())));
        // As seen from the cell at row, column: relative references count from it.
        Behaviours.Add(N, "call_001_GetRefersTo", inv =>
        {
            int row = inv.IntArg(2), column = inv.IntArg(3);
            CellStore.CheckCell(row, column);
            if (inv.BoolArg(0)) return Behaviours.Str(InR1C1(inv.This(), row, column));
            return Behaviours.Str(RefersTo(inv.This()) is string a1 ? ReferenceStyles.Moved(a1, row, column) : null);
        });
    }

    static Stored? SetRefersTo(RefObject name, string? text, bool isR1C1)
    {
        Owned.Put(name, "RefersTo", Behaviours.Str(text is not null && isR1C1 ? ReferenceStyles.ToA1(text, 0, 0) : text));
        return null;
    }
}
