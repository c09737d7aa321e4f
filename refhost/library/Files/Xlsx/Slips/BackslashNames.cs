// Entry names written with backslashes (xl\workbook.xml), as zip tools of
// Windows write them: the parts they name with slashes.
namespace Varnox.Refhost;

static class BackslashNames
{
    public static void Apply(PackageDraft draft)
    {
        foreach (PackageDraft.Entry entry in draft.Entries)
            if (entry.Name.Contains('\\')) draft.Rename(entry, entry.Name.Replace('\\', '/'));
    }
}
