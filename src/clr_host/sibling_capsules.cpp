#include "sibling_capsules.h"

#include "init_errors.h"
#include "module_version.h"

ColorCapsuleApi g_color_api;
HandleCapsuleApi g_image_format_api;
Int32CapsuleApi g_text_rendering_hint_api;
Int32CapsuleApi g_smoothing_mode_api;
Int32CapsuleApi g_pixel_format_api;
Int32CapsuleApi g_emf_type_api;
HandleConverterFn g_printer_settings_convert;
HandleConverterFn g_print_page_event_args_convert;
RecordBuilderFn g_size_build;
HandleConverterFn reflection_object_to_handle;
HandleBuilderFn build_reflection_type;
HandleBuilderFn build_reflection_enum;
CastResultBuilderFn build_cast_result;

namespace {

constexpr const char* kImporter = "varnox.tabrix";
constexpr ModuleVersionParts kRequiredSiblingVersion = {24, 5, 3, 0};

// Where a slot of a capsule's function array is copied to.
struct SlotCopy {
  int slot;
  void** target;
};

struct CapsuleEntry {
  const char* name;
  SlotCopy copies[2];
};

template <typename Fn>
void** as_slot(Fn* fn) {
  return reinterpret_cast<void**>(fn);
}

const CapsuleEntry kKelvashCapsules[] = {
    {"varnox.kelvash._C_APITV1_Color", {{0, as_slot(&g_color_api.convert)}, {1, as_slot(&g_color_api.build)}}},
    {"varnox.kelvash.imaging._C_APIT_ImageFormat",
     {{0, as_slot(&g_image_format_api.convert)}, {1, as_slot(&g_image_format_api.build)}}},
    {"varnox.kelvash.text._C_APIT_TextRenderingHint",
     {{0, as_slot(&g_text_rendering_hint_api.convert)}, {1, as_slot(&g_text_rendering_hint_api.build)}}},
    {"varnox.kelvash.drawing2d._C_APIT_SmoothingMode",
     {{0, as_slot(&g_smoothing_mode_api.convert)}, {1, as_slot(&g_smoothing_mode_api.build)}}},
    {"varnox.kelvash.imaging._C_APIT_PixelFormat",
     {{0, as_slot(&g_pixel_format_api.convert)}, {1, as_slot(&g_pixel_format_api.build)}}},
    {"varnox.kelvash.imaging._C_APIT_EmfType",
     {{0, as_slot(&g_emf_type_api.convert)}, {1, as_slot(&g_emf_type_api.build)}}},
    {"varnox.kelvash.printing._C_APIT_PrinterSettings", {{0, as_slot(&g_printer_settings_convert)}, {-1, nullptr}}},
    {"varnox.kelvash.printing._C_APIT_PrintPageEventArgs",
     {{0, as_slot(&g_print_page_event_args_convert)}, {-1, nullptr}}},
    {"varnox.kelvash._C_APITV1_Size", {{1, as_slot(&g_size_build)}, {-1, nullptr}}},
};

const CapsuleEntry kDurnettCapsules[] = {
    {"varnox.durnett._C_APIT_Object", {{2, as_slot(&reflection_object_to_handle)}, {-1, nullptr}}},
    {"varnox.durnett._C_APIT_Type", {{1, as_slot(&build_reflection_type)}, {-1, nullptr}}},
    {"varnox.durnett._C_APIT_Enum", {{1, as_slot(&build_reflection_enum)}, {-1, nullptr}}},
};

// Imports the capsules in order and copies their slots; -1 at the first one
// that cannot be imported.
template <std::size_t N>
int take_capsules(const CapsuleEntry (&entries)[N]) {
  for (const CapsuleEntry& entry : entries) {
    auto* functions = static_cast<void**>(PyCapsule_Import(entry.name, 0));
    if (!functions) {
      raise_capsule_import_error(entry.name);
      return -1;
    }
    for (const SlotCopy& copy : entry.copies) {
      if (copy.target) *copy.target = functions[copy.slot];
    }
  }
  return 0;
}

int import_sibling_with_capsules(const char* module_name, int (*take)()) {
  PyObject* module = import_checked_dependency(kImporter, module_name, kRequiredSiblingVersion);
  if (!module) return -1;
  const int result = take();
  Py_DECREF(module);
  return result;
}

}  // namespace

void raise_capsule_import_error(const char* capsule_name) {
  raise_import_error("can't import capsule '%s'", capsule_name);
}

int import_sibling_capsules() {
  if (import_sibling_with_capsules("varnox.kelvash", [] { return take_capsules(kKelvashCapsules); }) < 0) return -1;
  return import_sibling_with_capsules("varnox.durnett", [] { return take_capsules(kDurnettCapsules); });
}

int import_cast_result_capsule() {
  PyObject* module = import_checked_dependency(kImporter, "varnox.brivale", kRequiredSiblingVersion);
  if (!module) return -1;
  static const char kName[] = "varnox.brivale._C_APIF";
  auto* functions = static_cast<void**>(PyCapsule_Import(kName, 0));
  Py_DECREF(module);
  if (!functions) {
    raise_capsule_import_error(kName);
    return -1;
  }
  build_cast_result = reinterpret_cast<CastResultBuilderFn>(functions[0]);
  return 0;
}
