# Warnings and sanitizers for every target of the project, set per target (no global flag edits).
add_library(kv8_options INTERFACE)
target_compile_options(kv8_options INTERFACE -Wall -Wextra -Wpedantic
                       $<$<BOOL:${KV8_WERROR}>:-Werror>)
if(KV8_SANITIZE)
  target_compile_options(kv8_options INTERFACE -fsanitize=address,undefined
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kv8_options INTERFACE -fsanitize=address,undefined)
endif()
if(KV8_FUZZ)
  # Coverage for the fuzzer in the libraries too, not only in the fuzz targets' own files.
  target_compile_options(kv8_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# kv8_add_library(NAME SOURCES... DEPENDS deps...): one static library per folder of src/.
function(kv8_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC kv8_options ${ARG_DEPENDS})
endfunction()
