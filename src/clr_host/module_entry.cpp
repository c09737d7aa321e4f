// PyInit_tabrix: the start-up sequence of the module.
#include "module_entry.h"

#include "bridge_hosts.h"
#include "init_errors.h"
#include "interned_names.h"
#include "module_version.h"
#include "sibling_capsules.h"

namespace {

PyObject* get_pyinstaller_hook_dirs(PyObject*, PyObject*) {
  PyObject* module = PyState_FindModule(root_module_def());
  if (!module) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "varnox.tabrix is not initialized");
    return nullptr;
  }
  PyObject* file_name = PyModule_GetFilenameObject(module);
  if (!file_name) return nullptr;
  PyObject* os_path = PyImport_ImportModule("os.path");
  if (!os_path) {
    Py_DECREF(file_name);
    raise_import_error(
        "Unable to import the specified module %s. The module not found or errors occurred while initializing it.",
        "os.path");
    return nullptr;
  }
  PyObject* result = nullptr;
  PyObject* dir = PyObject_CallMethodObjArgs(os_path, g_names.dirname, file_name, nullptr);
  Py_DECREF(file_name);
  if (dir) {
    static const char* const kSubdirs[] = {nullptr, "tabrix", "kelvash", "durnett", "brivale", "tessorn"};
    result = PyList_New(0);
    for (const char* subdir : kSubdirs) {
      if (!result) break;
      PyObject* item = subdir ? PyObject_CallMethod(os_path, "join", "Oss", dir, subdir, "__pyinstaller")
                              : PyObject_CallMethod(os_path, "join", "Os", dir, "__pyinstaller");
      if (!item || PyList_Append(result, item) < 0) Py_CLEAR(result);
      Py_XDECREF(item);
    }
    Py_DECREF(dir);
  }
  Py_DECREF(os_path);
  return result;
}

PyMethodDef root_methods[] = {
    {"get_pyinstaller_hook_dirs", get_pyinstaller_hook_dirs, METH_NOARGS,
     "Function required by PyInstaller. Returns paths to module\n"
     "PyInstaller hooks. Not intended to be called explicitly.\n\n"},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef root_def = {PyModuleDef_HEAD_INIT, kRootModuleName, nullptr, -1, root_methods};
PyModuleDef bindrel_def = {PyModuleDef_HEAD_INIT, "varnox.tabrix._bindrel", nullptr, -1, nullptr};

// Adds `child` to `parent` under `name`; on failure raises -1002 and releases it.
int add_submodule(PyObject* parent, const char* name, PyObject* child) {
  if (PyModule_AddObject(parent, name, child) < 0) {
    const char* parent_name = PyModule_GetName(parent);
    const char* child_name = PyModule_GetName(child);
    raise_submodule_init_error(kInitAddSubmodule, parent_name ? parent_name : "?", child_name ? child_name : "?");
    Py_DECREF(child);
    return -1;
  }
  return 0;
}

// Adds a version value under `name`; on failure releases it and returns -1
// with the error pending.
int add_version(PyObject* module, const char* name, int32_t major, int32_t minor, const char* text) {
  PyObject* version = new_module_version(major, minor, 0, 0, text);
  if (!version || PyModule_AddObject(module, name, version) < 0) {
    Py_XDECREF(version);
    return -1;
  }
  return 0;
}

PyObject* load_failure(int code, PyObject* root = nullptr) {
  Py_XDECREF(root);
  raise_module_load_error(kRootModuleName, code);
  return nullptr;
}

}  // namespace

PyModuleDef* root_module_def() { return &root_def; }

PyObject* bindrel_module_init(PyObject* root) {
  PyObject* bindrel = PyModule_Create2(&bindrel_def, kModuleApiVersion);
  if (!bindrel) {
    raise_module_init_error(kInitCreateModule, "varnox.tabrix._bindrel");
    return nullptr;
  }
  if (add_submodule(root, "_bindrel", bindrel) < 0) return nullptr;
  PyObject* interop = interop_module_init();
  if (!interop || add_submodule(bindrel, "_interop", interop) < 0) return nullptr;
  PyObject* generic = generic_module_init();
  if (!generic || add_submodule(bindrel, "_generic", generic) < 0) return nullptr;
  return bindrel;
}

PyMODINIT_FUNC PyInit_tabrix() {
  // Interning has no code of its own: a failure (memory exhaustion) ends the
  // import with the MemoryError itself.
  if (intern_names() < 0) return nullptr;
  if (import_sibling_capsules() < 0) return load_failure(kInitKelvashDurnett);
  if (import_cast_result_capsule() < 0) return load_failure(kInitBrivale);
  if (start_interop_bridge("BdrInterop.Varnox.Tabrix", "varnox") < 0) return load_failure(kInitBridge);
  PyObject* root = root_module_init();
  if (!root) return load_failure(kInitRootModule);
  if (!bindrel_module_init(root)) return load_failure(kInitBindrel, root);
  if (ready_and_add_type(root, &ModuleVersionType, "_ModuleVersionType") < 0) {
    return load_failure(kInitAddVersionType, root);
  }
  if (add_version(root, "VERSION", 25, 6, "25.6.0.0") < 0) return load_failure(kInitAddVersion, root);
  if (add_version(root, "_BACKWARD_COMPATIBILITY_THRESHOLD", 22, 6, "22.6.0.0") < 0) {
    return load_failure(kInitAddThreshold, root);
  }
  return root;
}
