// The type objects of the eleven interop base types of
// varnox.tabrix._bindrel._interop, in the order the module initializer
// readies them. `_StreamWrapper` and `_ShlBufferView` are made in
// streams/stream_wrapper.cpp, which only the module initializer and the
// stream code need beyond their type objects.
#pragma once

#include <Python.h>

extern PyTypeObject IDisposableWrapper_Type;
extern PyTypeObject IterWrapper_Type;
extern PyTypeObject IterableWrapper_Type;
extern PyTypeObject IColWrapper_Type;
extern PyTypeObject IListWrapper_Type;
extern PyTypeObject RoColBaseWrapper_Type;
extern PyTypeObject ColBaseWrapper_Type;
extern PyTypeObject ArrayWrapper_Type;
extern PyTypeObject ArrListWrapper_Type;
extern PyTypeObject StreamWrapper_Type, ShlBufferView_Type;

constexpr const char* kInteropModuleName = "varnox.tabrix._bindrel._interop";
