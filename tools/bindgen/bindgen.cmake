# varnox_bindgen(<side> <output directory> <variable>): the generated sources
# of one side of the boundary ("module" or "refhost"), written by
# tools/bindgen from api/ at build time into <output directory>; <variable>
# receives their paths. A change of the description re-runs the configure
# step (the list of generated files may change) and the generator; unchanged
# outputs are not rewritten.
set(VARNOX_BINDGEN_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(varnox_bindgen side out_dir out_var)
  set(api_dir "${PROJECT_SOURCE_DIR}/api")
  file(GLOB api_files CONFIGURE_DEPENDS "${api_dir}/*.api" "${api_dir}/*.module")
  file(GLOB tool_files CONFIGURE_DEPENDS "${VARNOX_BINDGEN_DIR}/*.py")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${api_files} ${tool_files})
  # The list of description files, rewritten only when it changes: a file
  # taken away makes the outputs stale too, which its own date cannot do.
  set(file_list "${out_dir}.files")
  file(CONFIGURE OUTPUT "${file_list}" CONTENT "${api_files}")
  execute_process(
    COMMAND "${VARNOX_TOOL_PYTHON}" "${VARNOX_BINDGEN_DIR}/bindgen.py" --api "${api_dir}" --side ${side} --list
    OUTPUT_VARIABLE names OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    # one "bindgen: <file>:<line>: expected ..., found ..." line per problem
    message(FATAL_ERROR "${errors}")
  endif()
  set(outputs "")
  foreach(name IN LISTS names)
    list(APPEND outputs "${out_dir}/${name}")
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${VARNOX_TOOL_PYTHON}" "${VARNOX_BINDGEN_DIR}/bindgen.py" --api "${api_dir}" --side ${side} --out "${out_dir}"
    DEPENDS ${api_files} ${tool_files} "${file_list}"
    COMMENT "bindgen: the ${side} side of the API description"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()
