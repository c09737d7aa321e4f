// The members of the generic array classes Varnox.Bindrel.Generic.SiApiArray_<hash>
// over real arrays (ArrayState), one template per element form. A generated
// source instantiates them for each described array type:
//
//   struct StringArray {
//     static constexpr const char* kClass = "Varnox.Bindrel.Generic.SiApiArray_CBE911FC";
//     static constexpr const char* kType = "System.String[]";
//     using Element = refhost::lib::StrElement;
//   };
//   const refhost::ClassRegistration kStringArray{StringArray::kClass,
//                                                 {VARNOX_LIB_ARRAY_MEMBERS(StringArray)}};
//
// Element forms: into .NET a str as a StringView pointer, a color as the
// address of its 8-byte record, int32, double and handles by value; out of
// .NET a str as a new Python reference, the others through their out pointer.
#pragma once

#include <algorithm>
#include <cstring>

#include "library.h"
#include "registry.h"
#include "state.h"
#include "text.h"

namespace refhost::lib {

void* array_build_str(const Stored& item);  // a new Python str or None; null on failure
// The members below stop with their own failure result when this returns null.
ArrayState* array_state(Call& call, uint64_t h);

// An element form supplies what the member templates need: `from` makes a stored value of a native
// argument, `put` and `plain` hand one out, `equal` and `less` serve searching and sorting, and
// `text` describes the argument for the Call.
struct StrElement {
  using In = const StringView*;
  using Out = void**;
  using Plain = void*;
  static Stored from(In v) {
    Stored s;
    s.kind = K::kStr;
    s.null = !v || v->length < 0;
    if (!s.null) s.text = view_units(v);
    return s;
  }
  // False when no string could be built; SqGetItem then returns 1. A null item is no failure, as
  // it becomes None.
  static bool put(const Stored& s, Out out) {
    *out = array_build_str(s);
    return *out != nullptr;
  }
  static Plain plain(const Stored& s) { return array_build_str(s); }
  // The null flags are compared too, so a null string does not match an empty one.
  static bool equal(const Stored& a, const Stored& b) { return a.null == b.null && a.text == b.text; }
  // Compares UTF-16 units by number, so "Z" (0x5A) comes before "a" (0x61). A null made by `from`
  // has empty text and therefore ranks level with an empty string.
  static bool less(const Stored& a, const Stored& b) { return a.text < b.text; }
  static std::string text(In v) { return quoted(v); }
};

// `Kind` chooses the field of Stored that holds the value: `number` for kDouble, `integer` for the
// rest. `from` and `value` must agree on this.
template <typename T, K Kind>
struct ScalarElement {
  using In = T;
  using Out = T*;
  using Plain = T;
  static Stored from(In v) {
    Stored s;
    s.kind = Kind;
    s.null = false;
    // Kind is a template constant, but both branches are compiled for every T, hence the explicit
    // casts.
    if (Kind == K::kDouble)
      s.number = static_cast<double>(v);
    else
      s.integer = static_cast<int64_t>(v);
    return s;
  }
  static T value(const Stored& s) { return Kind == K::kDouble ? static_cast<T>(s.number) : static_cast<T>(s.integer); }
  // Cannot fail, unlike the string form, so it answers true in every case.
  static bool put(const Stored& s, Out out) {
    *out = value(s);
    return true;
  }
  static Plain plain(const Stored& s) { return value(s); }
  static bool equal(const Stored& a, const Stored& b) { return value(a) == value(b); }
  static bool less(const Stored& a, const Stored& b) { return value(a) < value(b); }
  static std::string text(In v) { return Kind == K::kDouble ? number_text(static_cast<double>(v)) : std::to_string(v); }
};
using Int32Element = ScalarElement<int32_t, K::kInt32>;
using DoubleElement = ScalarElement<double, K::kDouble>;

// This form has no `Plain` type, since a record is not returned by value; ArrayNoCheck has its own
// specialization for it.
struct ColorElement {
  using In = const void*;
  using Out = void*;
  static Stored from(In v) {
    Stored s;
    s.kind = K::kColor;
    s.null = false;
    // A null pointer gives a record of eight zero bytes and not a null item.
    s.bytes.assign(8, 0);
    if (v) std::memcpy(s.bytes.data(), v, 8);
    return s;
  }
  static bool put(const Stored& s, Out out) {
    // Cleared first, so an item without a full 8-byte record comes out as zeros and the caller's
    // buffer keeps no old data.
    std::memset(out, 0, 8);
    if (s.bytes.size() == 8) std::memcpy(out, s.bytes.data(), 8);
    return true;
  }
  static bool equal(const Stored& a, const Stored& b) { return a.bytes == b.bytes; }
  // Orders the records byte by byte from the first one in memory.
  static bool less(const Stored& a, const Stored& b) { return a.bytes < b.bytes; }
  static std::string text(In v) { return v ? color_text(static_cast<const uint8_t*>(v)) : std::string("null"); }
};

struct HandleElement {
  using In = uint64_t;
  using Out = uint64_t*;
  using Plain = uint64_t;
  // Handle 0 becomes a null item. Otherwise the item holds the object itself and not the handle
  // number.
  static Stored from(In v) {
    Stored s;
    s.kind = K::kClass;
    if (v) HandleTable::instance().find(v, &s.object);
    s.null = !s.object;
    return s;
  }
  // A null item goes out as handle 0; for an object, the handle comes from the handle table at
  // each read.
  static bool put(const Stored& s, Out out) {
    *out = s.object ? HandleTable::instance().add(s.object) : 0;
    return true;
  }
  static Plain plain(const Stored& s) { return s.object ? HandleTable::instance().add(s.object) : 0; }
  // Identity, not content: two items match when they refer to the same object, and two nulls match
  // as well.
  static bool equal(const Stored& a, const Stored& b) { return a.object == b.object; }
  static bool less(const Stored& a, const Stored& b) { return a.object < b.object; }
  // With an empty name the text starts with the equals sign, which substr removes, as the callers
  // write "item=" themselves.
  static std::string text(In v) { return arg_handle("", v).substr(1); }
};

template <typename Spec>
struct ArrayMembers {
  using E = typename Spec::Element;

