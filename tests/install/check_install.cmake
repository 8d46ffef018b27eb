# Installs the build into a scratch prefix and checks the layout, the
# desktop entry (with desktop-file-validate) and that the installed program
# finds its shipped files.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected
    bin/zel
    share/applications/zel.desktop
    share/icons/hicolor/scalable/apps/zel.svg
    share/icons/hicolor/16x16/apps/zel.png
    share/icons/hicolor/32x32/apps/zel.png
    share/icons/hicolor/48x48/apps/zel.png
    share/icons/hicolor/256x256/apps/zel.png
    share/zel/help/index.html
    "share/zel/templates/Title Block.tpl"
    share/zel/templates/Storyboard.tpl
    share/man/man1/zel.1.gz
    share/metainfo/org.example.zel.metainfo.xml
    share/mime/packages/zel.xml
    share/doc/zel/copyright
    share/doc/zel/changelog.gz)
foreach(f IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Each hicolor picture has the size its folder names.
foreach(size 16 24 32 48 64 128 256)
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/zel.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width)
  math(EXPR expect "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" expect "${expect}")
  string(LENGTH "${expect}" n)
  while(n LESS 8)
    string(PREPEND expect "0")
    math(EXPR n "${n} + 1")
  endwhile()
  if(NOT width STREQUAL expect)
    message(FATAL_ERROR "${size}x${size}/apps/zel.png is ${width} wide")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing; tools/install-deps.sh installs desktop-file-utils")
endif()
execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/zel.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "error")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()

# (read whole: the entry's semicolons would split a CMake list)
file(READ ${PREFIX}/share/applications/zel.desktop entry)
string(REGEX MATCH "\nMimeType=[^\n]*" mime "${entry}")
foreach(type application/pdf image/vnd.dxf image/emf image/wmf application/illustrator application/vnd.hp-hpgl
             image/svg+xml image/x-2bp image/bmp image/jpeg image/gif image/png)
  string(REPLACE "+" "\\+" pattern "${type}")
  if(NOT mime MATCHES "[=;]${pattern};")
    message(FATAL_ERROR "the desktop entry does not declare ${type}")
  endif()
endforeach()
if(NOT entry MATCHES "\nExec=zel %f\n" OR NOT entry MATCHES "\nIcon=zel\n")
  message(FATAL_ERROR "unexpected Exec or Icon line")
endif()

# The installed templates are documents the installed program reads.
execute_process(COMMAND ${PREFIX}/bin/zel --info "${PREFIX}/share/zel/templates/Title Block.tpl"
                RESULT_VARIABLE rc OUTPUT_VARIABLE info ERROR_VARIABLE info)
if(NOT rc EQUAL 0 OR NOT info MATCHES "\"shapes\"")
  message(FATAL_ERROR "the installed program cannot read the shipped template: ${info}")
endif()
file(REMOVE_RECURSE ${PREFIX})
