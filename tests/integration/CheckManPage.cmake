# kv8ctl(1) as a reader gets it: `man -l` renders it without a warning (as lintian checks it),
# with its sections, and its synopsis holds every usage line of `kv8ctl --help`.
# -DPAGE=build/man/kv8ctl.1.gz -DKV8CTL=build/src/tools/kv8ctl
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "no manual page at ${PAGE}: build the target kv8_man_pages")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80
          man --warnings -E UTF-8 -l -Tutf8 "${PAGE}"
  OUTPUT_VARIABLE rendered
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man -l ${PAGE} failed (${status}):\n${warnings}")
endif()
# Bold and underlining as overstrikes: plain text to search.
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" rendered "${rendered}")

foreach(section NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "JSON OUTPUT" ENVIRONMENT FILES EXAMPLES)
  if(NOT rendered MATCHES "\n${section}\n")
    message(FATAL_ERROR "no section ${section} in ${PAGE}:\n${rendered}")
  endif()
endforeach()

execute_process(COMMAND "${KV8CTL}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kv8ctl --help failed")
endif()
string(REGEX MATCH "\nSYNOPSIS\n(.*)\nDESCRIPTION\n" synopsis "${rendered}")
string(REGEX REPLACE "[ \t\n]+" " " synopsis "${CMAKE_MATCH_1}")
string(REPLACE "\n" ";" help_lines "${help}")
set(commands 0)
foreach(line IN LISTS help_lines)
  if(line MATCHES "^(Usage:|  or: ) +(kv8ctl .*)$")
    string(REGEX REPLACE "[ \t]+" " " usage "${CMAKE_MATCH_2}")
    string(FIND "${synopsis}" "${usage}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the synopsis lacks '${usage}':\n${synopsis}")
    endif()
    math(EXPR commands "${commands} + 1")
  endif()
endforeach()
if(commands LESS 14)
  message(FATAL_ERROR "kv8ctl --help gives ${commands} usage lines, not one a command")
endif()
