# Build-wide options: warnings, sanitizers and the compiler cache.

option(ZEF_WERROR "Treat compiler warnings as errors" OFF)
option(ZEF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# A unity build compiles a target's sources in batches, one compiler run per batch, so the
# headers they share are parsed once per batch instead of once per file: the CI build's
# compile time falls to a fraction. The ci preset turns it on (docs/testing.md). A batch can
# bind a name silently to another file's declaration (one that hides a name a using-directive
# brings in, or a better overload) with no compile error. The libraries the programs are
# made of are therefore grouped with care: when the tree is configured, scripts/unity-binding
# reads their sources and groups each library's files so that no file (or a header it
# includes) names an identifier another file of its group declares at namespace scope or
# brings in by a using-directive; a file it cannot judge compiles alone. The executables
# (tests, benchmarks, tools) are cut into fixed batches of ZEF_UNITY_BATCH_SIZE: their test
# files share helper names so widely that the same care would cost most of their batching,
# and a rebinding there changes a test, not the programs. Files that cannot share a fixed batch
# opt out through compile_alone(); scripts/unity-check finds them. The test
# scripts.UnityBatchesOfThisBuildBindEveryNameAsAlone checks the libraries' batches against
# the sources as they are now.
option(ZEF_UNITY_BUILD "Compile each target's sources in unity batches" OFF)
set(ZEF_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch (at most, in a library)")
if(ZEF_UNITY_BUILD)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL choose_unity_groups)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(ZEF_WERROR)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()

if(ZEF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# project_target(<name>): the settings every first-party target shares.
function(project_target name)
  target_link_libraries(${name} PRIVATE project_warnings)
  get_target_property(type ${name} TYPE)
  if(ZEF_UNITY_BUILD AND type STREQUAL "EXECUTABLE")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZEF_UNITY_BATCH_SIZE})
  elseif(ZEF_UNITY_BUILD AND type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    set_property(GLOBAL APPEND PROPERTY ZEF_UNITY_TARGETS ${name})
  endif()
endfunction()

# choose_unity_groups(): run once the whole tree is read; gives every unity library's C++
# sources their UNITY_GROUP (scripts/unity-binding group). A source not grouped compiles alone.
function(choose_unity_groups)
  get_property(targets GLOBAL PROPERTY ZEF_UNITY_TARGETS)
  set(list_file ${CMAKE_BINARY_DIR}/unity-sources.txt)
  set(groups_file ${CMAKE_BINARY_DIR}/unity-groups.cmake)
  set(entries "")
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      # A source the build makes is not there to read yet: it compiles alone.
      get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(generated ${source} TARGET_DIRECTORY ${target} GENERATED)
      if(alone OR generated)
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      # A source the build writes (a table compiled from data) is not there in a fresh tree
      # when this runs: it compiles alone.
      if(NOT EXISTS "${source}")
        continue()
      endif()
      string(APPEND entries "${target}\t${source}\n")
    endforeach()
  endforeach()
  file(WRITE ${list_file} "${entries}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ZEF_UNITY_BATCH_SIZE=${ZEF_UNITY_BATCH_SIZE}
            ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/unity-binding group ${groups_file} ${list_file}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/unity-binding could not group the unity sources")
  endif()
  include(${groups_file})
endfunction()

# compile_alone(<target> <source>...): the sources are compiled each on its own, out of the
# target's unity batches, because a file-local name of theirs (in an anonymous namespace or
# static) clashes with one of another source of the target. scripts/unity-check lists them.
function(compile_alone target)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# add_folders_with_cmakelists(): adds every direct subfolder of the current source folder
# that holds a CMakeLists.txt, so a new tool or benchmark needs no edit of its parent.
function(add_folders_with_cmakelists)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS children)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
