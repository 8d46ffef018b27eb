# Makes the Debian package of the build with CPack into OUT_DIR and prints
# its size and control fields.
#   cmake -DCPACK=... -DBUILD_DIR=... -DOUT_DIR=... -P make_package.cmake
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}")
endif()
file(GLOB debs ${OUT_DIR}/zel_*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one package zel_*.deb in ${OUT_DIR}, found ${n}:\n${out}")
endif()
file(SIZE ${debs} size)
execute_process(COMMAND dpkg-deb -f ${debs} Package Version Architecture Installed-Size Depends Recommends
                OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT fields MATCHES "\nDepends: [^\n]*libwx")
  message(FATAL_ERROR "the package has no Depends computed from its libraries:\n${fields}")
endif()
# The changelog shipped with the package starts at the package's version.
string(REGEX MATCH "Version: ([^\n]*)" version "${fields}")
set(version ${CMAKE_MATCH_1})
file(STRINGS ${SOURCE_DIR}/data/debian/changelog first LIMIT_COUNT 1)
if(NOT first MATCHES "^zel \\(${version}\\) ")
  message(FATAL_ERROR "data/debian/changelog starts with \"${first}\", the package is ${version}")
endif()
message("${debs}: ${size} bytes\n${fields}")