  // The sign is tested before the cast, because a negative index would become a huge unsigned
  // number. Negative indexes are not counted from the end here.
  static bool index_ok(const ArrayState& a, int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < a.items.size(); }

  // The members that touch items follow the same order: make the Call with its argument texts,
  // stop if scripted() says so, then look up the array. A scripted call therefore leaves the items
  // alone. Here -1 is the failure result, as 0 is the length of an empty array.
  static int32_t SqLength(uint64_t h) {
    Call call(Spec::kClass, "SqLength", {arg_handle("h", h)});
    if (call.scripted()) return -1;
    ArrayState* a = array_state(call, h);
    return a ? static_cast<int32_t>(a->items.size()) : -1;
  }
  // Scans from the front with the form's own `equal`. The result is 0 for an absent item and also
  // when the call is scripted or has no array.
  static int32_t SqContains(uint64_t h, typename E::In v) {
    Call call(Spec::kClass, "SqContains", {arg_handle("h", h), "item=" + E::text(v)});
    if (call.scripted()) return 0;
    ArrayState* a = array_state(call, h);
    if (!a) return 0;
    Stored item = E::from(v);
    return std::any_of(a->items.begin(), a->items.end(), [&](const Stored& s) { return E::equal(s, item); }) ? 1 : 0;
  }
  // Returns 0 on success, 1 on failure and 2 for an index outside the array. Code 2 comes back
  // without an exception raised here, unlike in SqGetItemNoCheck.
  static int32_t SqGetItem(uint64_t h, int32_t i, typename E::Out out) {
    Call call(Spec::kClass, "SqGetItem", {arg_handle("h", h), arg_int("index", i)});
    if (call.scripted()) return 1;
    ArrayState* a = array_state(call, h);
    if (!a || call.null_argument(out, "item")) return 1;
    if (!index_ok(*a, i)) return 2;
    return E::put(a->items[static_cast<std::size_t>(i)], out) ? 0 : 1;
  }
  // Uses the codes of SqGetItem. The index is tested before the item is converted, so a refused
  // index leaves the array unchanged.
  static int32_t SqSetItem(uint64_t h, int32_t i, typename E::In v) {
    Call call(Spec::kClass, "SqSetItem", {arg_handle("h", h), arg_int("index", i), "item=" + E::text(v)});
    if (call.scripted()) return 1;
    ArrayState* a = array_state(call, h);
    if (!a) return 1;
    if (!index_ok(*a, i)) return 2;
    a->items[static_cast<std::size_t>(i)] = E::from(v);
    return 0;
  }
  // An index outside the array raises an exception here where SqSetItem returns 2. The result is 0
  // on every path, so it does not tell whether the item was stored.
  static int32_t SqSetItemNoChek(uint64_t h, int32_t i, typename E::In v) {
    Call call(Spec::kClass, "SqSetItemNoChek", {arg_handle("h", h), arg_int("index", i), "item=" + E::text(v)});
    if (call.scripted()) return 0;
    ArrayState* a = array_state(call, h);
    if (!a) return 0;
    if (!index_ok(*a, i)) {
      call.raise("System.IndexOutOfRangeException", "Index was outside the bounds of the array.");
      return 0;
    }
    a->items[static_cast<std::size_t>(i)] = E::from(v);
    return 0;
  }
  static int32_t MpSetItems(uint64_t h, const InteropArg* source, int32_t start, int32_t count, int32_t step) {
    Call call(Spec::kClass, "MpSetItems",
              {arg_handle("h", h), arg_record("source", source), arg_int("start", start), arg_int("count", count),
               arg_int("step", step)});
    // The answer is not needed: the member returns 0 and leaves the array alone whether or not the
    // call was scripted.
    call.scripted();
    return 0;  // the caller assigns element by element
  }
  // Reverses the items in place; an empty array or one of a single item stays as it is.
  static int32_t Reverse(uint64_t h) {
    Call call(Spec::kClass, "Reverse", {arg_handle("h", h)});
    if (call.scripted()) return 0;
    if (ArrayState* a = array_state(call, h)) std::reverse(a->items.begin(), a->items.end());
    return 0;
  }
  static int32_t Sort(uint64_t h, int32_t reverse) {
    Call call(Spec::kClass, "Sort", {arg_handle("h", h), arg_int("reverse", reverse)});
    if (call.scripted()) return 0;
    if (ArrayState* a = array_state(call, h)) {
      // Sorts upwards first and then turns the whole array round if asked: 3, 1, 2 becomes 1, 2, 3
      // and then 3, 2, 1. Equal items keep their order when sorting upwards and have it reversed
      // when sorting downwards.
      std::stable_sort(a->items.begin(), a->items.end(), E::less);
      if (reverse) std::reverse(a->items.begin(), a->items.end());
    }
    return 0;
  }
  // Searches from start up to but not including stop, and returns the position counted from the
  // front of the array, not from start. A bound counts only when its has_ flag is set.
  static int32_t IndexBy(uint64_t h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                         typename E::In v) {
    Call call(Spec::kClass, "IndexBy",
              {arg_handle("h", h), arg_int("has_start", has_start), arg_int("start", start),
               arg_int("has_stop", has_stop), arg_int("stop", stop), "item=" + E::text(v)});
    if (call.scripted()) return -1;
    ArrayState* a = array_state(call, h);
    if (!a) return -1;
    int32_t n = static_cast<int32_t>(a->items.size());
    // The bounds are clamped to the array: with 5 items, start -2 and stop 9 search positions 0 to
    // 4. A start at or past the stop, such as 4 and 2, leaves nothing to search and gives -1.
    int32_t first = has_start ? std::max(0, start) : 0;
    int32_t last = has_stop ? std::min(n, stop) : n;
    Stored item = E::from(v);
    for (int32_t i = first; i < last; ++i)
      if (E::equal(a->items[static_cast<std::size_t>(i)], item)) return i;
    return -1;
  }
  // Counts with the same `equal` as SqContains and IndexBy, so the three agree on what matches.
  static int32_t CountOf(uint64_t h, typename E::In v) {
    Call call(Spec::kClass, "CountOf", {arg_handle("h", h), "item=" + E::text(v)});
    if (call.scripted()) return 0;
    ArrayState* a = array_state(call, h);
    if (!a) return 0;
    Stored item = E::from(v);
    return static_cast<int32_t>(
        std::count_if(a->items.begin(), a->items.end(), [&](const Stored& s) { return E::equal(s, item); }));
  }
  // This and IsAssignable need nothing of the element form, so they pass the class and type names
  // to functions shared by all array classes.
  static int32_t TypeOf(uint64_t* out) { return btp_array_type_of(Spec::kClass, Spec::kType, out); }
  static int32_t IsAssignable(uint64_t h) { return btp_array_is_assignable(Spec::kClass, Spec::kType, h); }
  // Differs from CastAs in its treatment of null: here null casts successfully (1, with handle 0
  // as result), while CastAs answers 0 for it.
  static int32_t CastTo(const InteropArg* ref, uint64_t* out) { return cast(ref, out, "btp_CastTo", true); }
  static int32_t CastAs(uint64_t h, uint64_t* out) {
    // Wraps the bare handle as kind 0, so that both casts can share one body, which reads the
    // payload. The wrapper lives only for this call.
    InteropArg ref{0, h};
    return cast(&ref, out, "btp_CastAs", false);
  }
  // Returns 1 when the object has the type or the handle is 0, and 0 otherwise. Unlike the casts
  // below, it raises InvalidCastException for an object of another type.
  static int32_t ReInterpretObj(uint64_t h, uint64_t* out) {
    Call call(Spec::kClass, "btp_ReInterpretObj", {arg_handle("obj", h)});
    if (call.scripted() || call.null_argument(out, "result")) return 0;
    *out = 0;
    // Null fits any array type: success, with the result handle left at 0.
    if (h == 0) return 1;
    ObjectPtr obj = call.object(h);
    if (!obj) return 0;
    // The names must be equal in full, so an object whose type merely derives from or converts to
    // kType is refused.
    if (std::strcmp(obj->type_name, Spec::kType) != 0) {
      call.raise("System.InvalidCastException", std::string("Unable to cast object of type '") + obj->type_name +
                                                    "' to type '" + Spec::kType + "'.");
      return 0;
    }
    *out = HandleTable::instance().add(obj);
    return 1;
  }

