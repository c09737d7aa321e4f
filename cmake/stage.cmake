# Puts files into the stage tree, which may be in use while it is rebuilt (a
# shell that sourced scripts/env.sh, a test run): each file is written beside
# its place under a temporary name and renamed over it, so that a process
# opening it finds the old file or the new one, never none or half of one;
# a file whose content is already in place is not touched. Included by the
# project (the functions below, at configure time) and run as a script by
# the build:
#   cmake -DSOURCE=<file> -DDESTINATION=<file> -P stage.cmake
#       the file; DESTINATION gets a new date when its content was in place
#       already, which tells the build that the step is done
#   cmake -DSOURCE=<dir> -DDESTINATION=<dir> -DMARK=<file of DESTINATION> -P stage.cmake
#       every file of the folder; files of DESTINATION that SOURCE no longer
#       has are removed; MARK gets a new date when its content was in place
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.18)
endif()

# <destination> gets the content of <source>; <changed> (a variable) is set to
# whether it was written.
function(varnox_stage_copy source destination changed)
  set(${changed} FALSE PARENT_SCOPE)
  if(EXISTS "${destination}" AND NOT IS_SYMLINK "${destination}")
    file(SIZE "${source}" _new_size)
    file(SIZE "${destination}" _old_size)
    if(_new_size EQUAL _old_size)
      file(SHA256 "${source}" _new)
      file(SHA256 "${destination}" _old)
      if(_new STREQUAL _old)
        return()
      endif()
    endif()
  endif()
  get_filename_component(_dir "${destination}" DIRECTORY)
  get_filename_component(_name "${destination}" NAME)
  file(MAKE_DIRECTORY "${_dir}")
  # configure_file writes into the folder it is given: the whole file first,
  # under a name of its own in the same folder, then one rename puts it in place.
  configure_file("${source}" "${_dir}/.${_name}.staging" COPYONLY)
  file(RENAME "${_dir}/.${_name}.staging" "${destination}")
  set(${changed} TRUE PARENT_SCOPE)
endfunction()

# <link> points at <target>, replaced in one rename when it pointed elsewhere.
function(varnox_stage_link target link)
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" _current)
    if(_current STREQUAL target)
      return()
    endif()
  endif()
  get_filename_component(_dir "${link}" DIRECTORY)
  get_filename_component(_name "${link}" NAME)
  file(REMOVE "${_dir}/.${_name}.staging")
  file(CREATE_LINK "${target}" "${_dir}/.${_name}.staging" SYMBOLIC)
  file(RENAME "${_dir}/.${_name}.staging" "${link}")
endfunction()

# Every file of <source_dir> (and of its folders) into <destination_dir>; the
# files <destination_dir> holds beyond them are removed. <changed>: whether
# anything was written or removed.
function(varnox_stage_folder source_dir destination_dir changed)
  set(_any FALSE)
  file(GLOB_RECURSE _files RELATIVE "${source_dir}" "${source_dir}/*")
  foreach(_name IN LISTS _files)
    varnox_stage_copy("${source_dir}/${_name}" "${destination_dir}/${_name}" _written)
    if(_written)
      set(_any TRUE)
    endif()
  endforeach()
  file(GLOB_RECURSE _present RELATIVE "${destination_dir}" "${destination_dir}/*")
  foreach(_name IN LISTS _present)
    if(NOT _name IN_LIST _files)
      file(REMOVE "${destination_dir}/${_name}")
      set(_any TRUE)
    endif()
  endforeach()
  set(${changed} ${_any} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT DEFINED SOURCE OR NOT DEFINED DESTINATION)
    message(FATAL_ERROR "stage.cmake: -DSOURCE=... and -DDESTINATION=... are needed")
  endif()
  if(IS_DIRECTORY "${SOURCE}")
    varnox_stage_folder("${SOURCE}" "${DESTINATION}" _written)
    set(_mark "${MARK}")
  else()
    varnox_stage_copy("${SOURCE}" "${DESTINATION}" _written)
    set(_mark "${DESTINATION}")
  endif()
  if(NOT _written AND _mark)
    file(TOUCH_NOCREATE "${_mark}")
  endif()
  return()
endif()

set(VARNOX_STAGE_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# The stage target: everything a run from the stage tree needs, and nothing
# else (not the C++ unit tests, not the benchmark modules).
add_custom_target(stage ALL)

# varnox_stage_target(<target> <destination file>): the target is built in
# the build tree and put into the stage tree as <destination file> by the
# stage target.
function(varnox_stage_target target destination)
  get_filename_component(_name "${destination}" NAME)
  add_custom_command(
    OUTPUT "${destination}"
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=$<TARGET_FILE:${target}>" "-DDESTINATION=${destination}"
            -P "${VARNOX_STAGE_SCRIPT}"
    DEPENDS ${target} "${VARNOX_STAGE_SCRIPT}"
    COMMENT "stage: ${_name}"
    VERBATIM)
  add_custom_target(${target}_staged DEPENDS "${destination}")
  add_dependencies(stage ${target}_staged)
endfunction()
