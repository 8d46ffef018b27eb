#!/bin/sh
# The manual page formats without warnings, has its sections, and names
# every verb and option that `zel --help` prints.
#   sh check_manual.sh ZEL_PROGRAM zel.1
set -u
zel=$1 page=$2
command -v groff >/dev/null || { echo "groff is missing; tools/install-deps.sh installs groff-base"; exit 1; }
warnings=$(groff -mandoc -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff warns about $page:"; echo "$warnings"; exit 1; }
# One long line a paragraph and no hyphenation: an option is never broken.
text=$(groff -mandoc -Tutf8 -P -cbou -rLL=2000n -rHY=0 "$page" 2>/dev/null) || { echo "groff failed"; exit 1; }
help=$("$zel" --help) || { echo "zel --help failed"; exit 1; }
status=0
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES; do
  printf '%s\n' "$text" | grep -qx "$section" || { echo "no section $section"; status=1; }
done
version=$("$zel" --version | sed -n 's/^zel //p')
grep -q "^\.TH ZEL 1 .*\"zel $version\"" "$page" || { echo "the page's header does not name zel $version"; status=1; }
options=$(printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
verbs=$(printf '%s\n' "$help" | sed -nE 's/^(Usage:)?[[:space:]]+zel[[:space:]]+([a-z][a-z-]*).*/\2/p' | sort -u)
[ -n "$options" ] || { echo "zel --help names no options"; exit 1; }
for word in $options; do
  printf '%s\n' "$text" | grep -qwF -e "$word" || { echo "the manual page does not name $word"; status=1; }
done
for verb in $verbs; do
  printf '%s\n' "$text" | grep -qE "zel $verb( |$)" || { echo "the manual page does not name the verb zel $verb"; status=1; }
done
[ $status -eq 0 ] && echo "every option ($(echo $options)) and verb ($(echo $verbs)) of zel --help is in the page"
exit $status