 private:
  // Shared body of CastTo and CastAs: 1 for a match, 0 for an object of another type, without
  // raising an exception for it, and -1 when the call is scripted, has no result pointer or the
  // handle yields no object. Once past the first check, the result is 0 unless a match sets it.
  static int32_t cast(const InteropArg* ref, uint64_t* out, const char* member, bool null_casts) {
    Call call(Spec::kClass, member, {arg_record("obj", ref)});
    if (call.scripted() || call.null_argument(out, "result")) return -1;
    *out = 0;
    if (!ref || ref->payload == 0) return null_casts ? 1 : 0;
    ObjectPtr obj = call.object(ref->payload);
    if (!obj) return -1;
    if (std::strcmp(obj->type_name, Spec::kType) != 0) return 0;
    *out = HandleTable::instance().add(obj);
    return 1;
  }
};

// SqGetItemNoCheck: by-value forms return the element; record forms write it
// through a third argument.
template <typename Spec, typename E = typename Spec::Element>
struct ArrayNoCheck {
  // On failure the result is an empty Plain: 0 for numbers and handles, null for a string. A real
  // item can have the same value, so an index outside the array is told apart by the exception.
  static typename E::Plain SqGetItemNoCheck(uint64_t h, int32_t i) {
    Call call(Spec::kClass, "SqGetItemNoCheck", {arg_handle("h", h), arg_int("index", i)});
    if (call.scripted()) return typename E::Plain{};
    ArrayState* a = array_state(call, h);
    if (!a) return typename E::Plain{};
    if (i < 0 || static_cast<std::size_t>(i) >= a->items.size()) {
      call.raise("System.IndexOutOfRangeException", "Index was outside the bounds of the array.");
      return typename E::Plain{};
    }
    return E::plain(a->items[static_cast<std::size_t>(i)]);
  }
};

// Chosen automatically when Spec::Element is ColorElement, through the default argument E of the
// primary template. That template could not serve here, as its return type needs E::Plain.
template <typename Spec>
struct ArrayNoCheck<Spec, ColorElement> {
  static int32_t SqGetItemNoCheck(uint64_t h, int32_t i, void* out) {
    Call call(Spec::kClass, "SqGetItemNoCheck", {arg_handle("h", h), arg_int("index", i)});
    // Tested before the index, since the record is written through this pointer. The return value
    // is 0 on every path.
    if (call.scripted() || call.null_argument(out, "item")) return 0;
    ArrayState* a = array_state(call, h);
    if (!a) return 0;
    if (i < 0 || static_cast<std::size_t>(i) >= a->items.size()) {
      call.raise("System.IndexOutOfRangeException", "Index was outside the bounds of the array.");
      return 0;
    }
    // put() clears the target before it copies, so the caller gets a full 8-byte record in any
    // case.
    ColorElement::put(a->items[static_cast<std::size_t>(i)], out);
    return 0;
  }
};

}  // namespace refhost::lib

