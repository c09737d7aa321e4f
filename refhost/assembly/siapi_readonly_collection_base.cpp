// Varnox.Bindrel.Interop.SiApiReadOnlyCollectionBase: creation from Python
// and the type plumbing of ReadOnlyCollectionBase objects (their count and
// items go through SiApiCntCollection and enumeration).
#include "collection_members.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using SiApi = siapi::ReadOnlyCollectionBase;
using namespace members;

const ClassRegistration kRegistration{
    SiApi::kClass,
    {
        {"CreateInstanceFromPyList", entry_point(&CreateInstanceFromPyList<SiApi, CollectionKind::kReadOnly>)},
        {"CreateInstanceFromPySequence",
         entry_point(&CreateInstanceFromPySequence<SiApi, CollectionKind::kReadOnly>)},
        VARNOX_REFHOST_BTP_CLASS_MEMBERS(SiApi),
    }};

}  // namespace
}  // namespace refhost
