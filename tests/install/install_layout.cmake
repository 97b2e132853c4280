# Installs the build into PREFIX and checks that every file of the program is in its place.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P install_layout.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
  lib/k4m-editor/k4m-editor
  lib/k4m-editor/en-EN.rcc
  lib/udev/rules.d/70-k4m-editor.rules
  share/applications/k4m-editor.desktop
  share/metainfo/org.k4meditor.K4MEditor.metainfo.xml
  share/icons/hicolor/scalable/apps/k4m-editor.svg)
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}" OR IS_DIRECTORY "${PREFIX}/${path}")
    message(SEND_ERROR "missing: ${path}")
  endif()
endforeach()

# The command on the search path is a link to the program beside its bundles.
set(command "${PREFIX}/bin/k4m-editor")
if(NOT IS_SYMLINK "${command}")
  message(FATAL_ERROR "bin/k4m-editor is not a link")
endif()
file(REAL_PATH "${command}" target)
file(REAL_PATH "${PREFIX}/lib/k4m-editor/k4m-editor" program)
if(NOT target STREQUAL program)
  message(SEND_ERROR "bin/k4m-editor leads to ${target}, not ${program}")
endif()

# The desktop file starts that command and names the installed icon.
file(STRINGS "${PREFIX}/share/applications/k4m-editor.desktop" entries)
foreach(entry "Exec=k4m-editor" "Icon=k4m-editor")
  if(NOT entry IN_LIST entries)
    message(SEND_ERROR "the desktop file lacks ${entry}")
  endif()
endforeach()
