// Varnox.Bindrel.Interop.SiApiCntCollection: count, containment and counting
// of a value on any ICollection of the assembly.
#include "collection_members.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using SiApi = siapi::CntCollection;
using namespace members;

const ClassRegistration kRegistration{
    SiApi::kClass,
    {
        {"SqLength", entry_point(&SqLength<SiApi>)},
        {"SqContains", entry_point(&SqContains<SiApi>)},
        {"CountOf", entry_point(&CountOf<SiApi>)},
        {"CreateInstanceFromPyList", entry_point(&CreateInstanceFromPyList<SiApi, CollectionKind::kList>)},
        {"CreateInstanceFromPyIterable", entry_point(&CreateInstanceFromPyIterable<SiApi, CollectionKind::kList>)},
        VARNOX_REFHOST_BTP_INTERFACE_MEMBERS(SiApi),
    }};

}  // namespace
}  // namespace refhost
