// Conditional formats of a sheet: its ConditionalFormattingCollection holds
// format-condition collections, each with the areas it applies to and its
// conditions in order (indexed, counted, removed). A data bar draws itself
// as a PNG image of its colour.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class ConditionalFormats
{
    const string Formattings = "Varnox.Tabrix.ConditionalFormattingCollection";
    const string Conditions = "Varnox.Tabrix.FormatConditionCollection", Condition = "Varnox.Tabrix.FormatCondition";

    static readonly ConditionalWeakTable<RefObject, List<RefObject>> ConditionLists = new();

    static List<RefObject> Of(RefObject conditions) => ConditionLists.GetValue(conditions, _ => new List<RefObject>());

    // A copy of a condition collection holds copies of its conditions.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (!ConditionLists.TryGetValue(source, out List<RefObject>? list)) return;
        RefObject[] conditions;
        lock (list) conditions = list.ToArray();
        ConditionLists.AddOrUpdate(copy, conditions.Select(copies.Of).ToList());
    }

    static int AddCondition(RefObject conditions, int type, int? operatorType, string? formula1, string? formula2)
    {
        var condition = new RefObject(Condition, false);
        StyleObjects.Put(condition, "Type", Behaviours.Enum(type));
        if (operatorType is int op) StyleObjects.Put(condition, "Operator", Behaviours.Enum(op));
        if (formula1 is not null) StyleObjects.Put(condition, "Formula1", Behaviours.Str(formula1));
        if (formula2 is not null) StyleObjects.Put(condition, "Formula2", Behaviours.Str(formula2));
        List<RefObject> list = Of(conditions);
        lock (list)
        {
            list.Add(condition);
            return list.Count - 1;
        }
    }

    static RefObject? ConditionAt(RefObject conditions, int index)
    {
        List<RefObject> list = Of(conditions);
        lock (list) return index >= 0 && index < list.Count ? list[index] : null;
    }

    internal static void Register()
    {
        Behaviours.Add(Formattings, "call_000_Add", inv => Behaviours.Integer(Validations.Append(inv.This(), new RefObject(Conditions, false))));
        Behaviours.Add(Formattings, "call_000_RemoveArea", inv => Behaviours.Done(() =>
        {
            var cut = new Area(inv.IntArg(0), inv.IntArg(1), inv.IntArg(0) + inv.IntArg(2) - 1, inv.IntArg(1) + inv.IntArg(3) - 1);
            VariantCollection store = ItemStore.Of(inv.This());
            foreach (RefObject? conditions in ItemStore.Elements(store))
                if (conditions is not null) AreaLists.Remove(conditions, cut);
        }));

        Behaviours.Add(Conditions, "call_000_AddCondition", inv =>
            Behaviours.Integer(AddCondition(inv.This(), inv.IntArg(0), inv.IntArg(1), inv.TextArg(2), inv.TextArg(3))));
        Behaviours.Add(Conditions, "call_001_AddCondition", inv => Behaviours.Integer(AddCondition(inv.This(), inv.IntArg(0), null, null, null)));
        Behaviours.Add(Conditions, "call_000_Add", inv =>
        {
            RefObject conditions = inv.This();
            int area = AreaLists.Add(conditions, Area.Of(inv.ObjectArg(0)));
            int condition = AddCondition(conditions, inv.IntArg(1), inv.IntArg(2), inv.TextArg(3), inv.TextArg(4));
            RefObject array = Catalog.Array_A4A29720.NewObject();
            var state = (ArrayState)array.State!;
            lock (state)
            {
                state.Items.Add(Behaviours.Integer(area));
                state.Items.Add(Behaviours.Integer(condition));
            }
            return Behaviours.Object(array);
        });
        Behaviours.Add(Conditions, "call_000_AddArea", inv => Behaviours.Integer(AreaLists.Add(inv.This(), Area.Of(inv.ObjectArg(0)))));
        Behaviours.Add(Conditions, "call_000_GetCellArea", inv => Behaviours.Object(AreaLists.At(inv.This(), inv.IntArg(0)).ToCellArea()));
        Behaviours.Add(Conditions, "call_000_RemoveArea", inv => Behaviours.Done(() => AreaLists.RemoveAt(inv.This(), inv.IntArg(0))));
        // Whether the collection is left without areas (and so is of no more use).
        Behaviours.Add(Conditions, "call_001_RemoveArea", inv => Behaviours.Bool(!AreaLists.Remove(inv.This(),
            new Area(inv.IntArg(0), inv.IntArg(1), inv.IntArg(0) + inv.IntArg(2) - 1, inv.IntArg(1) + inv.IntArg(3) - 1))));
        Behaviours.Add(Conditions, "call_000_RemoveCondition", inv => Behaviours.Done(() =>
        {
            List<RefObject> list = Of(inv.This());
            int index = inv.IntArg(0);
            lock (list)
            {
                if (index < 0 || index >= list.Count) throw new ArgumentOutOfRangeException("index", "Index was out of range.");
                list.RemoveAt(index);
            }
        }));
        Behaviours.Add(Conditions, "get_Count", inv =>
        {
            List<RefObject> list = Of(inv.This());
            lock (list) return Behaviours.Integer(list.Count);
        });
        Behaviours.Add(Conditions, "get_RangeCount", inv => Behaviours.Integer(AreaLists.Get(inv.This()).Count));
        // No item (status 2) outside the conditions.
        Behaviours.Add(Conditions, "btp_SqGetItem", inv => Behaviours.Object(ConditionAt(inv.This(), inv.IntArg(0))));

        Behaviours.Add("Varnox.Tabrix.DataBar", "call_000_ToImage", inv => new Stored
        {
            Kind = StoredKind.Bytes,
            Null = false,
            Bytes = BarImage.Png(StyleMembers.Argb(inv.This(), "Color") ?? unchecked((int)0xFF638EC6)),
        });
    }
}
