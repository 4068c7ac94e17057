# The Debian package: kv8-tool, kv8ctl and kv8-sim with a manual page each, the desktop entry,
# the icon, the AppStream metainfo, the copyright file and the changelog. Built with
#   cmake --build build --target kv8-tool kv8ctl kv8-sim kv8_man_pages && (cd build && cpack)
# (scripts/package-check does that and checks the result), into
# build/kv8-service-tool_VERSION_amd64.deb.

set(KV8_PACKAGE_MAINTAINER
    "KV8 Service Tool maintainers <maintainers@users.noreply.c-seed-e4591827.example>"
    CACHE STRING "The Debian package's maintainer, \"Name <address>\"")

set(kv8_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(kv8_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})

# Reproducible: the manual pages' date comes from SOURCE_DATE_EPOCH, the environment's or else
# the time of the commit being built, or without git the date of the changelog's newest entry;
# gzip -n stores no name or time stamp.
include(${CMAKE_CURRENT_LIST_DIR}/Kv8ChangelogDate.cmake)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(kv8_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(
    COMMAND git -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE kv8_source_date_epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE kv8_git_status)
  if(NOT kv8_git_status EQUAL 0 OR kv8_source_date_epoch STREQUAL "")
    kv8_changelog_date(${kv8_packaging}/debian/changelog kv8_changelog_day kv8_source_date_epoch)
  endif()
  if(kv8_source_date_epoch STREQUAL "")
    set(kv8_source_date_epoch 0)
  endif()
endif()

# The changelog's newest entry must be this version's: a new version needs its entry.
file(STRINGS ${kv8_packaging}/debian/changelog kv8_changelog_head LIMIT_COUNT 1)
if(NOT kv8_changelog_head MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/debian/changelog has no entry for ${PROJECT_VERSION} on top")
endif()

# One manual page per program, from its --help and --version, made by help2man at build time so
# that it never drifts from the program.
find_program(KV8_HELP2MAN help2man)
set(kv8_man_pages)
if(KV8_HELP2MAN)
  set(kv8_man_programs
      "kv8-tool|service and commissioning tool for KV8 positioning drives"
      "kv8ctl|run KV8 drive transactions from the command line"
      "kv8-sim|simulated KV8 drive on a pseudo-terminal")
  foreach(entry IN LISTS kv8_man_programs)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 summary)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    # What --help cannot say at a terminal's width (exit status, environment, files, examples,
    # the JSON events) is written beside the program, for help2man to add.
    set(include_file ${kv8_packaging}/man/${program}.h2m)
    set(include_options)
    set(include_dependency)
    if(EXISTS ${include_file})
      set(include_options --include=${include_file})
      set(include_dependency ${include_file})
    endif()
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      # kv8-tool answers --help without a display; the platform only keeps Qt from looking.
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${kv8_source_date_epoch}
              QT_QPA_PLATFORM=offscreen ${KV8_HELP2MAN} --no-info --name=${summary}
              ${include_options} --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${include_dependency}
      COMMENT "Manual page of ${program}"
      VERBATIM)
    list(APPEND kv8_man_pages ${page}.gz)
  endforeach()
  install(FILES ${kv8_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(BUILD_TESTING AND TARGET kv8ctl)
    add_test(NAME kv8ctl_manual_page
             COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_BINARY_DIR}/man/kv8ctl.1.gz
                     -DKV8CTL=$<TARGET_FILE:kv8ctl>
                     -P ${PROJECT_SOURCE_DIR}/tests/integration/CheckManPage.cmake)
  endif()
else()
  message(STATUS "No manual pages (help2man missing, or a sanitizer build)")
endif()

# The package is built from the project's own tree, a native package: its changelog is
# changelog.gz.
set(kv8_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_command(
  OUTPUT ${kv8_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${kv8_packaging}/debian/changelog ${kv8_changelog}
  COMMAND gzip -9nf ${kv8_changelog}
  DEPENDS ${kv8_packaging}/debian/changelog
  VERBATIM)
add_custom_target(kv8_man_pages ALL DEPENDS ${kv8_man_pages} ${kv8_changelog}.gz)

install(FILES ${kv8_changelog}.gz ${kv8_packaging}/debian/copyright DESTINATION ${kv8_doc_dir})
if(TARGET kv8-tool)
  install(FILES ${kv8_packaging}/org.example.kv8.ServiceTool.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT "${KV8_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "service and commissioning tool for KV8 positioning drives")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${kv8_packaging}/debian/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window in the user's language: Qt's own texts (dialog buttons) come from Qt's translations.
if(TARGET kv8-tool)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_THREADS 0)
include(CPack)
