// The delegate tables of the ten fixed classes of Varnox.Bindrel.Interop
// through which the interop base types act on .NET objects as disposables,
// enumerators, enumerables, collections, lists, arrays, array lists and
// streams.
//
// Each table holds one function pointer per member (in binding order), then
// the assembly name, a failed flag and the error text. A table is bound on
// the first call of its `SiApi<Class>_delegates` (once per process, under
// one-time initialization) and stops at the first member that cannot be
// bound: that member and every later one stay null, the failed flag is set and
// the error text names the member. A failed table is never bound again.
//
// Every instance member takes the .NET handle first. Element arguments and
// bulk source references are InteropArg records (the variant kinds for
// elements; kind 0 reference / 1 value wrapper with its handle for a bulk
// source); items handed out are new references to Python objects that .NET
// built. "ignored" results are int32_t that callers do not look at.
#pragma once

#include <Python.h>

#include <cstdint>
#include <string>

#include "bridge_hosts.h"  // InteropArg
#include "clr_host.h"
#include "net_call.h"
#include "returned_ref.h"

namespace siapi {

// Each member is a NetDelegate of its native signature (net_call.h): called
// like the function pointer it holds, each call counted as a call into .NET.

// The type-plumbing members that every table ends with.
using IsAssignableFn = NetDelegate<int32_t (*)(const InteropArg* ref)>;            // non-zero: assignable
using TypeOfFn = NetDelegate<int32_t (*)(uint64_t* out_type)>;                      // non-zero: stored
using CastToFn = NetDelegate<int32_t (*)(const InteropArg* ref, uint64_t* out)>;    // non-zero castable, -1 error
using CastAsFn = NetDelegate<int32_t (*)(const InteropArg* ref, uint64_t* out)>;    // non-zero castable, -1 error
using ReInterpretObjFn = NetDelegate<int32_t (*)(uint64_t handle, uint64_t* out)>;  // non-zero: stored

// Bound with the others, never called by the module: (Python object, out new
// handle) -> non-zero on success.
using CreateInstanceFn = NetDelegate<int32_t (*)(PyObject* source, uint64_t* out)>;

using LengthFn = NetDelegate<int32_t (*)(uint64_t h)>;  // negative: error
using ElementFn = NetDelegate<int32_t (*)(uint64_t h, const InteropArg* item)>;  // Add, Remove, SqContains, CountOf
using GetItemFn = NetDelegate<int32_t (*)(uint64_t h, int32_t index, PyObject** item)>;  // status 0 / 2
using GetItemNoCheckFn = NetDelegate<PyObject* (*)(uint64_t h, int32_t index)>;          // null: error
// status 0 / 2 (NoCheck: ignored)
using SetItemFn = NetDelegate<int32_t (*)(uint64_t h, int32_t index, const InteropArg* item)>;
using IndexFn = NetDelegate<int32_t (*)(uint64_t h, int32_t index)>;  // RemoveAt (status), EnsureCapacity
// status 0 / 1 / 2
using PopFn = NetDelegate<int32_t (*)(uint64_t h, int32_t has_index, int32_t index, PyObject** item)>;
using VoidFn = NetDelegate<int32_t (*)(uint64_t h)>;                             // Clear, Reverse (ignored)
using BulkFn = NetDelegate<int32_t (*)(uint64_t h, const InteropArg* source)>;  // SqInplaceConcat: 1 taken
using CountFn = NetDelegate<int32_t (*)(uint64_t h, int32_t count)>;            // SqInplaceRepeat (ignored)
using MpSetItemsFn =
    NetDelegate<int32_t (*)(uint64_t h, const InteropArg* source, int32_t start, int32_t count, int32_t step)>;
using MpRemoveItemsFn = NetDelegate<int32_t (*)(uint64_t h, int32_t start, int32_t count, int32_t step)>;
using SortFn = NetDelegate<int32_t (*)(uint64_t h, int32_t reverse)>;
using IndexByFn = NetDelegate<int32_t (*)(uint64_t h, int32_t has_start, int32_t start, int32_t has_stop,
                                          int32_t stop, const InteropArg* item)>;  // negative: not found

using MoveNextFn = NetDelegate<int32_t (*)(uint64_t h, PyObject** item)>;        // 0 item, 1 end, other: error
using GetEnumeratorFn = NetDelegate<int32_t (*)(uint64_t h, ReturnedRef* out)>;  // negative: error

using StreamFlagFn = NetDelegate<uint8_t (*)(uint64_t h)>;  // CanRead, CanSeek, CanWrite
using StreamSizeFn = NetDelegate<int64_t (*)(uint64_t h)>;  // Length, Position
using StreamVoidFn = NetDelegate<void (*)(uint64_t h)>;     // Close, Flush
using StreamReadFn = NetDelegate<int32_t (*)(uint64_t h, uint8_t* buffer, int32_t count)>;
using StreamSeekFn = NetDelegate<int64_t (*)(uint64_t h, int64_t offset, int32_t origin)>;
using StreamSetLengthFn = NetDelegate<int64_t (*)(uint64_t h, uint8_t use_position, int64_t length)>;
using StreamWriteFn = NetDelegate<void (*)(uint64_t h, const uint8_t* data, int32_t count)>;

}  // namespace siapi

