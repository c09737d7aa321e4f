// Varnox.Bindrel.Interop.SiApiArray: the Python list operations that keep
// the length of a .NET array.
#include "collection_members.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using SiApi = siapi::Array;
using namespace members;

const ClassRegistration kRegistration{
    SiApi::kClass,
    {
        {"SqLength", entry_point(&SqLength<SiApi>)},
        {"SqContains", entry_point(&SqContains<SiApi>)},
        {"SqGetItem", entry_point(&SqGetItem<SiApi>)},
        {"SqGetItemNoCheck", entry_point(&SqGetItemNoCheck<SiApi>)},
        {"SqSetItem", entry_point(&SqSetItem<SiApi>)},
        {"SqSetItemNoChek", entry_point(&SqSetItemNoChek<SiApi>)},
        {"MpSetItems", entry_point(&MpSetItems<SiApi>)},
        {"Reverse", entry_point(&Reverse<SiApi>)},
        {"Sort", entry_point(&Sort<SiApi>)},
        {"IndexBy", entry_point(&IndexBy<SiApi>)},
        {"CountOf", entry_point(&CountOf<SiApi>)},
        {"CreateInstanceFromPyList", entry_point(&CreateInstanceFromPyList<SiApi, CollectionKind::kArray>)},
        {"CreateInstanceFromPySequence", entry_point(&CreateInstanceFromPySequence<SiApi, CollectionKind::kArray>)},
        VARNOX_REFHOST_BTP_CLASS_MEMBERS(SiApi),
    }};

}  // namespace
}  // namespace refhost
