// A control member that calls one slot of the module's iterator, list,
// list-item or sequence callbacks the way .NET calls it, so that tests can
// check each slot's result codes, the errors it leaves and the references it
// takes over. Bound keeping the interpreter lock.
using System;
using System.Runtime.InteropServices;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    // The calling conventions of the slots.
    enum SlotForm { Object, ObjectIndex, TakesItem, IndexTakesItem, Variant, Iterator, NewList }

    static SlotForm? FormOf(string name) => name switch
    {
        "iterator_next_variant" => SlotForm.Iterator,
        "list_length_int32" or "list_length" or "call_clear" or "sequence_length_int32" or "sequence_length"
            or "get_iterator" or "object_length_int32" => SlotForm.Object,
        "list_pop_at" => SlotForm.ObjectIndex,
        "new_list_items" or "new_list_items_64" => SlotForm.NewList,
        "list_get_variant" or "sequence_get_variant" => SlotForm.Variant,
        "list_set_item" or "list_insert" => SlotForm.IndexTakesItem,
        "list_append" or "call_remove" or "contains_by_index" or "index_of_by_index" or "sequence_contains"
            or "sequence_index_of" => SlotForm.TakesItem,
        _ => null,
    };

    // Calls the slot named `slot` on `target`. `item` is handed to the slots
    // that take an item over as a new reference made here; the two new-list
    // slots get `index` as the count and every slot of the new list is filled
    // with `item` through store_item. *result receives the slot's result (1/0
    // for a pointer result), *kind and *payload the InteropArg of the variant
    // slots. The object a slot produces (the iterator's item, the iterator,
    // the new list) is appended to the Python list `sink` (taken over by
    // list_append). An error the slot leaves pending stays pending.
    [UnmanagedCallersOnly]
    public static void refhost_list_callback(byte* slot, nint target, long index, nint item, nint sink,
                                             long* result, int* kind, ulong* payload)
    {
        try
        {
            CallListSlot(ControlText.Read(slot), target, index, item, sink, result, kind, payload);
        }
        catch (Exception)
        {
            // Nothing here throws by design; a fault must not end the process.
        }
    }

    static void CallListSlot(string? name, nint target, long index, nint item, nint sink,
                             long* result, int* kind, ulong* payload)
    {
        StaticCallbacks* tables = Callbacks.Statics;
        PyObjApiCallbacks* objects = Callbacks.ObjectApi;
        if (tables == null || objects == null || name is null || sink == 0 || result == null || kind == null ||
            payload == null)
            return;
        if (FormOf(name) is not SlotForm form) return;
        ListCallbacks* lists = tables->Lists;
        ListItemCallbacks* items = tables->ListItems;
        SequenceCallbacks* sequences = tables->Sequences;
        IteratorCallbacks* iterators = tables->Iterators;
        if (lists == null || items == null || sequences == null || iterators == null) return;
        int index32 = unchecked((int)index);
        InteropArg arg = new() { Kind = -1, Payload = 0 };
        nint produced = 0;

        switch (form)
        {
            case SlotForm.Object:
                switch (name)
                {
                    case "list_length_int32": *result = lists->ListLengthInt32(target); break;
                    case "list_length": *result = lists->ListLength(target); break;
                    case "call_clear": *result = lists->CallClear(target); break;
                    case "sequence_length_int32": *result = lists->SequenceLengthInt32(target); break;
                    case "sequence_length": *result = lists->SequenceLength(target); break;
                    case "object_length_int32": *result = lists->ObjectLengthInt32(target); break;
                    case "get_iterator":
                        produced = lists->GetIterator(target);
                        *result = produced != 0 ? 1 : 0;
                        break;
                }
                break;
            case SlotForm.ObjectIndex:
                *result = lists->ListPopAt(target, index32);
                break;
            case SlotForm.TakesItem:
                objects->AddReference(item);
                switch (name)
                {
                    case "list_append": *result = items->ListAppend(target, item); break;
                    case "call_remove": *result = items->CallRemove(target, item); break;
                    case "contains_by_index": *result = items->ContainsByIndex(target, item); break;
                    case "index_of_by_index": *result = items->IndexOfByIndex(target, item); break;
                    case "sequence_contains": *result = sequences->SequenceContains(target, item); break;
                    case "sequence_index_of": *result = sequences->SequenceIndexOf(target, item); break;
                }
                break;
            case SlotForm.IndexTakesItem:
                objects->AddReference(item);
                *result = name == "list_set_item" ? items->ListSetItem(target, index32, item)
                                                  : items->ListInsert(target, index32, item);
                break;
            case SlotForm.Variant:
                *result = name == "list_get_variant" ? items->ListGetVariant(target, index32, &arg)
                                                     : sequences->SequenceGetVariant(target, index32, &produced, &arg);
                if (*result != 0) produced = 0;
                break;
            case SlotForm.Iterator:
                *result = iterators->NextVariant(target, &produced, &arg);
                if (*result != 0) produced = 0;
                break;
            case SlotForm.NewList:
            {
                nint* slots = name == "new_list_items" ? lists->NewListItems(index32, &produced)
                                                       : lists->NewListItems64(index, &produced);
                *result = slots != null ? 1 : 0;
                for (long k = 0; slots != null && k < index; ++k)
                {
                    objects->AddReference(item);
                    items->StoreItem(slots, unchecked((int)k), item);
                }
                break;
            }
        }
        *kind = arg.Kind;
        *payload = arg.Payload;
        if (produced != 0) items->ListAppend(sink, produced);
    }
}
