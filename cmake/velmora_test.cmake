include(GoogleTest)

# Google Test's main, waiting at the end for threads still being set up (see the file).
add_library(velmora_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
target_link_libraries(velmora_test_main PUBLIC GTest::gtest)

# velmora_add_test(NAME SOURCES ... LIBS ... [RESOURCE_LOCK lock] [RUN_SERIAL]
#                  [LOCKED_TESTS gtest-filter lock] [PROPERTIES name value ...])
# A GoogleTest executable run under Wine. Tests are listed when CTest runs, so
# a build needs no Wine. RESOURCE_LOCK keeps its tests from running alongside
# other tests that take the same lock (state the whole Wine session shares);
# LOCKED_TESTS does so for the few of its tests that the filter names, in an
# executable without a lock of its own; RUN_SERIAL runs them alone, for tests
# that read the screen itself. PROPERTIES adds CTest properties to every test
# (and may override the timeout).
function(velmora_add_test name)
  cmake_parse_arguments(ARG "RUN_SERIAL" "RESOURCE_LOCK" "SOURCES;LIBS;PROPERTIES;LOCKED_TESTS"
                        ${ARGN})
  set(lock_property)
  if(ARG_RESOURCE_LOCK)
    set(lock_property RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  if(ARG_RUN_SERIAL)
    list(APPEND lock_property RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock velmora_test_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(discovery WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests DISCOVERY_MODE PRE_TEST
                DISCOVERY_TIMEOUT 60)
  set(properties TIMEOUT 120 ${lock_property} ${ARG_PROPERTIES})
  if(NOT ARG_LOCKED_TESTS)
    gtest_discover_tests(${name} ${discovery} PROPERTIES ${properties})
    return()
  endif()
  if(ARG_RESOURCE_LOCK)
    message(FATAL_ERROR "${name}: LOCKED_TESTS would replace its RESOURCE_LOCK")
  endif()
  list(GET ARG_LOCKED_TESTS 0 locked)
  list(GET ARG_LOCKED_TESTS 1 lock)
  gtest_discover_tests(${name} ${discovery} TEST_FILTER ${locked}
                       PROPERTIES ${properties} RESOURCE_LOCK ${lock})
  gtest_discover_tests(${name} ${discovery} TEST_FILTER -${locked} PROPERTIES ${properties})
endfunction()
