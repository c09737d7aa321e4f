#include "interned_names.h"

#include <cstddef>

InternedNames g_names;

namespace {

struct NameEntry {
  PyObject* InternedNames::*slot;
  const char* text;
};

const NameEntry kNames[] = {
    {&InternedNames::empty, ""},
    {&InternedNames::write, "write"},
    {&InternedNames::readinto, "readinto"},
    {&InternedNames::seek, "seek"},
    {&InternedNames::flush, "flush"},
    {&InternedNames::close, "close"},
    {&InternedNames::closed, "closed"},
    {&InternedNames::readable, "readable"},
    {&InternedNames::writable, "writable"},
    {&InternedNames::seekable, "seekable"},
    {&InternedNames::tell, "tell"},
    {&InternedNames::truncate, "truncate"},
    {&InternedNames::varnox_clr_host, "_varnox_clr_host"},
    {&InternedNames::varnox_clr_castable_obj, "_varnox_clr_castable_obj"},
    {&InternedNames::additional_interfaces, "_additional_interfaces"},
    {&InternedNames::implicit_interfaces, "_implicit_interfaces"},
    {&InternedNames::EnumType, "EnumType"},
    {&InternedNames::IntEnum, "IntEnum"},
    {&InternedNames::IntFlag, "IntFlag"},
    {&InternedNames::UUID, "UUID"},
    {&InternedNames::Decimal, "Decimal"},
    {&InternedNames::DecimalTuple, "DecimalTuple"},
    {&InternedNames::RawIOBase, "RawIOBase"},
    {&InternedNames::BufferedIOBase, "BufferedIOBase"},
    {&InternedNames::BytesAsStream, "BytesAsStream"},
    {&InternedNames::datetime, "datetime"},
    {&InternedNames::timezone, "timezone"},
    {&InternedNames::bytes_le, "bytes_le"},
    {&InternedNames::exponent, "exponent"},
    {&InternedNames::sign, "sign"},
    {&InternedNames::digits, "digits"},
    {&InternedNames::as_tuple, "as_tuple"},
    {&InternedNames::tzinfo, "tzinfo"},
    {&InternedNames::utcoffset, "utcoffset"},
    {&InternedNames::utc, "utc"},
    {&InternedNames::extend, "extend"},
    {&InternedNames::pop, "pop"},
    {&InternedNames::clear, "clear"},
    {&InternedNames::remove, "remove"},
    {&InternedNames::index, "index"},
    {&InternedNames::format_exception, "format_exception"},
    {&InternedNames::format_exception_only, "format_exception_only"},
    {&InternedNames::FormatCallbackException, "FormatCallbackException"},
    {&InternedNames::unknown, "<unknown>"},
    {&InternedNames::qualname, "__qualname__"},
    {&InternedNames::VERSION, "VERSION"},
    {&InternedNames::BACKWARD_COMPATIBILITY_THRESHOLD, "_BACKWARD_COMPATIBILITY_THRESHOLD"},
    {&InternedNames::dirname, "dirname"},
    {&InternedNames::join, "join"},
};

static_assert(sizeof kNames / sizeof kNames[0] == 49, "the start-up interns 49 names");
static_assert(sizeof(InternedNames) == 49 * sizeof(PyObject*), "every name has a table entry");

}  // namespace

int intern_names() {
  for (const NameEntry& entry : kNames) {
    // A repeated import attempt interns again; the earlier object is the same
    // interned string, so the extra reference is simply dropped.
    PyObject* name = PyUnicode_InternFromString(entry.text);
    if (!name) return -1;
    PyObject*& slot = g_names.*entry.slot;
    Py_XDECREF(slot);
    slot = name;
  }
  return 0;
}
