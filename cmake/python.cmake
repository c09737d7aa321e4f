# Finds the headers and the extension suffix of the chosen interpreter and
# offers varnox_add_python_module(<target> <module name> <sources...>).
execute_process(
  COMMAND "${VARNOX_PYTHON}" -c "import sysconfig; print(sysconfig.get_paths()['include']); print(sysconfig.get_config_var('EXT_SUFFIX')); print(sysconfig.get_config_var('LIBDIR')); print(sysconfig.get_python_version())"
  OUTPUT_VARIABLE _py_info OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _py_rc)
if(NOT _py_rc EQUAL 0)
  message(FATAL_ERROR "cannot query ${VARNOX_PYTHON}")
endif()
string(REPLACE "\n" ";" _py_info "${_py_info}")
list(GET _py_info 0 VARNOX_PYTHON_INCLUDE)
list(GET _py_info 1 VARNOX_PYTHON_EXT_SUFFIX)
# where the interpreter's shared library is, for the programs that embed it
list(GET _py_info 2 VARNOX_PYTHON_LIBDIR)
list(GET _py_info 3 VARNOX_PYTHON_VERSION)
message(STATUS "Python: ${VARNOX_PYTHON} (${VARNOX_PYTHON_INCLUDE}, ${VARNOX_PYTHON_EXT_SUFFIX})")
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
