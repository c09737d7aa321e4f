// The load outcome of delegate tables as status computations and dependency
// probes read it: a table loaded through a binder that refuses one member,
// one whose members all bind, and the interop class tables, which share the
// readers.
#include <gtest/gtest.h>

#include <string>

#include "siapi_tables.h"
#include "type_tables.h"

namespace {

const char* const kMembers[] = {"call_000_First", "call_001_Second", "call_002_Refused", "call_003_Fourth"};

int g_fake_function = 0;

bool bind_all(TypeDelegateTable&, ClrHost&, const char*, void** slot) {
  *slot = &g_fake_function;
  return true;
}

// Refuses "call_002_Refused" the way a failed binding reports itself.
bool bind_refusing_third(TypeDelegateTable& table, ClrHost& host, const char* member, void** slot) {
  if (std::string(member) != "call_002_Refused") return bind_all(table, host, member, slot);
  format_host_init_error(table.error_text, "Asm", "Ns.Cls", member, -7);
  table.failed = 1;
  return false;
}

TEST(DelegateTableOutcome, RefusedMemberFailsTheTableWithItsText) {
  TypeDelegateTableOf<4> table;
  shapes::load_type_delegates(table, kMembers, bind_refusing_third);

  EXPECT_TRUE(delegate_table_failed(table));
  EXPECT_EQ(delegate_table_error_text(table),
            "While initializing the host for the 'Ns.Cls (Assembly=Asm)' type, an error occurred - Method "
            "'call_002_Refused' not found (error=-7)");
  // Loading stops at the refused member.
  EXPECT_NE(table.slots[1], nullptr);
  EXPECT_EQ(table.slots[2], nullptr);
  EXPECT_EQ(table.slots[3], nullptr);
  // The type's status carries the same text.
  const TypeInitStatus status = shapes::compute_type_status(table, {});
  EXPECT_EQ(status.text, delegate_table_error_text(table));
}

// Without a bound exchange host the tables have no assembly name and nothing
// to bind through: every kind of table fails with the same text, naming the
// empty assembly, and a status built on one carries it.
TEST(DelegateTableOutcome, TablesBoundWithoutAnAssemblyFailWithTheEmptyName) {
  ASSERT_EQ(exchange_host_assembly_name(get_exchange_host()), nullptr);
  TypeDelegateTableOf<4> generated;
  shapes::load_type_delegates(generated, kMembers, [](TypeDelegateTable& table, ClrHost& host, const char* member,
                                                       void** slot) {
    return shapes::bind_type_delegate(table, host, "Ns.Bridge", member, slot);
  });
  ASSERT_TRUE(delegate_table_failed(generated));
  EXPECT_EQ(delegate_table_error_text(generated).rfind("While initializing the host for the 'Ns.Bridge (Assembly=)'", 0),
            0u);
  EXPECT_EQ(generated.slots[0], nullptr);

  const SiApiDisposableTable& interop = SiApiDisposable_delegates();
  ASSERT_TRUE(delegate_table_failed(interop));
  EXPECT_EQ(delegate_table_error_text(interop).rfind(
                "While initializing the host for the 'Varnox.Bindrel.Interop.SiApiDisposable (Assembly=)'", 0),
            0u);
  std::string text;
  EXPECT_TRUE(SiApiDisposable_init_failed(text));
  EXPECT_EQ(text, delegate_table_error_text(interop));
}

TEST(DelegateTableOutcome, BoundTablesReportNoFailure) {
  TypeDelegateTableOf<4> table;
  shapes::load_type_delegates(table, kMembers, bind_all);
  EXPECT_FALSE(delegate_table_failed(table));
  EXPECT_EQ(delegate_table_error_text(table), "");

  const SiApiCntCollectionTable interop_table;
  EXPECT_FALSE(delegate_table_failed(interop_table));
  EXPECT_EQ(delegate_table_error_text(interop_table), "");
}

}  // namespace
