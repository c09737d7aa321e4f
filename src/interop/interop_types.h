// The type objects of the eleven interop base types of
// varnox.tabrix._bindrel._interop, in the order the module initializer
// readies them. `_StreamWrapper` and `_ShlBufferView` come from
// stream_wrapper.h.
#pragma once

#include <Python.h>

#include "stream_wrapper.h"

extern PyTypeObject IDisposableWrapper_Type;
extern PyTypeObject IterWrapper_Type;
extern PyTypeObject IterableWrapper_Type;
extern PyTypeObject IColWrapper_Type;
extern PyTypeObject IListWrapper_Type;
extern PyTypeObject RoColBaseWrapper_Type;
extern PyTypeObject ColBaseWrapper_Type;
extern PyTypeObject ArrayWrapper_Type;
extern PyTypeObject ArrListWrapper_Type;

constexpr const char* kInteropModuleName = "varnox.tabrix._bindrel._interop";
