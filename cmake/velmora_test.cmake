include(GoogleTest)

# Google Test's main, waiting at the end for threads still being set up (see the file).
add_library(velmora_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
target_link_libraries(velmora_test_main PUBLIC GTest::gtest)
target_include_directories(velmora_test_main PRIVATE ${CMAKE_SOURCE_DIR})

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

# velmora_add_dpi_runs(TARGET TESTS suite.name ... [LABELS label ...] [PROPERTIES name value ...])
# Runs the named GoogleTest tests of TARGET again, each in a process of its own, as on the screens
# most players have above 100 %: 150 % (144 DPI) on 1920 x 1080, the commonest laptop screen, and
# 200 % (192 DPI) on 3840 x 2160, a 4K monitor. Each DPI has a Wine prefix of its own, and each
# run an Xvfb of its own (scripts/run-at-dpi.sh); the tests check with TestRunDpi() that they
# got that DPI. Runs at one DPI share its prefix, so they take turns.
function(velmora_add_dpi_runs target)
  cmake_parse_arguments(ARG "" "" "TESTS;LABELS;PROPERTIES" ${ARGN})
  foreach(run "144;1920x1080x24" "192;3840x2160x24")
    list(GET run 0 dpi)
    list(GET run 1 screen)
    foreach(test IN LISTS ARG_TESTS)
      set(name ${target}_at_${dpi}_dpi.${test})
      add_test(NAME ${name}
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-at-dpi.sh ${dpi} ${screen}
                ${CMAKE_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:${target}> --gtest_filter=${test}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      set_tests_properties(${name} PROPERTIES
        TIMEOUT 300 RESOURCE_LOCK wine_dpi_${dpi} LABELS "dpi;${ARG_LABELS}"
        ENVIRONMENT VELMORA_BUILD_DIR=${CMAKE_BINARY_DIR} ${ARG_PROPERTIES})
    endforeach()
  endforeach()
endfunction()
