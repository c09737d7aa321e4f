// Varnox.Bindrel.Interop.SiApiDisposable: the type plumbing of
// System.IDisposable.
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using Spec = siapi::Disposable;

const ClassRegistration kRegistration{Spec::kClass, {VARNOX_REFHOST_BTP_INTERFACE_MEMBERS(Spec)}};

}  // namespace
}  // namespace refhost
