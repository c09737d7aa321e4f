// Custom XML parts and smart tags. A workbook's CustomXmlPartCollection
// keeps each added part with its data, schema and an id of its own, which
// select_by_id finds. A worksheet's SmartTagSetting is a list of smart-tag
// collections, one per cell added, that get finds by row and column or by
// cell name (null for a cell never added).
using System;

namespace Varnox.Refhost;

static class MarkupParts
{
    const string Ns = "Varnox.Tabrix.Markup.";
    const string PartsType = Ns + "CustomXmlPartCollection";
    const string PartType = Ns + "CustomXmlPart";
    const string SettingType = Ns + "SmartTagSetting";
    const string TagsType = Ns + "SmartTagCollection";

    internal static void Register()
    {
        Behaviours.Add(PartsType, "call_000_Add", inv =>
        {
            var part = new RefObject(PartType, false);
            Owned.Put(part, "Data", inv.Args.Value(0));
            Owned.Put(part, "SchemaData", inv.Args.Value(1));
            Owned.Put(part, "ID", Behaviours.Str(Guid.NewGuid().ToString("B").ToUpperInvariant()));
            return Behaviours.Integer(Owned.Append(inv.This(), part));
        });
        Behaviours.Add(PartsType, "call_000_SelectByID", inv => Behaviours.Object(
            Owned.FirstWhere(inv.This(), p => string.Equals(Owned.Text(p, "ID"), inv.TextArg(0), StringComparison.OrdinalIgnoreCase))));

        // The setting is a non-generic list: its state is its item store.
        TypeRelations.Declare(SettingType, "System.Collections.CollectionBase");
        Behaviours.Add(Worksheets.SheetType, "get_SmartTagSetting", inv =>
        {
            RefObject setting = Owned.Child(inv.This(), "SmartTagSetting", SettingType);
            ItemStore.Of(setting);
            return Behaviours.Object(setting);
        });
        Behaviours.Add(SettingType, "call_000_Add", inv => Behaviours.Integer(AddTags(inv.This(), inv.IntArg(0), inv.IntArg(1))));
        Behaviours.Add(SettingType, "call_001_Add", inv => Behaviours.Integer(AddTags(inv.This(), Cell(inv))));
        Behaviours.Add(SettingType, "call_000_Get", inv => Behaviours.Object(TagsAt(inv.This(), inv.IntArg(0), inv.IntArg(1))));
        Behaviours.Add(SettingType, "call_001_Get", inv => Behaviours.Object(TagsAt(inv.This(), Cell(inv))));
    }

    static (int Row, int Column) Cell(Invocation inv) => CellReference.ParseArgument(inv.TextArg(0), "cell_name");

    static int AddTags(RefObject setting, (int Row, int Column) cell) => AddTags(setting, cell.Row, cell.Column);

    static RefObject? TagsAt(RefObject setting, (int Row, int Column) cell) => TagsAt(setting, cell.Row, cell.Column);

    // The index of the cell's smart tags, added when the cell has none yet.
    static int AddTags(RefObject setting, int row, int column) => Owned.AtCellOrAdded(setting, row, column, TagsType);

    static RefObject? TagsAt(RefObject setting, int row, int column) =>
        Owned.IndexAt(setting, row, column) is int i and >= 0 ? Owned.Elements(setting)[i] : null;
}