// The tail of every table.
#define VARNOX_SIAPI_TABLE_STATE \
  const char* assembly = nullptr; \
  uint8_t failed = 0;             \
  std::string error_text

struct SiApiDisposableTable {
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};

struct SiApiEnumeratorTable {
  siapi::MoveNextFn MoveNext = nullptr;
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};

struct SiApiEnumerableTable {
  siapi::GetEnumeratorFn GetEnumerator = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPyIterable = nullptr;
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};

struct SiApiCntCollectionTable {
  siapi::LengthFn SqLength = nullptr;
  siapi::ElementFn SqContains = nullptr;
  siapi::ElementFn CountOf = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPyList = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPyIterable = nullptr;
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};

struct SiApiCntListTable {
  siapi::GetItemFn SqGetItem = nullptr;
  siapi::GetItemNoCheckFn SqGetItemNoCheck = nullptr;
  siapi::SetItemFn SqSetItem = nullptr;
  siapi::SetItemFn SqSetItemNoCheck = nullptr;
  siapi::ElementFn Add = nullptr;
  siapi::SetItemFn Insert = nullptr;
  siapi::ElementFn Remove = nullptr;  // non-zero: an item was removed
  siapi::IndexFn RemoveAt = nullptr;
  siapi::PopFn Pop = nullptr;
  siapi::VoidFn Clear = nullptr;
  siapi::BulkFn SqInplaceConcat = nullptr;
  siapi::CountFn SqInplaceRepeat = nullptr;
  siapi::MpSetItemsFn MpSetItems = nullptr;
  siapi::MpRemoveItemsFn MpRemoveItems = nullptr;
  siapi::VoidFn Reverse = nullptr;
  siapi::SortFn Sort = nullptr;
  siapi::IndexByFn IndexBy = nullptr;
  siapi::ElementFn SqContains = nullptr;
  siapi::ElementFn CountOf = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPyList = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPySequence = nullptr;
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};

// SiApiReadOnlyCollectionBase and SiApiCollectionBase share one shape.
struct SiApiCollectionBaseTable {
  siapi::CreateInstanceFn CreateInstanceFromPyList = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPySequence = nullptr;
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::ReInterpretObjFn btp_ReInterpretObj = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};
using SiApiReadOnlyCollectionBaseTable = SiApiCollectionBaseTable;

struct SiApiArrayTable {
  siapi::LengthFn SqLength = nullptr;
  siapi::ElementFn SqContains = nullptr;
  siapi::GetItemFn SqGetItem = nullptr;
  siapi::GetItemNoCheckFn SqGetItemNoCheck = nullptr;
  siapi::SetItemFn SqSetItem = nullptr;
  siapi::SetItemFn SqSetItemNoChek = nullptr;
  siapi::MpSetItemsFn MpSetItems = nullptr;
  siapi::VoidFn Reverse = nullptr;
  siapi::SortFn Sort = nullptr;
  siapi::IndexByFn IndexBy = nullptr;
  siapi::ElementFn CountOf = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPyList = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPySequence = nullptr;
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::ReInterpretObjFn btp_ReInterpretObj = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};

struct SiApiArrayListTable {
  siapi::LengthFn SqLength = nullptr;
  siapi::ElementFn Add = nullptr;
  siapi::ElementFn Remove = nullptr;
  siapi::VoidFn Clear = nullptr;
  siapi::ElementFn SqContains = nullptr;
  siapi::GetItemFn SqGetItem = nullptr;
  siapi::GetItemNoCheckFn SqGetItemNoCheck = nullptr;
  siapi::SetItemFn SqSetItem = nullptr;
  siapi::SetItemFn SqSetItemNoChek = nullptr;
  siapi::SetItemFn Insert = nullptr;
  siapi::IndexFn RemoveAt = nullptr;
  siapi::PopFn Pop = nullptr;
  siapi::BulkFn SqInplaceConcat = nullptr;
  siapi::CountFn SqInplaceRepeat = nullptr;
  siapi::MpSetItemsFn MpSetItems = nullptr;
  siapi::MpRemoveItemsFn MpRemoveItems = nullptr;
  siapi::VoidFn Reverse = nullptr;
  siapi::SortFn Sort = nullptr;
  siapi::IndexByFn IndexBy = nullptr;
  siapi::ElementFn CountOf = nullptr;
  siapi::IndexFn EnsureCapacity = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPyList = nullptr;
  siapi::CreateInstanceFn CreateInstanceFromPySequence = nullptr;
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::ReInterpretObjFn btp_ReInterpretObj = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};

