#include "siapi_tables.h"

#include <initializer_list>

#include "type_tables.h"

namespace {

constexpr const char* kDisposable = "Varnox.Bindrel.Interop.SiApiDisposable";
constexpr const char* kEnumerator = "Varnox.Bindrel.Interop.SiApiEnumerator";
constexpr const char* kEnumerable = "Varnox.Bindrel.Interop.SiApiEnumerable";
constexpr const char* kCntCollection = "Varnox.Bindrel.Interop.SiApiCntCollection";
constexpr const char* kCntList = "Varnox.Bindrel.Interop.SiApiCntList";
constexpr const char* kReadOnlyCollectionBase = "Varnox.Bindrel.Interop.SiApiReadOnlyCollectionBase";
constexpr const char* kCollectionBase = "Varnox.Bindrel.Interop.SiApiCollectionBase";
constexpr const char* kArray = "Varnox.Bindrel.Interop.SiApiArray";
constexpr const char* kArrayList = "Varnox.Bindrel.Interop.SiApiArrayList";
constexpr const char* kStream = "Varnox.Bindrel.Interop.SiApiStream";

// The address of a member's function-pointer slot, as delegate creation fills it.
template <typename Fn>
void** slot_of(NetDelegate<Fn>* field) {
  return field->slot();
}

struct Member {
  const char* name;
  void** slot;
};

// Binds the members in order, stopping at the first that fails.
template <typename Table>
void bind_table(Table& table, bool (*bind)(Table&, clr_host::ClrHost&, const char*, void**),
                std::initializer_list<Member> members) {
  table.error_text.clear();
  table.assembly = exchange_host_assembly_name(get_exchange_host());
  clr_host::ClrHost& host = clr_host::get_clr_host();
  for (const Member& member : members) {
    if (!bind(table, host, member.name, member.slot)) return;
  }
}

}  // namespace

#define VARNOX_SIAPI_BINDER(Name, ClassName, TableType)                                                    \
  bool Name##_bind_delegate(TableType& table, clr_host::ClrHost& host, const char* member, void** slot) { \
    return bind_table_member(table, host, ClassName, member, slot);                                           \
  }                                                                                                       \
  bool Name##_init_failed(std::string& text) { return shapes::table_failed(Name##_delegates(), text); }

VARNOX_SIAPI_BINDER(SiApiDisposable, kDisposable, SiApiDisposableTable)
VARNOX_SIAPI_BINDER(SiApiEnumerator, kEnumerator, SiApiEnumeratorTable)
VARNOX_SIAPI_BINDER(SiApiEnumerable, kEnumerable, SiApiEnumerableTable)
VARNOX_SIAPI_BINDER(SiApiCntCollection, kCntCollection, SiApiCntCollectionTable)
VARNOX_SIAPI_BINDER(SiApiCntList, kCntList, SiApiCntListTable)
VARNOX_SIAPI_BINDER(SiApiReadOnlyCollectionBase, kReadOnlyCollectionBase, SiApiReadOnlyCollectionBaseTable)
VARNOX_SIAPI_BINDER(SiApiCollectionBase, kCollectionBase, SiApiCollectionBaseTable)
VARNOX_SIAPI_BINDER(SiApiArray, kArray, SiApiArrayTable)
VARNOX_SIAPI_BINDER(SiApiArrayList, kArrayList, SiApiArrayListTable)
VARNOX_SIAPI_BINDER(SiApiStream, kStream, SiApiStreamTable)

#undef VARNOX_SIAPI_BINDER

