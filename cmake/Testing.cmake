# add_project_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [PROPERTIES ...]
#                  [CASES_PER_TEST <n>] [PRIVATE_DISPLAY])
# One GoogleTest executable. LABELS picks the suites scripts/test runs: unit (no display),
# gl (needs a GL context), net (loopback), web (a browser or web view), e2e (whole
# programs). PROPERTIES adds ctest properties to every test of it (TIMEOUT is per case).
# CASES_PER_TEST <n> runs up to n cases of a suite in one process (ZEF_CASES_PER_TEST by
# default); CASES_PER_TEST 1 gives each case a process of its own, named Suite.Case, for
# an executable whose cases cannot share one. PRIVATE_DISPLAY runs each process on an X
# display of its own (scripts/with-display), for tests that read their window off the
# screen: nothing another test opens can land on top of it.
#
# Starting a sanitized process for each case cost more than most cases themselves, so
# ctest runs the cases of one gtest suite in one process, a few at a time (see
# add_gtest_suites), and the output still names every case.
include(GoogleTest)
find_package(GTest REQUIRED)

# A whole program in a real window (a client drawing through llvmpipe keeps about one core
# busy) takes a "windows" slot of the resource file scripts/test writes, which runs these
# tests after the others, as many at once as it has slots (one on 2 cores, two on 8).
set(ZEF_WINDOW_TEST_PROPERTIES RESOURCE_GROUPS windows:1)

function(add_project_test name)
  cmake_parse_arguments(T "PRIVATE_DISPLAY" "CASES_PER_TEST" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  project_target(${name})
  set(leak_options "suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  # Suites that draw through Mesa's software rasteriser keep its pool of threads to the end.
  # Stopping them at exit, the leak checker's tracer now and then crashes under load
  # ("Tracer caught signal 11"), failing a test that passed; those suites leave the leak
  # check to the unit suites.
  if("gl" IN_LIST T_LABELS OR "e2e" IN_LIST T_LABELS)
    string(APPEND leak_options ":detect_leaks=0")
  endif()
  if(NOT T_CASES_PER_TEST)
    set(T_CASES_PER_TEST ${ZEF_CASES_PER_TEST})
  endif()
  set(launcher "")
  if(T_PRIVATE_DISPLAY)
    set(launcher env -u DISPLAY ${PROJECT_SOURCE_DIR}/scripts/with-display)
  endif()
  add_gtest_suites(${name} CASES_PER_TEST ${T_CASES_PER_TEST} LAUNCHER ${launcher}
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300
               ENVIRONMENT "LSAN_OPTIONS=${leak_options}"
               ${T_PROPERTIES})
endfunction()

# add_gtest_suites(<target> CASES_PER_TEST <n> [LAUNCHER <command>...]
#                  [PROPERTIES <name> <value> ...])
# Registers the GoogleTest cases of <target> with ctest, found after each build by
# --gtest_list_tests: one ctest test per gtest suite, named "<Suite>.*", or per group of at
# most <n> cases of a bigger suite, named "<Suite>.*:<k>/<n>", so that a long
# suite still spreads over the cores. TIMEOUT in PROPERTIES is per case.
# Every suite of every executable was run whole in one process before this became the
# default; a case that passes alone but fails after another case of its process has left
# a static behind, which its suite's set-up or tear-down resets.
# -DZEF_CASES_PER_TEST=1 registers every case on its own, as a measure to compare with.
set(ZEF_CASES_PER_TEST 12 CACHE STRING "Cases of a gtest suite run in one process by default")
set(ZEF_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake)

function(add_gtest_suites target)
  cmake_parse_arguments(S "" "CASES_PER_TEST" "LAUNCHER;PROPERTIES" ${ARGN})
  set(case_timeout 1500)
  set(properties "")
  set(key "")
  foreach(item IN LISTS S_PROPERTIES)
    if(key STREQUAL "")
      set(key "${item}")
      continue()
    endif()
    if(key STREQUAL "TIMEOUT")
      set(case_timeout "${item}")
    else()
      string(APPEND properties " ${key} [==[${item}]==]")
    endif()
    set(key "")
  endforeach()

  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(list_file "${base}_cases.txt")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "EXE=$<TARGET_FILE:${target}>" -D "OUT=${list_file}"
            -P ${ZEF_TEST_SUITES_SCRIPT}
    BYPRODUCTS ${list_file}
    VERBATIM)
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS \"${list_file}\")
  include(\"${ZEF_TEST_SUITES_SCRIPT}\")
  add_suites_from_list(\"${S_LAUNCHER};$<TARGET_FILE:${target}>\" \"${list_file}\" ${S_CASES_PER_TEST} ${case_timeout}
    ${properties})
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
