# Writes the version header at build time: the project version and the git revision of the
# sources being built. The header is rewritten only when its text changes, so an unchanged
# revision rebuilds nothing.
execute_process(
  COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12 --match=NoTagsWanted
  OUTPUT_VARIABLE revision
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR revision STREQUAL "")
  set(revision "unknown")
endif()
set(text "#pragma once\n\n// Written at build time by cmake/Kv8Version.cmake.\nnamespace kv8::version {\ninline constexpr char kProjectVersion[] = \"${PROJECT_VERSION}\";\ninline constexpr char kRevision[] = \"${revision}\";\n}  // namespace kv8::version\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
else()
  set(previous "")
endif()
if(NOT previous STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
