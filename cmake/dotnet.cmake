# Finds the .NET SDK and the newest installed Microsoft.NETCore.App runtime,
# and stages that runtime into the stage tree:
#   VARNOX_DOTNET            the dotnet command
#   VARNOX_RUNTIME_VERSION   <major>.<minor> of the runtime (names runtime/netcore<major>.<minor>)
#   VARNOX_RUNTIME_FRAMEWORK the runtime's folder (libcoreclr.so, the JIT, the framework assemblies)
#   VARNOX_TARGET_FRAMEWORK  the target framework moniker the managed code is built for
#   VARNOX_READY_TO_RUN      whether the managed code is compiled ahead of time, for VARNOX_DOTNET_RID
find_program(VARNOX_DOTNET dotnet)
if(NOT VARNOX_DOTNET)
  message(FATAL_ERROR "The .NET SDK is missing: install it (the 'dotnet' command) and configure again.")
endif()
execute_process(COMMAND "${VARNOX_DOTNET}" --list-runtimes
  OUTPUT_VARIABLE _runtimes RESULT_VARIABLE _rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "'dotnet --list-runtimes' failed")
endif()
set(_best "")
string(REPLACE "\n" ";" _runtimes "${_runtimes}")
foreach(_line IN LISTS _runtimes)
  if(_line MATCHES "^Microsoft\\.NETCore\\.App ([0-9]+)\\.([0-9]+)\\.([0-9]+) \\[(.*)\\]$")
    set(_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
    if(_best STREQUAL "" OR _version VERSION_GREATER _best)
      set(_best "${_version}")
      set(VARNOX_RUNTIME_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
      set(VARNOX_RUNTIME_FRAMEWORK "${CMAKE_MATCH_4}/${_version}")
    endif()
  endif()
endforeach()
if(_best STREQUAL "" OR NOT EXISTS "${VARNOX_RUNTIME_FRAMEWORK}/libcoreclr.so")
  message(FATAL_ERROR "No Microsoft.NETCore.App runtime with libcoreclr.so found by 'dotnet --list-runtimes'.")
endif()
set(VARNOX_TARGET_FRAMEWORK "net${VARNOX_RUNTIME_VERSION}")
# A runtime installed or removed changes this folder: the build configures
# again (scripts/build.sh configures a configured tree only when asked to).
get_filename_component(_runtimes_dir "${VARNOX_RUNTIME_FRAMEWORK}" DIRECTORY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_runtimes_dir}")
message(STATUS ".NET runtime: ${_best} (${VARNOX_RUNTIME_FRAMEWORK})")

# ReadyToRun: the managed code is compiled ahead of time for this machine's
# runtime identifier (VARNOX_DOTNET_RID) by the SDK's Crossgen2 package, which
# the SDK's restore brings from NuGet with the runtime pack of the same
# version, so that a fresh process runs native code from its first call
# instead of compiling each method just in time.
option(VARNOX_READY_TO_RUN "Compile the managed assemblies ahead of time (ReadyToRun)" ON)
set(VARNOX_DOTNET_RID "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(VARNOX_DOTNET_RID "linux-x64")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(VARNOX_DOTNET_RID "linux-arm64")
endif()
if(VARNOX_READY_TO_RUN AND VARNOX_DOTNET_RID STREQUAL "")
  message(STATUS "ReadyToRun: no runtime identifier for ${CMAKE_SYSTEM_PROCESSOR}; the managed code is jitted")
  set(VARNOX_READY_TO_RUN OFF)
endif()

# The runtime directory of the stage tree: a link to every file of the
# framework (so the runtime finds its JIT and its assemblies beside itself)
# and coreclr.dll, the file name the start-up loads, linking libcoreclr.so.
# The wrapper library is staged into the same directory by the build. Links
# already right are left as they are, and a changed one is replaced in one
# rename (cmake/stage.cmake), so that a stage tree in use keeps working; the
# runtime directories of another runtime and links the framework no longer
# has are removed.
function(varnox_stage_runtime runtime_dir)
  file(GLOB _dirs LIST_DIRECTORIES true "${VARNOX_STAGE}/runtime/*")
  foreach(_dir IN LISTS _dirs)
    if(NOT _dir STREQUAL runtime_dir)
      file(REMOVE_RECURSE "${_dir}")
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${runtime_dir}")
  file(GLOB _files LIST_DIRECTORIES false "${VARNOX_RUNTIME_FRAMEWORK}/*")
  set(_names coreclr.dll)
  foreach(_file IN LISTS _files)
    get_filename_component(_name "${_file}" NAME)
    list(APPEND _names "${_name}")
    varnox_stage_link("${_file}" "${runtime_dir}/${_name}")
  endforeach()
  varnox_stage_link("${VARNOX_RUNTIME_FRAMEWORK}/libcoreclr.so" "${runtime_dir}/coreclr.dll")
  file(GLOB _present LIST_DIRECTORIES true "${runtime_dir}/*")
  foreach(_entry IN LISTS _present)
    get_filename_component(_name "${_entry}" NAME)
    if(IS_SYMLINK "${_entry}" AND NOT _name IN_LIST _names)
      file(REMOVE "${_entry}")
    endif()
  endforeach()
endfunction()
