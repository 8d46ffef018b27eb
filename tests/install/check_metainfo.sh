#!/bin/sh
# The software centre's entry: appstreamcli accepts the metainfo file (no
# network), its release is the program's version, the media types it
# announces are those the desktop entry opens, and the screenshot it
# names is in the tree at the size it gives.
#   sh check_metainfo.sh SOURCE_DIR VERSION
set -u
src=$1 version=$2
command -v appstreamcli >/dev/null || { echo "appstreamcli is missing; tools/install-deps.sh installs appstream"; exit 1; }
set -- "$src"/data/metainfo/*.metainfo.xml
[ $# -eq 1 ] && [ -f "$1" ] || { echo "expected one metainfo file in data/metainfo/"; exit 1; }
meta=$1
status=0
appstreamcli validate --no-net "$meta" || status=1

id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$meta")
[ "$(basename "$meta")" = "$id.metainfo.xml" ] || { echo "the file is not named after the id $id"; status=1; }
first=$(grep -o '<release version="[^"]*"' "$meta" | head -n 1 | cut -d'"' -f2)
[ "$first" = "$version" ] || { echo "the newest release is $first, the program is $version"; status=1; }

mime=$(sed -n 's/^MimeType=//p' "$src/data/zel.desktop")
for type in $(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$meta"); do
  case ";$mime" in *";$type;"*) ;; *) echo "the desktop entry does not open $type"; status=1 ;; esac
done
grep -q '<mediatype>image/svg+xml</mediatype>' "$meta" || { echo "SVG is not announced"; status=1; }

# The screenshot: data/screenshots/<name of the image URL>, a PNG whose
# width and height (bytes 16..23 of the file) are those given.
url=$(sed -n 's:.*<image[^>]*>\(.*\)</image>.*:\1:p' "$meta")
shot=$src/data/screenshots/$(basename "$url")
[ -f "$shot" ] || { echo "no screenshot $shot"; exit 1; }
[ "$(od -An -tx1 -N8 "$shot" | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "$shot is not a PNG"; exit 1; }
size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
given=$(sed -n 's:.*<image[^>]*width="\([0-9]*\)" height="\([0-9]*\)".*:\1 \2:p' "$meta")
[ "$size" = "$given" ] || { echo "the screenshot is $size, the metainfo says $given"; status=1; }
[ $status -eq 0 ] && echo "metainfo $id: valid, release $version, screenshot $size"
exit $status
