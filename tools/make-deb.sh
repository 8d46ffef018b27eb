#!/bin/sh
# Builds the release preset and makes the Debian package of it in
# build/release/package/ (zel_VERSION_ARCH.deb); prints the package's path.
#   sh tools/make-deb.sh
set -e
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release
cd build/release
rm -rf package && mkdir package
cpack -G DEB -B "$PWD/package" >package/cpack.log 2>&1 || { cat package/cpack.log >&2; exit 1; }
ls "$PWD"/package/zel_*.deb
