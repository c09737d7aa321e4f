// Varnox.Bindrel.Interop.SiApiArrayList: the Python list operations on a
// .NET ArrayList. A slice removal with the step -1 names the run by its
// lowest index (RemoveRange); EnsureCapacity makes room for items about to
// be added.
#include "collection_members.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using SiApi = siapi::ArrayList;
using namespace members;

// The capacity after making room for `count` more items.
int32_t EnsureCapacity(uint64_t h, int32_t count) {
  Call call(SiApi::kClass, "EnsureCapacity", {arg_handle("h", h), arg_int("count", count)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c) return 0;
  if (count < 0) {
    call.raise("System.ArgumentOutOfRangeException", "Non-negative number required. (Parameter 'count')");
    return 0;
  }
  const int64_t needed = static_cast<int64_t>(c->items.size()) + count;
  if (needed > c->capacity) c->capacity = static_cast<int32_t>(std::min<int64_t>(needed, INT32_MAX));
  return c->capacity;
}

const ClassRegistration kRegistration{
    SiApi::kClass,
    {
        {"SqLength", entry_point(&SqLength<SiApi>)},
        {"Add", entry_point(&Add<SiApi>)},
        {"Remove", entry_point(&Remove<SiApi>)},
        {"Clear", entry_point(&Clear<SiApi>)},
        {"SqContains", entry_point(&SqContains<SiApi>)},
        {"SqGetItem", entry_point(&SqGetItem<SiApi>)},
        {"SqGetItemNoCheck", entry_point(&SqGetItemNoCheck<SiApi>)},
        {"SqSetItem", entry_point(&SqSetItem<SiApi>)},
        {"SqSetItemNoChek", entry_point(&SqSetItemNoChek<SiApi>)},
        {"Insert", entry_point(&Insert<SiApi>)},
        {"RemoveAt", entry_point(&RemoveAt<SiApi>)},
        {"Pop", entry_point(&Pop<SiApi>)},
        {"SqInplaceConcat", entry_point(&SqInplaceConcat<SiApi>)},
        {"SqInplaceRepeat", entry_point(&SqInplaceRepeat<SiApi>)},
        {"MpSetItems", entry_point(&MpSetItems<SiApi>)},
        {"MpRemoveItems", entry_point(&MpRemoveItems<SiApi, true>)},
        {"Reverse", entry_point(&Reverse<SiApi>)},
        {"Sort", entry_point(&Sort<SiApi>)},
        {"IndexBy", entry_point(&IndexBy<SiApi>)},
        {"CountOf", entry_point(&CountOf<SiApi>)},
        {"EnsureCapacity", entry_point(&EnsureCapacity)},
        {"CreateInstanceFromPyList", entry_point(&CreateInstanceFromPyList<SiApi, CollectionKind::kArrayList>)},
        {"CreateInstanceFromPySequence",
         entry_point(&CreateInstanceFromPySequence<SiApi, CollectionKind::kArrayList>)},
        VARNOX_REFHOST_BTP_CLASS_MEMBERS(SiApi),
    }};

}  // namespace
}  // namespace refhost
