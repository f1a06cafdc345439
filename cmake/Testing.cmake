# add_project_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [PROPERTIES ...])
# One GoogleTest executable whose cases ctest discovers one by one. LABELS picks the
# suites scripts/test runs: unit (no display), gl (needs a GL context), net (loopback),
# web (a browser or web view), e2e (whole programs). PROPERTIES adds ctest properties to
# every case (RUN_SERIAL for tests that must have the machine or the display alone).
include(GoogleTest)
find_package(GTest REQUIRED)

function(add_project_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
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
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300
               ENVIRONMENT "LSAN_OPTIONS=${leak_options}"
               ${T_PROPERTIES})
endfunction()
