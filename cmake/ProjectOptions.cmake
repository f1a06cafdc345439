# Build-wide options: warnings, sanitizers and the compiler cache.

option(ZEF_WERROR "Treat compiler warnings as errors" OFF)
option(ZEF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# A unity build compiles a target's sources in batches, one compiler run per batch, so the
# headers they share are parsed once per batch instead of once per file: the CI build's
# compile time falls to a fraction. Files that cannot share a batch (their file-local names
# clash with another file's) opt out through compile_alone(); scripts/unity-check finds them.
# The ci preset turns it on (docs/testing.md) for executables only: the tests, benchmarks and
# tools. A batch can also bind a name silently to another file's file-local declaration (one
# that hides a name a using-directive brings in, or an overload), which a test of the batch
# shows only by failing; the libraries the programs are made of are compiled file by file.
option(ZEF_UNITY_BUILD "Compile each target's sources in unity batches" OFF)
set(ZEF_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch (0: the whole target in one)")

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
  endif()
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
