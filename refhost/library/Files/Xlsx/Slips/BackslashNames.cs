// Entry names written with backslashes (xl\workbook.xml), as zip tools of
// Windows write them: the parts they name with slashes. An entry whose
// slash name another entry holds already stays as it is, a name the
// packaging layer takes for no part, as it always has: the part is the
// other entry's.
namespace Varnox.Refhost;

static class BackslashNames
{
    public static void Apply(PackageDraft draft)
    {
        foreach (PackageDraft.Entry entry in draft.Entries)
        {
            if (!entry.Name.Contains('\\')) continue;
            string name = entry.Name.Replace('\\', '/');
            if (draft.FindWithoutCase(name) is null) draft.Rename(entry, name);
        }
    }
}
