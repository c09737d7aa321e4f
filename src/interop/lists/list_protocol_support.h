// Helpers shared by the list protocol and the read-only collection protocol:
// index and length checks, the messages of failed .NET answers, bulk source
// references and the filling of new Python lists from Python operands.
#pragma once

#include <Python.h>

#include <cstdint>

#include "bridge_hosts.h"  // InteropArg

namespace list_support {

// A length .NET reported: true with *length set; false with the pending
// error, or ValueError for a negative length without one.
bool length_result(int32_t reported, Py_ssize_t* length);

// True when the index fits 32 signed bits; else OverflowError
// "the index (%zi) is out of the INT32 range".
bool check_int32_index(Py_ssize_t index);

// A slice step for .NET. A step beyond 32 bits selects at most one item (no
// length exceeds 32 bits), for which any step of the same sign does.
int32_t narrow_step(Py_ssize_t step);

// For a status outside the documented ones: .NET's error when one is pending,
// else SystemError naming the status.
void raise_unexpected_status(int32_t status);
// For a missing item: .NET's error when one is pending, else SystemError.
void raise_missing_item();
// TypeError "list indices must be integers or slices, not %.200s".
void raise_bad_key(PyObject* key);
// ValueError "argument must be iterable or sequence".
void raise_not_iterable_or_sequence();

// The bulk source reference of a wrapper: {0 reference / 1 value, its
// handle}; false (nothing raised) for anything that is not a wrapper.
bool bulk_source_ref(PyObject* value, InteropArg* ref);

// Supports the sequence protocol and has a sequence length slot.
bool is_sized_sequence(PyObject* value);
// The operand's sequence length: true with *size set; false with its error,
// or ValueError for a negative size without one.
bool sequence_size(PyObject* value, Py_ssize_t* size);

// Item k of an exact list or tuple whose size was `size` when the caller
// started; a new reference, or null with RuntimeError when a list has
// shrunk meanwhile.
PyObject* fast_item(PyObject* source, Py_ssize_t k, Py_ssize_t size);

// A new list of length + size slots, all empty, for a concatenation: the
// caller fills them. A sum beyond the size type raises MemoryError, as the
// interpreter's own list and tuple do for a result they cannot size, before
// anything is read; so does a sum too large to allocate (PyList_New).
PyObject* new_concat_list(Py_ssize_t length, Py_ssize_t size);

// Copies `size` items of an exact list or tuple (fast_item) / of any
// sequence (by index) into list slots offset .. offset + size - 1.
bool copy_fast_items(PyObject* source, Py_ssize_t size, PyObject* list, Py_ssize_t offset);
bool copy_indexed_items(PyObject* source, Py_ssize_t size, PyObject* list, Py_ssize_t offset);

// An iterator over the operand; null with its error, or ValueError
// "argument must be iterable" when none came and no error says why.
PyObject* iterator_of(PyObject* operand);
// Appends every item of an iterator over the operand to the list.
bool append_iterated_items(PyObject* operand, PyObject* list);

// A new list of the items repeated `count` times (count >= 1).
PyObject* repeat_items(PyObject* items, Py_ssize_t count);

}  // namespace list_support
