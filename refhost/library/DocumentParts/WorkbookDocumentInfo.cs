// A workbook's document properties as its files carry them, and back: the
// texts and dates set on its built-in collection (the file layer writes those
// it has a place for) and its custom properties in order.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

static class WorkbookDocumentInfo
{
    // The owner is a workbook, or a workbook's metadata (whose collections are its children too).
    public static DocumentInfo Of(RefObject workbook)
    {
        var info = new DocumentInfo();
        Bag bag = Bags.Of(DocumentProperties.BuiltInOf(workbook));
        lock (bag)
            foreach (KeyValuePair<string, Stored> v in bag.Values)
            {
                if (v.Value.Null) continue;
                if (v.Value.Kind == StoredKind.Str) info.Texts[v.Key] = v.Value.Text;
                else if (v.Value.Kind == StoredKind.DateTime) info.Dates[v.Key] = DateOf(v.Value);
            }
        info.Custom.AddRange(DocumentProperties.Customs(workbook));
        return info;
    }

    public static void Restore(RefObject workbook, DocumentInfo info)
    {
        RefObject builtIn = DocumentProperties.BuiltInOf(workbook);
        foreach ((string property, string text) in info.Texts) Owned.Put(builtIn, property, Behaviours.Str(text));
        foreach ((string property, DateTime date) in info.Dates)
            Owned.Put(builtIn, property, Behaviours.DateTimeWord(CellEntry.WordOf(date)));
        RefObject custom = DocumentProperties.CustomOf(workbook);
        DocumentProperties.PutAll(custom, info.Custom);
    }

    static DateTime DateOf(Stored v) => CellEntry.DateOf(CellEntry.OfDateWord(unchecked((ulong)v.Integer)));
}
