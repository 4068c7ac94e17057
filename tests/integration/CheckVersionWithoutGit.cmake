# Sources without git (a release tarball): the version says the changelog's date instead of a
# revision it cannot know.
# -DSOURCE_DIR=the project's sources -DWORK_DIR=a scratch folder
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/tree/packaging/debian")
file(WRITE "${WORK_DIR}/tree/packaging/debian/changelog"
     "kv8-service-tool (9.8.7) unstable; urgency=medium\n\n  * A release.\n\n"
     " -- Someone <someone@example.org>  Tue, 02 Mar 2027 23:30:00 -0200\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${WORK_DIR}
          ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR}/tree -DPROJECT_VERSION=9.8.7
          -DOUTPUT=${WORK_DIR}/Kv8Version.h -P ${SOURCE_DIR}/cmake/Kv8Version.cmake
  RESULT_VARIABLE status)
file(READ "${WORK_DIR}/Kv8Version.h" header)
file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT status EQUAL 0 OR NOT header MATCHES "kBuiltFrom\\[\\] = \"no git, changelog of 2027-03-02\"")
  message(FATAL_ERROR "version header without git:\n${header}")
endif()
