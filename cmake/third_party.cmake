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
