#!/bin/bash
# CI, after make debian: the Debian source package built again in a fresh
# Debian 12 chroot (mmdebstrap's buildd variant: the essential packages and
# build-essential) with nothing more than what apt-get build-dep installs
# from its debian/control, the suite run there too; its .debs must be this
# machine's, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-fresh}
jobs=${JOBS:-$(nproc)}

src=(build-debian/norvane_*.dsc build-debian/norvane_*.orig.tar.* build-debian/norvane_*.debian.tar.*)
for f in "${src[@]}"; do
	[ -f "$f" ] || { echo "no $f: run make debian first" >&2; exit 1; }
done
dsc=${src[0]##*/}

rm -rf "$out"
mkdir -p "$out/tmp"
out=$(cd "$out" && pwd)
# The chroot itself is thrown away; the build comes out into $out/build.
TMPDIR=$out/tmp mmdebstrap --variant=buildd --mode=root --quiet \
	--customize-hook='mkdir -p "$1/build"' \
	--customize-hook="copy-in ${src[*]} /build" \
	--customize-hook="chroot \"\$1\" sh -c 'cd /build && dpkg-source -x $dsc src >/dev/null &&
		cd src && apt-get build-dep -y -qq ./ >/build/build-dep.log 2>&1 &&
		dpkg-buildpackage -us -uc -j$jobs >/build/build.log 2>&1; echo \$? >/build/rc'" \
	--customize-hook="copy-out /build $out" \
	bookworm /dev/null >"$out/mmdebstrap.log" 2>&1 || {
	tail -30 "$out/mmdebstrap.log" >&2
	echo "no fresh Debian 12 chroot to build in: $out/mmdebstrap.log" >&2
	exit 1
}
if [ "$(cat "$out/build/rc")" != 0 ]; then
	tail -30 "$out/build/build.log" >&2
	echo "the Debian package does not build in a fresh chroot with its Build-Depends alone: $out/build/build.log" >&2
	exit 1
fi
grep -E '^[0-9]+% tests passed' "$out/build/build.log"
differ=0
for deb in build-debian/*.deb; do
	if ! cmp -s "$deb" "$out/build/${deb##*/}"; then
		echo "$deb differs from $out/build/${deb##*/}, built in a fresh chroot" >&2
		differ=1
	fi
done
[ "$differ" = 0 ] || exit 1
rm -rf "$out/tmp"
echo "built in a fresh Debian 12 chroot with the Build-Depends alone: the same" build-debian/*.deb