struct SiApiStreamTable {
  siapi::StreamFlagFn CanRead = nullptr;
  siapi::StreamFlagFn CanSeek = nullptr;
  siapi::StreamFlagFn CanWrite = nullptr;
  siapi::StreamSizeFn Length = nullptr;
  siapi::StreamSizeFn Position = nullptr;
  siapi::StreamVoidFn Close = nullptr;
  siapi::StreamVoidFn Flush = nullptr;
  siapi::StreamReadFn Read = nullptr;
  siapi::StreamSeekFn Seek = nullptr;
  siapi::StreamSetLengthFn SetLength = nullptr;
  siapi::StreamWriteFn Write = nullptr;
  siapi::IsAssignableFn btp_IsAssignable = nullptr;
  siapi::TypeOfFn btp_TypeOf = nullptr;
  siapi::CastToFn btp_CastTo = nullptr;
  siapi::ReInterpretObjFn btp_ReInterpretObj = nullptr;
  siapi::CastAsFn btp_CastAs = nullptr;
  VARNOX_SIAPI_TABLE_STATE;
};

#undef VARNOX_SIAPI_TABLE_STATE

// The tables, bound on the first call.
const SiApiDisposableTable& SiApiDisposable_delegates();
const SiApiEnumeratorTable& SiApiEnumerator_delegates();
const SiApiEnumerableTable& SiApiEnumerable_delegates();
const SiApiCntCollectionTable& SiApiCntCollection_delegates();
const SiApiCntListTable& SiApiCntList_delegates();
const SiApiReadOnlyCollectionBaseTable& SiApiReadOnlyCollectionBase_delegates();
const SiApiCollectionBaseTable& SiApiCollectionBase_delegates();
const SiApiArrayTable& SiApiArray_delegates();
const SiApiArrayListTable& SiApiArrayList_delegates();
const SiApiStreamTable& SiApiStream_delegates();

// Binds one member into one slot: true when bound; otherwise the binding text
// goes into the table, its failed flag is set and false is returned.
bool SiApiDisposable_bind_delegate(SiApiDisposableTable& table, clr_host::ClrHost& host, const char* member,
                                   void** slot);
bool SiApiEnumerator_bind_delegate(SiApiEnumeratorTable& table, clr_host::ClrHost& host, const char* member,
                                   void** slot);
bool SiApiEnumerable_bind_delegate(SiApiEnumerableTable& table, clr_host::ClrHost& host, const char* member,
                                   void** slot);
bool SiApiCntCollection_bind_delegate(SiApiCntCollectionTable& table, clr_host::ClrHost& host, const char* member,
                                      void** slot);
bool SiApiCntList_bind_delegate(SiApiCntListTable& table, clr_host::ClrHost& host, const char* member, void** slot);
bool SiApiReadOnlyCollectionBase_bind_delegate(SiApiReadOnlyCollectionBaseTable& table, clr_host::ClrHost& host,
                                               const char* member, void** slot);
bool SiApiCollectionBase_bind_delegate(SiApiCollectionBaseTable& table, clr_host::ClrHost& host, const char* member,
                                       void** slot);
bool SiApiArray_bind_delegate(SiApiArrayTable& table, clr_host::ClrHost& host, const char* member, void** slot);
bool SiApiArrayList_bind_delegate(SiApiArrayListTable& table, clr_host::ClrHost& host, const char* member,
                                  void** slot);
bool SiApiStream_bind_delegate(SiApiStreamTable& table, clr_host::ClrHost& host, const char* member, void** slot);

// Failure probes: bind the table on first use; true when it failed, with its
// error text copied into `text` (left alone otherwise). Nothing is raised.
bool SiApiDisposable_init_failed(std::string& text);
bool SiApiEnumerator_init_failed(std::string& text);
bool SiApiEnumerable_init_failed(std::string& text);
bool SiApiCntCollection_init_failed(std::string& text);
bool SiApiCntList_init_failed(std::string& text);
bool SiApiReadOnlyCollectionBase_init_failed(std::string& text);
bool SiApiCollectionBase_init_failed(std::string& text);
bool SiApiArray_init_failed(std::string& text);
bool SiApiArrayList_init_failed(std::string& text);
bool SiApiStream_init_failed(std::string& text);
