# The fuzzers of fuzz/ are Linux programs, built by clang beside the Windows
# build as a sub-build of their own, and run by CTest with the other tests.
option(VELMORA_FUZZ "Build the native fuzzers and run each as a test" ON)
if(NOT VELMORA_FUZZ)
  return()
endif()

set(VELMORA_FUZZ_SECONDS 10 CACHE STRING "How long each fuzzer runs as a test")

find_program(VELMORA_CLANGXX clang++)
if(NOT VELMORA_CLANGXX)
  message(FATAL_ERROR "The fuzzers need clang++ (scripts/setup.sh installs it), or configure with -DVELMORA_FUZZ=OFF")
endif()

include(ExternalProject)
set(VELMORA_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(native_fuzzers
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
  BINARY_DIR ${VELMORA_FUZZ_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${VELMORA_CLANGXX} -DVELMORA_FUZZ_SECONDS=${VELMORA_FUZZ_SECONDS}
  # The sub-build sees its sources change only when it runs.
  BUILD_ALWAYS TRUE
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD FALSE)

# CTest reads the sub-build's tests from its own list once it is built.
set(fuzz_tests ${CMAKE_BINARY_DIR}/fuzz_tests.cmake)
file(WRITE ${fuzz_tests} "
if(EXISTS \"${VELMORA_FUZZ_DIR}/CTestTestfile.cmake\")
  include(\"${VELMORA_FUZZ_DIR}/CTestTestfile.cmake\")
else()
  add_test(fuzz_NOT_BUILT \"${CMAKE_COMMAND}\" -E echo \"build first: the fuzzers are not built\")
  set_tests_properties(fuzz_NOT_BUILT PROPERTIES LABELS fuzz WILL_FAIL TRUE)
endif()
")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${fuzz_tests})
