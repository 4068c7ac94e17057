# What find_package gives a native build, made for the mingw-w64 cross build from Debian's
# packages: GoogleTest built from its sources for the target, and the header-only toml++ seen
# through a folder of its own (adding /usr/include would mix the host's C library headers in).
if(BUILD_TESTING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(library gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
endif()

set(kv8_toml_include ${CMAKE_BINARY_DIR}/cross-include)
file(MAKE_DIRECTORY ${kv8_toml_include})
file(CREATE_LINK /usr/include/toml++ ${kv8_toml_include}/toml++ SYMBOLIC)
add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
set_target_properties(tomlplusplus::tomlplusplus PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${kv8_toml_include}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${kv8_toml_include})
