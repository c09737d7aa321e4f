// The sheet an XLSX workbook opens on: the activeTab of the workbook's view
// (bookViews), whose sheet's own view (sheetViews) is the selected tab, as
// the spreadsheet application expects of the active sheet; the first sheet
// in the tab bar (firstSheet) is left at the first. A file without them
// opens on its first sheet, so a workbook that does writes neither. A file
// read opens on the sheet its first view's activeTab names, and on its
// first sheet where it gives none. A tab that names no sheet of the file
// (one past its sheets, a negative one, or one that is no number), a slip
// of other writers that the spreadsheet application and other readers
// forgive, opens it on its first visible sheet (its first where all are
// hidden): the sheet a save of it names, as a save gives a hidden active
// sheet's place to the next visible one.
using System.Collections.Generic;
using System.Linq;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

static class XlsxBookViews
{
    // The workbook's view, after its properties and before its sheets.
    public static void Write(Workbook workbook, int activeSheet)
    {
        if (activeSheet != 0) workbook.AppendChild(new BookViews(new WorkbookView { ActiveTab = (uint)activeSheet }));
    }

    // Whether the sheet of the index is the selected tab of a workbook that opens on `activeSheet`.
    public static bool Selected(int sheet, int activeSheet) => activeSheet != 0 && sheet == activeSheet;

    // The view of the selected sheet, before its part's other elements.
    public static void WriteSelected(OpenXmlWriter writer) =>
        writer.WriteElement(new SheetViews(new SheetView { TabSelected = true, WorkbookViewId = 0U }));

    // The sheet a file opens on, of the entries of its sheet list.
    public static int ActiveSheet(Workbook? workbook, IReadOnlyList<Sheet> entries)
    {
        string? tab = workbook?.BookViews?.Elements<WorkbookView>().FirstOrDefault()?.ActiveTab?.InnerText;
        if (string.IsNullOrEmpty(tab)) return 0;
        if (PartValues.IsUInt(tab, out uint named) && named < entries.Count) return (int)named;
        for (int i = 0; i < entries.Count; ++i)
            if (XlsxSheetLayout.VisibilityOf(entries[i]) == SheetVisibility.Visible) return i;
        return 0;
    }
}
