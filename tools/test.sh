#!/bin/sh
# Installs the dependencies, builds everything and runs the whole test suite.
set -e
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
# The fuzz targets build with clang, whose warnings differ from GCC's.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_targets
ctest --preset release
