// Copies of worksheets: a sheet added as a copy of another (add_copy) or
// made a copy of another, of the same workbook or another one
// (Worksheet.copy). The copy takes what the library keeps of its source: its
// properties (but for its own name, code name and unique id, and, when an
// existing sheet is made a copy, its own visibility, so that its workbook
// keeps a visible sheet), its cells with their values, formulas and styles,
// its row and column styles, sizes and hidden flags, its merged areas, its
// tables (renamed where their names are taken in the copy's workbook), its
// own defined names, and its comments, hyperlinks, validations, conditional
// formats, error checks, protected ranges, cell watches, smart tags, custom
// properties, page setup, page breaks, auto-filter, protection and outline,
// and its shapes in each of their collections (pictures with their images,
// text boxes with their text, paragraphs and bullets, groups with their
// members, form and ActiveX controls, equations, each with its fill, line,
// effects and paths; their ids go on from the source's), its charts (with
// their series and the points they last read) and sparkline groups, its
// pivot tables (with their fields in the same areas), its slicers (renamed
// " 1", " 2" ... after their source, as a new slicer is, where their names
// are taken in the copy's workbook) and its timelines. A range text of a
// chart or sparkline that names the source sheet names the copy instead,
// and a pivot table over a block of the source sheet is over the same block
// of the copy, so the copy's charts and pivot tables read the copy's cells
// where the source's read the source's; a range without a sheet name is on
// its own chart's sheet already. A range naming a third sheet keeps naming
// it (in another workbook: whichever sheet of that name it has), and a
// pivot table over a third sheet stays over that sheet, in the source's
// workbook too. Slicers and timelines keep no link to a table or pivot
// table here (what they show is their name, caption and cache), so there
// is none to point at the copy's. Styles are copied by value, so a copy
// into another workbook looks as its source does. Everything is the copy's
// own: changing the copy leaves the source as it was. What the copy held
// before is gone.
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class SheetCopies
{
    static readonly string[] OwnProperties = { "Name", "CodeName", "UniqueId" };
    static readonly string[] OwnPropertiesOfExisting = [.. OwnProperties, "VisibilityType"];

    // Children copied on their own terms: the link to the workbook, the
    // cells and the tables.
    static readonly string[] CopiedApart = { "Workbook", "Cells", "ListObjects" };

    // Children copied by the model that keeps them, once the target's own are gone.
    static readonly string[] CopiedByTheirModel = [.. DrawingLayer.Collections.Select(c => c.Property)];

    // Makes `target` (a new sheet when `added`) a copy of `source`.
    public static void Copy(RefObject target, RefObject source, bool added)
    {
        if (ReferenceEquals(target, source)) return;
        var copies = new ObjectCopy();
        copies.Map(source, target);
        Bags.CopyInto(target, source, added ? OwnProperties : OwnPropertiesOfExisting);

        KeyValuePair<string, RefObject>[] children;
        lock (source.Children) children = source.Children.ToArray();
        lock (target.Children)
            foreach (string key in target.Children.Keys.Where(k => !CopiedApart.Contains(k)).ToList())
                target.Children.Remove(key);
        foreach (var (key, child) in children)
        {
            if (CopiedApart.Contains(key) || CopiedByTheirModel.Contains(key)) continue;
            RefObject copied = copies.Of(child);
            lock (target.Children) target.Children[key] = copied;
        }

        DrawingLayer.CopyLayer(target, source, copies);
        string sourceName = Worksheets.Name(source), targetName = Worksheets.Name(target);
        ChartModel.Rename(target, sourceName, targetName);
        SparklineModel.Rename(target, sourceName, targetName);
        Slicers.RenameTaken(target);
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(target)), from = CellStore.Of(WorkbookContent.CellsOf(source));
        store.CopyFrom(from);
        MergedAreas.CopyFrom(store, from);
        StyledCells.CopyLines(store, from);
        TableModel.CopyTables(target, source);
        DefinedNames.CopyScope(target, source, copies);
        copies.Finish();
    }
}
