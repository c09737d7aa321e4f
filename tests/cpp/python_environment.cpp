// Starts one embedded interpreter for the interop unit tests, with the stage
// tree's package directory on its path, and ends it after the last test.
#include <Python.h>
#include <gtest/gtest.h>

#include "interned_names.h"

namespace {

class PythonEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Py_Initialize();
    PyObject* path = PySys_GetObject("path");  // borrowed
    PyObject* dir = PyUnicode_FromString(VARNOX_STAGE_PY_DIR);
    ASSERT_TRUE(path && dir && PyList_Insert(path, 0, dir) == 0);
    Py_DECREF(dir);
    ASSERT_EQ(intern_names(), 0);
  }
  void TearDown() override { Py_FinalizeEx(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new PythonEnvironment);
  return RUN_ALL_TESTS();
}
