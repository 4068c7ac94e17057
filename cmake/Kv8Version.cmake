# Writes the version header at build time: the project version and what the sources being built
# are, their git revision or, for sources without git (a release tarball), the date of the
# changelog's newest entry. The header is rewritten only when its text changes, so an unchanged
# revision rebuilds nothing.
include(${CMAKE_CURRENT_LIST_DIR}/Kv8ChangelogDate.cmake)
execute_process(
  COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12 --match=NoTagsWanted
  OUTPUT_VARIABLE revision
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET
  RESULT_VARIABLE status)
if(status EQUAL 0 AND NOT revision STREQUAL "")
  set(built_from "git ${revision}")
else()
  kv8_changelog_date("${SOURCE_DIR}/packaging/debian/changelog" changelog_date changelog_epoch)
  if(changelog_date STREQUAL "")
    set(built_from "no git, no dated changelog")
  else()
    set(built_from "no git, changelog of ${changelog_date}")
  endif()
endif()
set(text "#pragma once\n\n// Written at build time by cmake/Kv8Version.cmake.\nnamespace kv8::version {\ninline constexpr char kProjectVersion[] = \"${PROJECT_VERSION}\";\ninline constexpr char kBuiltFrom[] = \"${built_from}\";\n}  // namespace kv8::version\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
else()
  set(previous "")
endif()
if(NOT previous STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
