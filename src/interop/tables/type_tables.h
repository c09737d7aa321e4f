// The per-type delegate table of a generated wrapper type and its
// initialization status: binding every bridge member by name on first use,
// and deciding once whether the type (and what it builds on) can be used.
//
// A generated type owns one table and one status, reached through its
// `<Type>_delegates` and `<Type>_init_status`:
//
//   TypeDelegateTable& Workbook_delegates() {
//     static TypeDelegateTableOf<105> table;
//     static TypeDelegateTable& bound = Workbook_load_delegates(table);
//     return bound;
//   }
//   const TypeInitStatus& Workbook_init_status() {
//     static const TypeInitStatus status =
//         shapes::compute_type_status(Workbook_delegates(), {SiApiDisposable_init_failed});
//     return status;
//   }
//
// Both are function-local statics, so binding and computing happen once per
// process under the runtime's thread-safe one-time initialization, and their
// texts are released at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "clr_host.h"
#include "interop_status.h"
#include "net_call.h"

struct TypeDelegateTable {
  const char* assembly = nullptr;  // held by ExchangeHost; not owned
  uint8_t failed = 0;
  std::string error_text;
  void** delegates = nullptr;  // one per bridge member, in slot order; null until bound
  std::size_t count = 0;

  TypeDelegateTable() = default;
  TypeDelegateTable(const TypeDelegateTable&) = delete;
  TypeDelegateTable& operator=(const TypeDelegateTable&) = delete;

  // The member in slot `index`, called as a counted call into .NET.
  template <typename Fn>
  NetDelegate<Fn> slot(std::size_t index) const {
    return NetDelegate<Fn>(reinterpret_cast<Fn>(delegates[index]));
  }
};

template <std::size_t N>
struct TypeDelegateTableOf : TypeDelegateTable {
  void* slots[N] = {};
  TypeDelegateTableOf() {
    delegates = slots;
    count = N;
  }
};

// The load outcome of any delegate table: a generated type's, an interop
// class's (siapi_tables.h) or a generic element table. Each keeps a failed
// flag and the binding text of the member that could not be bound; the text
// means something only while the flag is set.
template <typename Table>
bool delegate_table_failed(const Table& table) {
  return table.failed != 0;
}
template <typename Table>
const std::string& delegate_table_error_text(const Table& table) {
  return table.error_text;
}

// Binds one member of `bridge_class` into `slot` for any delegate table (a
// generated type's, an interop class's or a generic element table): true
// when bound; otherwise the binding text goes into the table, its failed
// flag is set, false.
template <typename Table>
bool bind_table_member(Table& table, clr_host::ClrHost& host, const char* bridge_class, const char* member,
                       void** slot) {
  if (clr_host::bind_delegate(host, table.assembly, bridge_class, member, slot, table.error_text)) return true;
  table.failed = 1;
  return false;
}

// A failure probe of a type or table a status builds on: true when it failed,
// with its text copied into `text`.
using InitFailedProbe = bool (*)(std::string& text);
using BindDelegateFn = bool (*)(TypeDelegateTable& table, clr_host::ClrHost& host, const char* member, void** slot);

namespace shapes {

// bind_table_member for a generated type's table.
bool bind_type_delegate(TypeDelegateTable& table, clr_host::ClrHost& host, const char* bridge_class,
                        const char* member, void** slot);

// Fills the table member by member in slot order through `bind`, stopping at
// the first member that cannot be bound; `members` holds table.count names.
TypeDelegateTable& load_type_delegates(TypeDelegateTable& table, const char* const* members, BindDelegateFn bind);

// The status of a type, generated or interop: its own table's failure first,
// then each probe of what it builds on, in order; the first failure decides.
TypeInitStatus compute_init_status(bool own_failed, const std::string& own_text,
                                   std::initializer_list<InitFailedProbe> probes);
template <typename Table>
TypeInitStatus compute_type_status(const Table& own, std::initializer_list<InitFailedProbe> probes) {
  return compute_init_status(delegate_table_failed(own), delegate_table_error_text(own), probes);
}

// The failure probe of a delegate table itself (an element or iterator table
// that a status builds on): true when it failed, with its binding text.
template <typename Table>
bool table_failed(const Table& table, std::string& text) {
  if (!delegate_table_failed(table)) return false;
  text = delegate_table_error_text(table);
  return true;
}

// The `<Type>_init_failed` probe of a status.
bool status_failed(const TypeInitStatus& status, std::string& text);

}  // namespace shapes
