# The Debian package, made by CPack from what `cmake --install` lays out:
#   cpack -G DEB --config build/release/CPackConfig.cmake   (or tools/make-deb.sh)
# dpkg-shlibdeps computes Depends from the libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zel developers")
set(CPACK_PACKAGE_CONTACT "The Zel developers <zel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zel.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Help opens with xdg-open and pages are mailed with xdg-email; text needs
# at least one font of the tests' set.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core | fonts-liberation2")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vector drawing editor for touch screens and the desktop")
# CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Freehand strokes, Bezier paths, lines, rectangles, ellipses and text on
one or more pages, saved as PDF files that any viewer shows and the
editor reads back.

It reads and writes SVG, DXF, Enhanced Metafiles, Illustrator drawings,
HP-GL plotter files and pictures, reads Windows Metafiles, and converts
any of them from the command line without a display. A symbol library
and drawing templates come with it.")
include(CPack)
