# Libraries the build takes from Debian's packages, built or wrapped for mingw.

# XmlLite ships with Windows, but mingw has no import library for it.
set(XMLLITE_IMPORT ${CMAKE_BINARY_DIR}/third_party/libxmllite.a)
add_custom_command(
  OUTPUT ${XMLLITE_IMPORT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/third_party
  COMMAND ${CMAKE_DLLTOOL} -k -d ${CMAKE_CURRENT_LIST_DIR}/xmllite.def -l ${XMLLITE_IMPORT}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/xmllite.def
  COMMENT "Making the XmlLite import library")
add_custom_target(xmllite_import DEPENDS ${XMLLITE_IMPORT})
add_library(xmllite INTERFACE)
add_dependencies(xmllite xmllite_import)
target_link_libraries(xmllite INTERFACE ${XMLLITE_IMPORT})

# nlohmann/json: its own include folder, so that /usr/include never comes
# before mingw's headers.
set(NLOHMANN_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${NLOHMANN_INCLUDE})
file(COPY /usr/include/nlohmann DESTINATION ${NLOHMANN_INCLUDE})
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${NLOHMANN_INCLUDE})

# GoogleTest from Debian's sources, built with the cross compiler.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# libjpeg-turbo from Debian's source package (scripts/setup.sh unpacks it into
# .deps/), cross-built once per build folder: the static libjpeg with its
# x86 SIMD, nothing but the library itself.
set(VELMORA_DEPS_DIR ${CMAKE_SOURCE_DIR}/.deps CACHE PATH "Where scripts/setup.sh unpacks library sources")
set(LIBJPEG_TURBO_SOURCE ${VELMORA_DEPS_DIR}/libjpeg-turbo)
if(NOT EXISTS ${LIBJPEG_TURBO_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "libjpeg-turbo's source is missing: run scripts/setup.sh")
endif()
find_program(NASM_EXECUTABLE nasm REQUIRED)
include(ExternalProject)
set(LIBJPEG_TURBO_PREFIX ${CMAKE_BINARY_DIR}/third_party/libjpeg-turbo)
set(LIBJPEG_TURBO_LIBRARY ${LIBJPEG_TURBO_PREFIX}/build/libjpeg.a)
ExternalProject_Add(libjpeg_turbo_build
  SOURCE_DIR ${LIBJPEG_TURBO_SOURCE}
  PREFIX ${LIBJPEG_TURBO_PREFIX}
  BINARY_DIR ${LIBJPEG_TURBO_PREFIX}/build
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_ASM_NASM_COMPILER=${NASM_EXECUTABLE}
    # No unwind tables: the PE linker keeps every function an .eh_frame entry
    # names, which would keep the encoder's SIMD code in the program too.
    "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-unwind-tables"
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
    -DWITH_TURBOJPEG=OFF -DWITH_ARITH_ENC=OFF -DWITH_ARITH_DEC=OFF
    -DWITH_JAVA=OFF -DWITH_FUZZ=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${LIBJPEG_TURBO_LIBRARY}
  LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)
add_library(libjpeg_turbo INTERFACE)
add_dependencies(libjpeg_turbo libjpeg_turbo_build)
# jconfig.h is generated into the build folder, the other headers stay in the source.
target_include_directories(libjpeg_turbo SYSTEM INTERFACE ${LIBJPEG_TURBO_PREFIX}/build ${LIBJPEG_TURBO_SOURCE})
target_link_libraries(libjpeg_turbo INTERFACE ${LIBJPEG_TURBO_LIBRARY})
