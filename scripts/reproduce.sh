#!/bin/bash
# CI, after make package and make debian: every package built again from a
# clone of the same commit in another directory, with another umask, locale
# and zone and on a clock 400 days ahead, and compared byte for byte with
# the first build: the three .debs, the Windows zip, the DOS zip and the
# Debian build (its source package and .debs). The Debian build's suite runs
# on that clock too.
set -euo pipefail
cd "$(dirname "$0")/.."
again=${1:-build-again}

first=(build/norvane_*_amd64.deb build-arm64/norvane_*_arm64.deb build-armhf/norvane_*_armhf.deb
	build-win/norvane-*-win64.zip build-dos/NORV*.ZIP
	build-debian/*.dsc build-debian/*.orig.tar.* build-debian/*.debian.tar.* build-debian/*.deb)
for f in "${first[@]}"; do
	[ -f "$f" ] || { echo "no $f: run make package and make debian first" >&2; exit 1; }
done

rm -rf "$again"
git clone --quiet --no-hardlinks . "$again/norvane"
# libfaketime preloaded itself, not through faketime(1), which gives up when
# a semaphore named after its pid is left over in /dev/shm. man's sandbox
# refuses the semaphores that libfaketime opens, which the manual's tests
# would take for man's own complaint.
(
	cd "$again/norvane"
	umask 002
	export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=Pacific/Kiritimati MAN_DISABLE_SECCOMP=1
	export LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME=+400d
	make package >../package.log 2>&1 || { tail -30 ../package.log >&2; exit 1; }
	make debian >../debian.log 2>&1 || { tail -30 ../debian.log >&2; exit 1; }
	grep -E '^[0-9]+% tests passed' ../debian.log
	echo "built again in $PWD on $(date) with umask $(umask), LC_ALL=$LC_ALL, TZ=$TZ"
)

differ=0
for f in "${first[@]}"; do
	if ! cmp -s "$f" "$again/norvane/$f"; then
		echo "$f differs from $again/norvane/$f, built in another directory, umask, locale, zone and time" >&2
		differ=1
	fi
done
[ "$differ" = 0 ] || exit 1
echo "the same bytes, built twice: ${first[*]}"
