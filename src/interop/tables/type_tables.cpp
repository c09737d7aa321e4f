#include "type_tables.h"

#include "bridge_hosts.h"

namespace shapes {

bool bind_type_delegate(TypeDelegateTable& table, clr_host::ClrHost& host, const char* bridge_class,
                        const char* member, void** slot) {
  return bind_table_member(table, host, bridge_class, member, slot);
}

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

TypeInitStatus compute_init_status(bool own_failed, const std::string& own_text,
                                   std::initializer_list<InitFailedProbe> probes) {
  TypeInitStatus status;
  if (own_failed) {
    status.failed = 1;
    status.text = own_text;
    return status;
  }
  for (InitFailedProbe probe : probes) {
    if (probe(status.text)) {
      status.failed = 1;
      status.referenced_failed = 1;
      return status;
    }
  }
  status.text.clear();
  return status;
}

bool status_failed(const TypeInitStatus& status, std::string& text) {
  if (!status.failed) return false;
  text = status.text;
  return true;
}

}  // namespace shapes
