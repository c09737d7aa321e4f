// The date system a workbook's files count their dates in: the 1904 system
// when its settings' Date1904 is set, else the 1900 system. A file read
// sets it, so the workbook saves its dates back as the file had them.
namespace Varnox.Refhost;

static class WorkbookDateSystem
{
    const string SettingsType = "Varnox.Tabrix.WorkbookSettings";

    static RefObject SettingsOf(RefObject workbook) => Owned.Child(workbook, "Settings", SettingsType);

    public static bool Is1904(RefObject workbook) =>
        Bags.Get(SettingsOf(workbook), "Date1904") is Stored { Null: false } setting && setting.Integer != 0;

    public static void Set1904(RefObject workbook, bool date1904) =>
        Worksheets.Put(SettingsOf(workbook), "Date1904", Behaviours.Bool(date1904));
}