#define M(member) \
  Member { #member, slot_of(&t.member) }

const SiApiDisposableTable& SiApiDisposable_delegates() {
  static const SiApiDisposableTable table = [] {
    SiApiDisposableTable t;
    bind_table(t, SiApiDisposable_bind_delegate,
               {M(btp_IsAssignable), M(btp_TypeOf), M(btp_CastTo), M(btp_CastAs)});
    return t;
  }();
  return table;
}

const SiApiEnumeratorTable& SiApiEnumerator_delegates() {
  static const SiApiEnumeratorTable table = [] {
    SiApiEnumeratorTable t;
    bind_table(t, SiApiEnumerator_bind_delegate,
               {M(MoveNext), M(btp_IsAssignable), M(btp_TypeOf), M(btp_CastTo), M(btp_CastAs)});
    return t;
  }();
  return table;
}

const SiApiEnumerableTable& SiApiEnumerable_delegates() {
  static const SiApiEnumerableTable table = [] {
    SiApiEnumerableTable t;
    bind_table(t, SiApiEnumerable_bind_delegate,
               {M(GetEnumerator), M(CreateInstanceFromPyIterable), M(btp_IsAssignable), M(btp_TypeOf),
                M(btp_CastTo), M(btp_CastAs)});
    return t;
  }();
  return table;
}

const SiApiCntCollectionTable& SiApiCntCollection_delegates() {
  static const SiApiCntCollectionTable table = [] {
    SiApiCntCollectionTable t;
    bind_table(t, SiApiCntCollection_bind_delegate,
               {M(SqLength), M(SqContains), M(CountOf), M(CreateInstanceFromPyList),
                M(CreateInstanceFromPyIterable), M(btp_IsAssignable), M(btp_TypeOf), M(btp_CastTo),
                M(btp_CastAs)});
    return t;
  }();
  return table;
}

const SiApiCntListTable& SiApiCntList_delegates() {
  static const SiApiCntListTable table = [] {
    SiApiCntListTable t;
    bind_table(t, SiApiCntList_bind_delegate,
               {M(SqGetItem),       M(SqGetItemNoCheck),
                M(SqSetItem),       M(SqSetItemNoCheck),
                M(Add),             M(Insert),
                M(Remove),          M(RemoveAt),
                M(Pop),             M(Clear),
                M(SqInplaceConcat), M(SqInplaceRepeat),
                M(MpSetItems),      M(MpRemoveItems),
                M(Reverse),         M(Sort),
                M(IndexBy),         M(SqContains),
                M(CountOf),         M(CreateInstanceFromPyList),
                M(CreateInstanceFromPySequence), M(btp_IsAssignable),
                M(btp_TypeOf),      M(btp_CastTo),
                M(btp_CastAs)});
    return t;
  }();
  return table;
}

namespace {

SiApiCollectionBaseTable bind_collection_base(bool (*bind)(SiApiCollectionBaseTable&, clr_host::ClrHost&,
                                                           const char*, void**)) {
  SiApiCollectionBaseTable t;
  bind_table(t, bind,
             {M(CreateInstanceFromPyList), M(CreateInstanceFromPySequence), M(btp_IsAssignable), M(btp_TypeOf),
              M(btp_CastTo), M(btp_ReInterpretObj), M(btp_CastAs)});
  return t;
}

}  // namespace

const SiApiReadOnlyCollectionBaseTable& SiApiReadOnlyCollectionBase_delegates() {
  static const SiApiReadOnlyCollectionBaseTable table =
      bind_collection_base(SiApiReadOnlyCollectionBase_bind_delegate);
  return table;
}

const SiApiCollectionBaseTable& SiApiCollectionBase_delegates() {
  static const SiApiCollectionBaseTable table = bind_collection_base(SiApiCollectionBase_bind_delegate);
  return table;
}

const SiApiArrayTable& SiApiArray_delegates() {
  static const SiApiArrayTable table = [] {
    SiApiArrayTable t;
    bind_table(t, SiApiArray_bind_delegate,
               {M(SqLength), M(SqContains), M(SqGetItem), M(SqGetItemNoCheck), M(SqSetItem), M(SqSetItemNoChek),
                M(MpSetItems), M(Reverse), M(Sort), M(IndexBy), M(CountOf), M(CreateInstanceFromPyList),
                M(CreateInstanceFromPySequence), M(btp_IsAssignable), M(btp_TypeOf), M(btp_CastTo),
                M(btp_ReInterpretObj), M(btp_CastAs)});
    return t;
  }();
  return table;
}

const SiApiArrayListTable& SiApiArrayList_delegates() {
  static const SiApiArrayListTable table = [] {
    SiApiArrayListTable t;
    bind_table(t, SiApiArrayList_bind_delegate,
               {M(SqLength),        M(Add),
                M(Remove),          M(Clear),
                M(SqContains),      M(SqGetItem),
                M(SqGetItemNoCheck), M(SqSetItem),
                M(SqSetItemNoChek), M(Insert),
                M(RemoveAt),        M(Pop),
                M(SqInplaceConcat), M(SqInplaceRepeat),
                M(MpSetItems),      M(MpRemoveItems),
                M(Reverse),         M(Sort),
                M(IndexBy),         M(CountOf),
                M(EnsureCapacity),  M(CreateInstanceFromPyList),
                M(CreateInstanceFromPySequence), M(btp_IsAssignable),
                M(btp_TypeOf),      M(btp_CastTo),
                M(btp_ReInterpretObj), M(btp_CastAs)});
    return t;
  }();
  return table;
}

const SiApiStreamTable& SiApiStream_delegates() {
  static const SiApiStreamTable table = [] {
    SiApiStreamTable t;
    bind_table(t, SiApiStream_bind_delegate,
               {M(CanRead), M(CanSeek), M(CanWrite), M(Length), M(Position), M(Close), M(Flush), M(Read), M(Seek),
                M(SetLength), M(Write), M(btp_IsAssignable), M(btp_TypeOf), M(btp_CastTo), M(btp_ReInterpretObj),
                M(btp_CastAs)});
    return t;
  }();
  return table;
}

#undef M
