#!/bin/sh
# Installs every Debian package that building, running and testing Zel needs
# (with --editor: only what building and running the editor needs).
# Quiet and quick when everything is already there.
set -e
EDITOR_PACKAGES="
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libdeflate-dev libfreetype-dev libfontconfig-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev libqpdf-dev
  libwxgtk3.2-dev libbenchmark-dev libgtest-dev libgmock-dev libexpat1-dev
  libssl-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  xdg-utils
"
# The test suite's peers and tools: other programs that read what we write.
TEST_PACKAGES="
  clang-14 libclang-rt-14-dev
  qpdf poppler-utils mupdf-tools libcairo2-dev imagemagick
  xvfb xauth xdotool x11-apps x11-utils
  python3-pyftpdlib python3-openssl openssl curl
  g++-mingw-w64-x86-64 wine wine64
  ghostscript librsvg2-bin hp2xx
  python3-ezdxf libdxflib-dev
  emf2svg libwmf-bin
  libxml2-utils
  xclip
  desktop-file-utils
  file lintian appstream debootstrap groff-base
  time
  slurm-wlm slurmctld slurmd munge parallel
"
PACKAGES="$EDITOR_PACKAGES"
[ "${1:-}" = "--editor" ] || PACKAGES="$EDITOR_PACKAGES $TEST_PACKAGES"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends $missing
