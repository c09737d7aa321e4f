# Finds the interpreter the tree is built for (VARNOX_PYTHON) with CMake's
# FindPython3, which knows every version's headers and libraries, and a
# virtual environment's interpreter as well as a base one, and offers
# varnox_add_python_module(<target> <module name> <sources...>):
#   VARNOX_PYTHON_INCLUDE     the interpreter's headers
#   VARNOX_PYTHON_EXT_SUFFIX  the file name ending of its extension modules
#   VARNOX_PYTHON_LIBDIR      where its shared library is, for the programs that embed it
#   VARNOX_PYTHON_VERSION     <major>.<minor>
#   Python3::Python           the library the C++ unit tests embed the interpreter through
# The build's own tools (the generator) run under VARNOX_TOOL_PYTHON instead,
# whatever the interpreter built for.
set(VARNOX_TOOL_PYTHON "/usr/bin/python3" CACHE FILEPATH "Python the build runs its own tools with")

set(Python3_EXECUTABLE "${VARNOX_PYTHON}")
find_package(Python3 COMPONENTS Interpreter Development.Module Development.Embed)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "VARNOX_PYTHON: '${VARNOX_PYTHON}' is no Python interpreter that runs here.")
endif()
if(NOT Python3_Development.Module_FOUND)
  message(FATAL_ERROR "VARNOX_PYTHON: the headers of Python ${Python3_VERSION} ('${VARNOX_PYTHON}') are missing (Python.h under its include folder); the extension modules are built against them.")
endif()
if(NOT Python3_Development.Embed_FOUND)
  message(FATAL_ERROR "VARNOX_PYTHON: Python ${Python3_VERSION} ('${VARNOX_PYTHON}') has no library to embed it through (libpython${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}, a build with --enable-shared or its static library); the C++ unit tests embed the interpreter.")
endif()
set(VARNOX_PYTHON_INCLUDE "${Python3_INCLUDE_DIRS}")
set(VARNOX_PYTHON_EXT_SUFFIX ".${Python3_SOABI}${CMAKE_SHARED_MODULE_SUFFIX}")
set(VARNOX_PYTHON_LIBDIR "${Python3_RUNTIME_LIBRARY_DIRS}")
set(VARNOX_PYTHON_VERSION "${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}")
message(STATUS "Python: ${VARNOX_PYTHON} (${VARNOX_PYTHON_VERSION}: ${VARNOX_PYTHON_INCLUDE}, ${VARNOX_PYTHON_EXT_SUFFIX})")
# 3.6 declares the name and doc of PyGetSetDef and PyMemberDef as char* (3.7
# made them const char*): the string literals of the tables are taken as the
# read-only text CPython treats them as.
if(VARNOX_PYTHON_VERSION VERSION_LESS 3.7)
  add_compile_options(-Wno-write-strings)
endif()

# The module is linked in the build tree and staged into the varnox package.
function(varnox_add_python_module target module_name)
  add_library(${target} MODULE ${ARGN})
  target_include_directories(${target} SYSTEM PRIVATE "${VARNOX_PYTHON_INCLUDE}")
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${module_name}" SUFFIX "${VARNOX_PYTHON_EXT_SUFFIX}"
    LIBRARY_OUTPUT_DIRECTORY "${VARNOX_NATIVE_OUTPUT}")
  varnox_stage_target(${target} "${VARNOX_STAGE_PY}/${module_name}${VARNOX_PYTHON_EXT_SUFFIX}")
endfunction()
