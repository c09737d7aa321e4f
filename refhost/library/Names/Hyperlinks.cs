// Hyperlinks of a sheet (its HyperlinkCollection): each over a block of cells
// (a CellArea, read as a copy), with its address, text and screen tip; the
// kind of target follows from the address.
using System;
using System.Runtime.CompilerServices;
using System.Text.RegularExpressions;

namespace Varnox.Refhost;

static class Hyperlinks
{
    const string LinkType = "Varnox.Tabrix.Hyperlink";
    const string CollectionType = "Varnox.Tabrix.HyperlinkCollection";
    // TargetModeType
    const int External = 0, FilePath = 1, Email = 2, CellPlace = 3;

    static readonly ConditionalWeakTable<RefObject, RefObject> Areas = new();
    static readonly Regex Url = new(@"^[A-Za-z][A-Za-z0-9+.-]*://");
    static readonly Regex Place = new(@"^#?(?:'[^']+'|[^'!#]+)!\$?[A-Za-z]{1,3}\$?[0-9]+(?::\$?[A-Za-z]{1,3}\$?[0-9]+)?$");

    // The hyperlinks of a sheet.
    internal static RefObject Of(RefObject sheet) => Owned.Child(sheet, "Hyperlinks", CollectionType);

    internal static int Add(RefObject collection, int firstRow, int firstColumn, int totalRows, int totalColumns,
                   string? address, string? text = null, string? tip = null)
    {
        if (totalRows < 1) throw new ArgumentOutOfRangeException("total_rows", "A hyperlink covers at least one row.");
        if (totalColumns < 1) throw new ArgumentOutOfRangeException("total_columns", "A hyperlink covers at least one column.");
        int lastRow = firstRow + totalRows - 1, lastColumn = firstColumn + totalColumns - 1;
        CellStore.CheckCell(firstRow, firstColumn);
        CellStore.CheckCell(lastRow, lastColumn);
        var link = new RefObject(LinkType, false);
        Areas.AddOrUpdate(link, CellAreaMembers.New(firstRow, firstColumn, lastRow, lastColumn));
        Owned.Put(link, "Address", Behaviours.Str(address));
        Owned.Put(link, "TextToDisplay", Behaviours.Str(text));
        Owned.Put(link, "ScreenTip", Behaviours.Str(tip));
        return Owned.Append(collection, link);
    }

    // Between two cells, in either order.
    static int Add(RefObject collection, string? start, string? end, string? address, string? text, string? tip)
    {
        var first = CellReference.ParseArgument(start, "start_cell_name");
        var last = CellReference.ParseArgument(end, "end_cell_name");
        int top = Math.Min(first.Row, last.Row), left = Math.Min(first.Column, last.Column);
        return Add(collection, top, left, Math.Abs(last.Row - first.Row) + 1, Math.Abs(last.Column - first.Column) + 1,
                   address, text, tip);
    }

    static int TargetOf(string? address)
    {
        if (string.IsNullOrEmpty(address)) return External;
        if (address.StartsWith("mailto:", StringComparison.OrdinalIgnoreCase)) return Email;
        if (Url.IsMatch(address)) return External;
        return Place.IsMatch(address) ? CellPlace : FilePath;
    }

    // A copy of a hyperlink covers the same area.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (Areas.TryGetValue(source, out RefObject? area)) Areas.AddOrUpdate(copy, area.CopyValue());
    }

    // The bounds of a hyperlink's area.
    internal static (int StartRow, int StartColumn, int EndRow, int EndColumn) Bounds(RefObject link) =>
        CellAreaMembers.Bounds(Areas.TryGetValue(link, out var area) ? area : null);

    static RefObject AreaOf(RefObject link) =>
        Areas.TryGetValue(link, out var area) ? area.CopyValue() : CellAreaMembers.New(0, 0, 0, 0);

    internal static void Register()
    {
        Behaviours.Add(Worksheets.SheetType, "get_Hyperlinks", inv => Behaviours.Object(Of(inv.This())));

        const string C = CollectionType;
        Behaviours.Add(C, "call_000_Add", inv => Behaviours.Integer(
            Add(inv.This(), inv.IntArg(0), inv.IntArg(1), inv.IntArg(2), inv.IntArg(3), inv.TextArg(4))));
        Behaviours.Add(C, "call_001_Add", inv =>
        {
            var (row, column) = CellReference.ParseArgument(inv.TextArg(0), "cell_name");
            return Behaviours.Integer(Add(inv.This(), row, column, inv.IntArg(1), inv.IntArg(2), inv.TextArg(3)));
        });
        Behaviours.Add(C, "call_002_Add", inv => Behaviours.Integer(
            Add(inv.This(), inv.TextArg(0), inv.TextArg(1), inv.TextArg(2), inv.TextArg(3), inv.TextArg(4))));

        Behaviours.Add(LinkType, "get_Area", inv => Behaviours.Object(AreaOf(inv.This())));
        Behaviours.Add(LinkType, "get_LinkType", inv => Behaviours.Enum(TargetOf(Owned.Text(inv.This(), "Address"))));
        Behaviours.Add(LinkType, "call_000_Delete", inv =>
        {
            RefObject link = inv.This();
            if (Owned.CollectionOf(link) is RefObject collection) Owned.RemoveWhere(collection, l => l == link);
            return null;
        });
    }
}
