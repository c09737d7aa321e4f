// How reference objects take part in enumeration through the interop classes
// SiApiEnumerable (GetEnumerator) and SiApiEnumerator (MoveNext).
//
// An enumerable object's state also derives from Enumerable; the enumerator
// object it hands out has an EnumeratorState. Any class of the assembly can
// make its objects enumerable this way:
//
//   class ItemsState : public ObjectState, public Enumerable {
//     ObjectPtr get_enumerator(Call& call, const ObjectPtr& self) override {
//       return make_enumerator("System.Collections.ArrayList+ArrayListEnumeratorSimple", ...);
//     }
//   };
#pragma once

#include <cstdint>

#include "bridge.h"
#include "model.h"

namespace refhost {

// MoveNext statuses.
constexpr int32_t kMoveNextItem = 0;
constexpr int32_t kMoveNextEnd = 1;
constexpr int32_t kMoveNextError = 2;

class EnumeratorState : public ObjectState {
 public:
  // kMoveNextItem with *item a new reference to the Python object built for
  // the current element; kMoveNextEnd past the last element (every later call
  // too); kMoveNextError after throwing on `call` or with the Python error of
  // a failed builder pending.
  virtual int32_t move_next(Call& call, void** item) = 0;

  // Enumerators are reference objects: no value semantics.
  bool equals(const ObjectState& other) const override { return &other == this; }
};

class Enumerable {
 public:
  virtual ~Enumerable();
  // A new enumerator object over `self` (a reference object whose state is an
  // EnumeratorState); null for "no enumerator" (GetEnumerator hands out a null
  // handle) or after throwing on `call`.
  virtual ObjectPtr get_enumerator(Call& call, const ObjectPtr& self) = 0;
};

// The Enumerable of an object's state, or null.
Enumerable* enumerable_of(const Object& object);

// A new Python reference for a reference object an enumerator yields: a
// wrapper of its registered type, built by the module's handle-wrapping
// callback; null with the Python error pending (for example "unknown wrapper
// type") or after throwing on `call` when the module has not handed the
// callback over.
void* build_python_object(Call& call, const ObjectPtr& object);

}  // namespace refhost