// Expands to the name and entry point pairs without outer braces or a final comma, so it belongs
// inside a braced list, which may go on with more entries. The strings are the names the members
// are registered under: the type members gain a btp_ prefix that their C++ names lack, and
// SqGetItemNoCheck comes from ArrayNoCheck so that the color form gets its own signature.
#define VARNOX_LIB_ARRAY_MEMBERS(Spec)                                                                     \
  {"SqLength", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::SqLength)},                    \
      {"SqContains", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::SqContains)},            \
      {"SqGetItem", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::SqGetItem)},              \
      {"SqGetItemNoCheck", ::refhost::entry_point(&::refhost::lib::ArrayNoCheck<Spec>::SqGetItemNoCheck)}, \
      {"SqSetItem", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::SqSetItem)},              \
      {"SqSetItemNoChek", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::SqSetItemNoChek)},  \
      {"MpSetItems", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::MpSetItems)},            \
      {"Reverse", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::Reverse)},                  \
      {"Sort", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::Sort)},                        \
      {"IndexBy", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::IndexBy)},                  \
      {"CountOf", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::CountOf)},                  \
      {"btp_TypeOf", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::TypeOf)},                \
      {"btp_CastTo", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::CastTo)},                \
      {"btp_ReInterpretObj", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::ReInterpretObj)}, \
      {"btp_CastAs", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::CastAs)},                \
      {"btp_IsAssignable", ::refhost::entry_point(&::refhost::lib::ArrayMembers<Spec>::IsAssignable)}
