# Installs the build into PREFIX and checks that every file a desktop needs is
# where it looks for it. cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
  bin/orbelconf bin/orbelconf-cli bin/orbelconf-sim
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/doc/orbelconf/copyright)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# Each PNG is of its folder's size (the width in its IHDR header).
foreach(size 16 24 32 48 64 128 256)
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png header OFFSET 16 LIMIT 4 HEX)
  math(EXPR width "0x${header}")
  if(NOT width EQUAL size)
    message(FATAL_ERROR "${size}x${size} icon is ${width} pixels wide")
  endif()
endforeach()
# The copyright file is in Debian's machine-readable format and says how the
# programs themselves are licensed.
file(STRINGS ${PREFIX}/share/doc/orbelconf/copyright copyright)
list(GET copyright 0 format)
if(NOT format STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
  message(FATAL_ERROR "copyright: not the machine-readable format: ${format}")
endif()
foreach(field "Files: *" "License: other")
  list(FIND copyright "${field}" at)
  if(at LESS 0)
    message(FATAL_ERROR "copyright: no \"${field}\"")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
