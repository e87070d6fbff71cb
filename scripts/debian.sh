#!/bin/bash
# make debian: the Debian source package and its .debs, built by Debian's own
# tools (dpkg-buildpackage, debhelper) as a distribution builds them, in
# OUT (build-debian by default) rather than beside the tree: the upstream
# tarball from the tracked files less debian/, unpacked into
# OUT/norvane-VERSION with debian/ added, and built there. Whatever the
# builder's directory, umask, locale, zone and clock, the same tree gives
# the same files: the tarball's entries and debian/ are sorted, owned by
# root, dated from the changelog and of fixed modes, and SOURCE_DATE_EPOCH
# is the changelog's, as Debian's tools take it when it is not set (the
# Makefile sets it from the last commit).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-debian}
jobs=${JOBS:-$(nproc)}

version=$(dpkg-parsechangelog -l debian/changelog -SVersion)
upstream=${version%-*}
stamp=$(dpkg-parsechangelog -l debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH=$stamp
top=norvane-$upstream

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
# Tracked files as the tree has them now, so a build shows uncommitted work too.
git ls-files -z | grep -zv '^debian/' |
	tar --create --null --files-from=- --sort=name --format=gnu --mtime="@$stamp" \
		--owner=0 --group=0 --numeric-owner --mode='u+rw,go-w,go+rX' --transform="s|^|$top/|" |
	gzip -9n >"$out/norvane_$upstream.orig.tar.gz"
tar -xzf "$out/norvane_$upstream.orig.tar.gz" -C "$out"
git ls-files -z debian | tar --create --null --files-from=- --format=gnu --mode='u+rw,go-w,go+rX' | tar -x -C "$out/$top"
# dpkg-source packs debian/ with the modes and times it finds.
find "$out/$top" -type d -exec chmod 0755 {} +
find "$out/$top/debian" -exec touch -h -d "@$stamp" {} +

cd "$out/$top"
if ! dpkg-buildpackage -us -uc -j"$jobs" >"$out/build.log" 2>&1; then
	tail -40 "$out/build.log" >&2
	echo "dpkg-buildpackage failed: $out/build.log" >&2
	exit 1
fi
grep -E '^[0-9]+% tests passed' "$out/build.log" || echo "no tests run (nocheck)"
ls "$out"/*.dsc "$out"/*.deb
