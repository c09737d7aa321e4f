/*
 * Fills a type's table of .NET delegates and reports whether the type is usable. Loading binds
 * slot after slot and stops at the first failure, whose text stays in the table; the status is
 * then computed from that table and from probes of other types.
 */
#include "type_tables.h"

#include "bridge_hosts.h"

namespace shapes {

bool bind_type_delegate(TypeDelegateTable& table, clr_host::ClrHost& host, const char* bridge_class,
                        const char* member, void** slot) {
  const int32_t result = clr_host::clr_host_create_delegate(host, table.assembly, bridge_class, member, slot);
  if (result == 0) return true;
  table.error_text = clr_host::format_host_init_error(table.assembly, bridge_class, member, result);
  table.failed = 1;
  return false;
}

// The assembly name must be set before the loop, since bind_type_delegate reads it from the table.
// `members` needs at least `table.count` names, in slot order.
TypeDelegateTable& load_type_delegates(TypeDelegateTable& table, const char* const* members, BindDelegateFn bind) {
  table.failed = 0;
  table.error_text.clear();
  table.assembly = exchange_host_assembly_name(get_exchange_host());
  clr_host::ClrHost& host = clr_host::get_clr_host();
  for (std::size_t i = 0; i < table.count; ++i) {
    if (!bind(table, host, members[i], &table.delegates[i])) break;
  }
  return table;
}

// The type's own failure wins and no probe runs; otherwise the first failing probe supplies the
// text.
TypeInitStatus compute_type_status(const TypeDelegateTable& own, std::initializer_list<InitFailedProbe> probes) {
  TypeInitStatus status;
  if (own.failed) {
    status.failed = 1;
    status.text = own.error_text;
    return status;
  }
  for (InitFailedProbe probe : probes) {
    std::string text;
    if (probe(text)) {
      status.failed = 1;
      status.referenced_failed = 1;
      status.text = text;
      return status;
    }
  }
  return status;
}

bool status_failed(const TypeInitStatus& status, std::string& text) {
  if (!status.failed) return false;
  text = status.text;
  return true;
}

}  // namespace shapes
