// Varnox.Bindrel.Interop.SiApiCntList: the Python list operations on any
// IList of the assembly (a .NET array among them, which refuses every change
// of its length).
#include "collection_members.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using SiApi = siapi::CntList;
using namespace members;

const ClassRegistration kRegistration{
    SiApi::kClass,
    {
        {"SqGetItem", entry_point(&SqGetItem<SiApi>)},
        {"SqGetItemNoCheck", entry_point(&SqGetItemNoCheck<SiApi>)},
        {"SqSetItem", entry_point(&SqSetItem<SiApi>)},
        {"SqSetItemNoCheck", entry_point(&SqSetItemNoCheck<SiApi>)},
        {"Add", entry_point(&Add<SiApi>)},
        {"Insert", entry_point(&Insert<SiApi>)},
        {"Remove", entry_point(&Remove<SiApi>)},
        {"RemoveAt", entry_point(&RemoveAt<SiApi>)},
        {"Pop", entry_point(&Pop<SiApi>)},
        {"Clear", entry_point(&Clear<SiApi>)},
        {"SqInplaceConcat", entry_point(&SqInplaceConcat<SiApi>)},
        {"SqInplaceRepeat", entry_point(&SqInplaceRepeat<SiApi>)},
        {"MpSetItems", entry_point(&MpSetItems<SiApi>)},
        {"MpRemoveItems", entry_point(&MpRemoveItems<SiApi, false>)},
        {"Reverse", entry_point(&Reverse<SiApi>)},
        {"Sort", entry_point(&Sort<SiApi>)},
        {"IndexBy", entry_point(&IndexBy<SiApi>)},
        {"SqContains", entry_point(&SqContains<SiApi>)},
        {"CountOf", entry_point(&CountOf<SiApi>)},
        {"CreateInstanceFromPyList", entry_point(&CreateInstanceFromPyList<SiApi, CollectionKind::kList>)},
        {"CreateInstanceFromPySequence", entry_point(&CreateInstanceFromPySequence<SiApi, CollectionKind::kList>)},
        VARNOX_REFHOST_BTP_INTERFACE_MEMBERS(SiApi),
    }};

}  // namespace
}  // namespace refhost
