// Functions taken from the sibling modules' capsules at start-up; they stay
// valid for the life of the process.
#pragma once

#include <Python.h>

#include <cstdint>

using HandleConverterFn = int (*)(PyObject* obj, uint64_t* handle);
using HandleBuilderFn = PyObject* (*)(uint64_t handle);
using Int32ConverterFn = int (*)(PyObject* obj, int32_t* value);
using Int32BuilderFn = PyObject* (*)(int32_t value);
using RecordConverterFn = int (*)(PyObject* obj, void* record);
using RecordBuilderFn = PyObject* (*)(const void* record);
using CastResultBuilderFn = PyObject* (*)(int32_t success, PyObject* obj_or_null);

// A color crosses as an 8-byte native record passed by pointer.
struct ColorCapsuleApi {
  RecordConverterFn convert;
  RecordBuilderFn build;
};
extern ColorCapsuleApi g_color_api;

struct HandleCapsuleApi {
  HandleConverterFn convert;
  HandleBuilderFn build;
};
struct Int32CapsuleApi {
  Int32ConverterFn convert;
  Int32BuilderFn build;
};

extern HandleCapsuleApi g_image_format_api;
extern Int32CapsuleApi g_text_rendering_hint_api;
extern Int32CapsuleApi g_smoothing_mode_api;
extern Int32CapsuleApi g_pixel_format_api;
extern Int32CapsuleApi g_emf_type_api;
extern HandleConverterFn g_printer_settings_convert;
extern HandleConverterFn g_print_page_event_args_convert;
extern RecordBuilderFn g_size_build;

// varnox.durnett: Object converter, Type and Enum builders; varnox.brivale:
// the CastResult constructor.
extern HandleConverterFn reflection_object_to_handle;
extern HandleBuilderFn build_reflection_type;
extern HandleBuilderFn build_reflection_enum;
extern CastResultBuilderFn build_cast_result;

// Raises ImportError "can't import capsule '%s'", chained when an error is pending.
void raise_capsule_import_error(const char* capsule_name);

// Start-up step 2: varnox.kelvash and varnox.durnett with their capsules.
int import_sibling_capsules();

// Start-up step 3: varnox.brivale and its cast-result constructor.
int import_cast_result_capsule();
