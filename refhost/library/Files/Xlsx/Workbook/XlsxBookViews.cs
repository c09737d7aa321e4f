// The sheet an XLSX workbook opens on: the activeTab of the workbook's view
// (bookViews), whose sheet's own view (sheetViews) is the selected tab, as
// the spreadsheet application expects of the active sheet; the first sheet
// in the tab bar (firstSheet) is left at the first. A file without them
// opens on its first sheet, so a workbook that does writes neither. A file
// read opens on the sheet its first view names, and on its first where that
// names none of its sheets.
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

    // The sheet a file of `sheets` sheets opens on.
    public static int ActiveSheet(Workbook? workbook, int sheets, string workbookPart)
    {
        WorkbookView? view = workbook?.BookViews?.Elements<WorkbookView>().FirstOrDefault();
        uint? tab = PartValues.UInt(view?.ActiveTab?.InnerText, "activeTab", new PartElement(workbookPart, "workbookView"));
        return tab is uint t && t < sheets ? (int)t : 0;
    }
}
