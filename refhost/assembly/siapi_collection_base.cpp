// Varnox.Bindrel.Interop.SiApiCollectionBase: creation from Python and the
// type plumbing of CollectionBase objects (their list operations go through
// SiApiCntList).
#include "collection_members.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using SiApi = siapi::CollectionBase;
using namespace members;

const ClassRegistration kRegistration{
    SiApi::kClass,
    {
        {"CreateInstanceFromPyList", entry_point(&CreateInstanceFromPyList<SiApi, CollectionKind::kCollection>)},
        {"CreateInstanceFromPySequence",
         entry_point(&CreateInstanceFromPySequence<SiApi, CollectionKind::kCollection>)},
        VARNOX_REFHOST_BTP_CLASS_MEMBERS(SiApi),
    }};

}  // namespace
}  // namespace refhost
