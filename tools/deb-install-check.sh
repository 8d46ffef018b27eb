#!/bin/sh
# Installs a Debian package of Zel into a fresh minimal Debian 12 root the
# way a user would (apt-get install ./zel_*.deb), runs the installed program
# (--version, a shipped template exported to PDF and to PNG), removes it
# with its dependencies and checks that the root is as it was before.
#
#   sh tools/deb-install-check.sh zel_VERSION_ARCH.deb
#
# The root is $ZEL_PACKAGE_ROOT (default /var/tmp/zel-package-root), made
# anew from the base root that tools/fresh-debian-root.sh keeps; downloaded
# packages are kept between runs. Needs root.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb=$(realpath "$1")
[ -f "$deb" ] || { echo "$0: no package $1" >&2; exit 2; }
here=$(dirname "$(realpath "$0")")
root=${ZEL_PACKAGE_ROOT:-/var/tmp/zel-package-root}
cache=${ZEL_ROOT_CACHE:-/var/cache/zel-test-root}
version=$(dpkg-deb -f "$deb" Version)

# One check at a time: they share the root's place and the package cache.
mkdir -p "$cache"
exec 8>"$cache/.check-lock"
flock 8
sh "$here/fresh-debian-root.sh" "$root"
cleanup() {
  umount "$root/var/cache/apt/archives" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
}
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
cp "$deb" "$root/tmp/"
# The root is thrown away afterwards: dpkg need not wait for each file to
# reach the disk.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/zel-test-unsafe-io"

cat >"$root/tmp/check.sh" <<EOS
set -eu
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
cd /tmp
step() { echo "== \$* (\$(date +%T))"; }
fail() { echo "FAILED: \$*"; exit 1; }
dpkg-query -W -f='\${Package}\n' | sort >before.txt

step apt-get install ./$(basename "$deb")
apt-get update -qq
apt-get install -y -q ./$(basename "$deb") >install.log 2>&1 || { tail -n 30 install.log; fail "apt-get install"; }
dpkg-query -W -f='\${Status}' zel | grep -q 'install ok installed' || fail "zel is not installed"
dpkg-query -W -f='\${Package}\n' | sort >installed.txt

step zel --version
out=\$(zel --version)
[ "\$out" = "zel $version" ] || fail "zel --version printed '\$out'"

step zel --export of a shipped template to PDF and PNG
template="/usr/share/zel/templates/Title Block.tpl"
[ -f "\$template" ] || fail "no shipped template \$template"
mkdir -p /tmp/out
zel --export /tmp/out/title.pdf "\$template" || fail "export to PDF"
zel --export /tmp/out/title.png --size 400 "\$template" || fail "export to PNG"
[ "\$(head -c 5 /tmp/out/title.pdf)" = "%PDF-" ] || fail "the PDF does not start as one"
[ "\$(od -An -tx1 -N8 /tmp/out/title.png | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "the PNG does not start as one"
# The PDF is one the installed program reads back, with the template's shapes.
zel --info /tmp/out/title.pdf >info.json || fail "zel --info of the exported PDF"
grep -q '"kind"' info.json || fail "the exported PDF holds no shapes: \$(cat info.json)"
[ -f /usr/share/man/man1/zel.1.gz ] || fail "no manual page"

step the desktop picks up the types it opens
# The desktop's databases, brought in as a desktop would have them; marked
# as brought in, so that they go again with the rest.
apt-get install -y -q shared-mime-info desktop-file-utils >>install.log 2>&1 || fail "installing the desktop's databases"
apt-mark auto shared-mime-info desktop-file-utils >/dev/null
grep -qx 'image/x-2bp:\*\.2bp' /usr/share/mime/globs || fail "the MIME type of .2bp pictures is not registered"
grep -qx 'application/vnd.hp-hpgl:\*\.plt' /usr/share/mime/globs || fail "plotter files (.plt) are not registered"
for type in image/svg+xml application/pdf image/vnd.dxf image/x-2bp; do
  grep -q "^\$type=.*zel.desktop" /usr/share/applications/mimeinfo.cache || fail "zel is not offered for \$type"
done

step apt-get purge and autoremove
dpkg -L zel | while read -r f; do if [ -f "\$f" ]; then echo "\$f"; fi; done >files.txt
[ -s files.txt ] || fail "dpkg lists no files of zel"
apt-get purge -y -q zel >remove.log 2>&1 || { tail -n 30 remove.log; fail "apt-get purge"; }
# What the install brought in goes too, even where a package of the base
# suggests it (perl-base suggests perl, which came with the recommended
# tools): apt would keep those.
apt-get autoremove --purge -y -q -o APT::AutoRemove::SuggestsImportant=false \
  -o APT::AutoRemove::RecommendsImportant=false >>remove.log 2>&1 || { tail -n 30 remove.log; fail "apt-get autoremove"; }
! dpkg-query -W -f='\${Status}' zel 2>/dev/null | grep -q installed || fail "zel is still installed"
left=\$(while read -r f; do if [ -e "\$f" ]; then echo "\$f"; fi; done <files.txt)
[ -z "\$left" ] || fail "files left behind: \$left"
[ ! -e /usr/share/zel ] || fail "/usr/share/zel left behind"
dpkg-query -W -f='\${Package}\n' | sort >after.txt
diff before.txt after.txt || fail "the packages installed differ from before"
echo "installed, ran and removed cleanly (\$(date +%T)): \$(wc -l <files.txt) files, \$(comm -13 before.txt installed.txt | wc -l) packages"
EOS
chroot "$root" sh /tmp/check.sh
# Passed: the root goes (on failure it stays for inspection).
cleanup
grep -q " $root/" /proc/mounts || rm -rf "$root"
