// A str argument as it crosses to .NET without a copy: the character count
// (-1 for None), the bytes per character of the str's own storage and a
// pointer into that storage.
#pragma once

#include <Python.h>

#include <cstdint>

struct StringView {
  int32_t length = -1;
  int32_t width = 0;
  const void* data = nullptr;
};

// Views the str's own storage; 1, or 0 with an error pending.
int get_unicode_view(PyObject* str, StringView* view);
