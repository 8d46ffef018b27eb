#!/bin/sh
# Runs the launcher's Windows test program under Wine, headless, in a Wine
# prefix of its own that later runs reuse.
#   run.sh PREFIX TEST.EXE CESETUP.EXE APPMGR_STUB.EXE
set -u
prefix=$1
shift
for f in "$@"; do
  if [ ! -f "$f" ]; then
    echo "$f was not built: the Windows build needs x86_64-w64-mingw32-g++ (sh tools/install-deps.sh, then configure again)" >&2
    exit 1
  fi
done
if ! command -v wine >/dev/null 2>&1; then
  echo "wine is missing: sh tools/install-deps.sh" >&2
  exit 1
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# First start: create the prefix, with the null display driver so that
# windows exist, and answer, without a display.
if [ ! -f "$prefix/ready" ]; then
  rm -rf "$prefix"
  started=$(date +%s)
  wine wineboot --init >/dev/null 2>&1 || { echo "wineboot failed" >&2; exit 1; }
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || { echo "wine reg failed" >&2; exit 1; }
  "$wineserver" -w
  touch "$prefix/ready"
  echo "Wine prefix created in $(( $(date +%s) - started )) s"
fi

# Wine's drive Z: is the root of the file system.
windows_path() { printf 'Z:%s' "$(realpath "$1")" | tr / '\\'; }
wine "$(windows_path "$1")" "$(windows_path "$2")" "$(windows_path "$3")"
status=$?
"$wineserver" -k 2>/dev/null
exit $status
