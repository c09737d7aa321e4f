// The initialization status of the interop base types (every one but
// `_ShlBufferView`), computed once from the delegate tables it depends on, and
// the construction slot that checks it.
#pragma once

#include <Python.h>

#include <cstdint>
#include <string>

// A type's usability: failed, whether the cause is a table it builds on
// rather than its own, and the binding text of the failing table.
struct TypeInitStatus {
  uint8_t failed = 0;
  uint8_t referenced_failed = 0;
  std::string text;
};

// When the status failed: raises TypeError with its text, and when a
// referenced table is the cause, TypeError "one or more refereced type is not
// initialized" chained to it; returns 1. Otherwise returns 0, raising nothing.
// The failed case is out of line: the check sits on every construction.
[[gnu::cold]] int raise_failed_init_status(const TypeInitStatus& status);
inline int raise_init_status(const TypeInitStatus& status) {
  return status.failed ? raise_failed_init_status(status) : 0;
}

// The `<Type>_check_init` of a type: raise_init_status of its status, which
// is not looked at again once it was found good (a status never changes
// once computed, and the check sits on every construction).
template <const TypeInitStatus& (*Status)()>
int check_init_status() {
  static bool usable = false;
  if (usable) return 0;
  const int failed = raise_init_status(Status());
  usable = !failed;
  return failed;
}

// tp_new of every wrapper type, interop and generated alike: the type's
// status check (check_init raises and gives 1 when it failed), then an
// instance from the type's zero-filling allocation, whose handle (and a
// stream's closed flag) start at 0.
inline PyObject* new_checked_instance(PyTypeObject* type, int (*check_init)()) {
  if (check_init()) return nullptr;
  return type->tp_alloc(type, 0);
}

// The statuses, computed on first use (which binds the tables they read).
const TypeInitStatus& IDisposableWrapper_init_status();
const TypeInitStatus& IterWrapper_init_status();
const TypeInitStatus& IterableWrapper_init_status();
const TypeInitStatus& IColWrapper_init_status();
const TypeInitStatus& IListWrapper_init_status();
const TypeInitStatus& RoColBaseWrapper_init_status();
const TypeInitStatus& ColBaseWrapper_init_status();
const TypeInitStatus& ArrayWrapper_init_status();
const TypeInitStatus& ArrListWrapper_init_status();
const TypeInitStatus& StreamWrapper_init_status();

// raise_init_status of the type's status: 1 (raised) when it failed, else 0.
int IDisposableWrapper_check_init();
int IterWrapper_check_init();
int IterableWrapper_check_init();
int IColWrapper_check_init();
int IListWrapper_check_init();
int RoColBaseWrapper_check_init();
int ColBaseWrapper_check_init();
int ArrayWrapper_check_init();
int ArrListWrapper_check_init();
int StreamWrapper_check_init();

// Probes for other subsystems: true when the status failed, with its text
// copied into `text` (left alone otherwise); nothing is raised.
bool ArrayWrapper_init_failed(std::string& text);
bool ColBaseWrapper_init_failed(std::string& text);

// Construction slots (tp_new): raise from the status and return NULL when it
// failed; otherwise a new zero-filled instance (handle 0, and for
// `_StreamWrapper` the closed flag 0). Arguments are ignored.
PyObject* IDisposableWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* IterWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* IterableWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* IColWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* IListWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* RoColBaseWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* ColBaseWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* ArrayWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* ArrListWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* StreamWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
