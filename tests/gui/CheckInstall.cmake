# Installs the build into a scratch prefix and checks what a desktop needs of it: the programs,
# a desktop entry that desktop-file-validate accepts, and the icon the entry names.
# -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=... -DPROGRAMS="kv8-tool;kv8-sim"
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(entry "${PREFIX}/${DATADIR}/applications/kv8-tool.desktop")
set(expected "${entry}" "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/kv8-tool.svg")
foreach(program IN LISTS PROGRAMS)
  list(APPEND expected "${PREFIX}/${BINDIR}/${program}")
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND desktop-file-validate "${entry}" RESULT_VARIABLE valid)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate rejects ${entry}")
endif()
file(STRINGS "${entry}" lines)
foreach(wanted "Exec=kv8-tool" "Icon=kv8-tool")
  if(NOT "${wanted}" IN_LIST lines)
    message(FATAL_ERROR "${entry} lacks ${wanted}")
  endif()
endforeach()
