#!/bin/sh
# lintian reports no errors about the package; its warnings are printed.
#   sh check_lintian.sh PACKAGE.deb
set -u
command -v lintian >/dev/null || { echo "lintian is missing; tools/install-deps.sh installs it"; exit 1; }
out=$(lintian --allow-root --display-info --tag-display-limit 0 "$1" 2>&1)
rc=$?
printf '%s\n' "$out"
printf '%s\n' "$out" | grep -q '^E: ' && { echo "lintian reports errors"; exit 1; }
# Any other failure of lintian itself (not a finding) fails too.
[ $rc -eq 0 ] || printf '%s\n' "$out" | grep -q '^[WIPNX]: ' || { echo "lintian failed ($rc)"; exit 1; }
echo "lintian: no errors"
