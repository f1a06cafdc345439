# Fuzz targets: one per reader of outside input (files, packets, documents, commands).
#
# add_fuzz_target(<name> SOURCES <files> [LIBS <libs>])
#   The sources define LLVMFuzzerTestOneInput. With ZEF_FUZZ (the `fuzz` preset, clang)
#   this builds the libFuzzer binary fuzz_<name> into <build>/fuzz/, which scripts/fuzz
#   runs. In every other build the same sources link one shared replay main, and the
#   ctest test fuzz_replay.<name> (label unit) feeds it every file of
#   tests/fuzz/corpus/<name>/ and tests/fuzz/regressions/<name>/ once, so CI replays the
#   seeds and every input that ever found a fault in seconds.

option(ZEF_FUZZ "Build the fuzz targets as libFuzzer binaries (clang only)" OFF)

set(ZEF_FUZZ_ROOT ${PROJECT_SOURCE_DIR}/tests/fuzz)

if(ZEF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZEF_FUZZ needs clang (libFuzzer); use the fuzz preset")
  endif()
  # Every library the targets link is instrumented for coverage without libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  add_executable(${target} ${F_SOURCES})
  target_link_libraries(${target} PRIVATE ${F_LIBS} fuzz_support)
  project_target(${target})
  if(ZEF_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    return()
  endif()
  target_link_libraries(${target} PRIVATE fuzz_replay_main)
  add_test(NAME fuzz_replay.${name}
           COMMAND ${target} ${ZEF_FUZZ_ROOT}/corpus/${name} ${ZEF_FUZZ_ROOT}/regressions/${name})
  set_tests_properties(fuzz_replay.${name} PROPERTIES
    LABELS unit TIMEOUT 300
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endfunction()

# What every target shares: helpers for readers that insist on a file, and the replay main.
add_library(fuzz_support INTERFACE)
target_include_directories(fuzz_support INTERFACE ${ZEF_FUZZ_ROOT}/support)
if(NOT ZEF_FUZZ)
  add_library(fuzz_replay_main STATIC ${ZEF_FUZZ_ROOT}/support/FuzzReplayMain.cpp)
  project_target(fuzz_replay_main)
endif()
