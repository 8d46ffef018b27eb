#!/bin/sh
# Makes DIR a fresh minimal Debian 12 root, copied from a base root kept
# between runs, and prints nothing on success:
#
#   sh tools/fresh-debian-root.sh DIR
#
# The base (debootstrap --variant=minbase bookworm, with the mirrors this
# machine uses) lives in $ZEL_ROOT_CACHE (default /var/cache/zel-test-root)
# and is made when missing or left half-made by a stopped run; a lock keeps
# two runs from making it at once. Downloaded packages are kept in
# $ZEL_ROOT_CACHE/archives, which callers may bind into the root's apt cache.
# Needs root (debootstrap, chroot).
set -eu
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dir=$1
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "$0: debootstrap is missing; tools/install-deps.sh installs it" >&2; exit 2; }
cache=${ZEL_ROOT_CACHE:-/var/cache/zel-test-root}
base=$cache/base
mkdir -p "$cache/archives/partial"

# The mirror and suites this machine installs from; Debian's own otherwise.
sources_of_host() {
  for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
    [ -f "$f" ] && grep -qs bookworm "$f" && echo "$f"
  done
  return 0
}
mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian

# Names what the base holds; a base made otherwise is made again.
recipe="bookworm minbase + ca-certificates"

make_base() {
  rm -rf "$base" "$base.new"
  log=$cache/debootstrap.log
  if ! debootstrap --variant=minbase bookworm "$base.new" "$mirror" >"$log" 2>&1; then
    echo "$0: debootstrap failed; its log: $log" >&2
    tail -n 5 "$log" >&2
    exit 1
  fi
  host_sources=$(sources_of_host)
  if [ -n "$host_sources" ]; then
    rm -f "$base.new/etc/apt/sources.list"
    for f in $host_sources; do
      mkdir -p "$base.new$(dirname "$f")"
      cp "$f" "$base.new$f"
    done
  else
    cat >"$base.new/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://security.debian.org/debian-security bookworm-security main
EOF
  fi
  # As on any machine that fetches over https: apt recommends these, so a
  # root without them would keep them after a package that brought them in
  # is removed.
  if ! chroot "$base.new" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ca-certificates' \
      >>"$log" 2>&1; then
    echo "$0: installing the base's packages failed; the log: $log" >&2
    exit 1
  fi
  chroot "$base.new" apt-get clean
  echo "$recipe" >"$base.new/.zel-base"
  # Nothing in the root starts services while packages install.
  printf '#!/bin/sh\nexit 101\n' >"$base.new/usr/sbin/policy-rc.d"
  chmod 755 "$base.new/usr/sbin/policy-rc.d"
  # The base is complete only once renamed into place.
  mv "$base.new" "$base"
}

exec 9>"$cache/.lock"
flock 9
[ "$(cat "$base/.zel-base" 2>/dev/null)" = "$recipe" ] || make_base
flock -u 9

# A fresh copy: nothing a previous run installed is left in it.
if [ -e "$dir" ]; then
  if awk -v d="$(realpath "$dir")" '$2 == d || index($2, d "/") == 1 {found=1} END {exit !found}' /proc/mounts; then
    echo "$0: $dir still has file systems mounted in it; not touching it" >&2
    exit 1
  fi
  rm -rf "$dir"
fi
mkdir -p "$(dirname "$dir")"
cp -a "$base" "$dir"
