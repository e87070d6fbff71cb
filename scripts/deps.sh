#!/bin/bash
# Installs what this machine lacks for a build: "build" for make run and
# make test, "dos" for make dos and DOSBox, "arm" for the ARM builds and
# qemu-user, "debian" for make debian (debian/control's Build-Depends),
# "all" for everything CI runs as well. Installs only what is
# missing, with apt-get, only when it can (as root), and never when that
# would remove a package: Debian's gcc cross compilers, for one, take
# gcc-multilib away, which the DOS build needs.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
want() { need+=("$1"); }

group=${1:-build}

dos() {
	command -v make >/dev/null || want make
	command -v clang >/dev/null || want clang
	command -v ld.lld >/dev/null || want lld
	# The C and C++ library headers for 32-bit code (NORVANE.COM's are
	# 32-bit code in a 16-bit segment): glibc's i386 headers and libstdc++'s.
	ls /usr/include/x86_64-linux-gnu/c++/*/32/bits/c++config.h >/dev/null 2>&1 || want g++-multilib
	[ -f /usr/include/x86_64-linux-gnu/gnu/stubs-32.h ] || want g++-multilib
	# <errno.h> reaches the kernel's <asm/errno.h> through /usr/include/asm,
	# a link that gcc-multilib makes.
	[ -e /usr/include/asm/errno.h ] || want gcc-multilib
	command -v dosbox >/dev/null || want dosbox
}

# Every header the DOS sources include, found as make dos finds them (its
# flags, preprocessing alone): one that is missing is named.
dos_headers() {
	local cxx c out flags="-m16 -march=i386 -ffreestanding -DNORVANE_DOS -M"
	cxx=$(ls src/access/*.cpp src/driver/*.cpp src/records/*.cpp src/writers/*.cpp src/platform/shared.cpp \
		src/platform/dos.cpp src/platform/dos/*.cpp | grep -v '_test\.cpp$')
	c=$(ls src/platform/dos/*.c src/platform/dos/newlib/*.c | grep -v 'nano-mallocr\.c$')
	if ! out=$(clang++ $flags -std=c++20 -fno-exceptions -D_GLIBCXX_EXTERN_TEMPLATE=0 -Isrc $cxx 2>&1 >/dev/null) ||
		! out=$(clang $flags -std=gnu11 -Isrc/platform/dos/newlib $c 2>&1 >/dev/null); then
		echo "make dos cannot build here:" >&2
		grep -m1 "file not found" <<<"$out" >&2 || echo "$out" >&2
		if [ ! -e /usr/include/asm ]; then
			echo "/usr/include/asm is missing: gcc-multilib makes it (apt-get install --reinstall gcc-multilib)" >&2
		fi
		exit 1
	fi
}

# Cross-builds for arm64 and armhf: clang with Debian's binutils and cross
# libraries (not its gcc cross compilers), run under qemu-user.
arm() {
	command -v make >/dev/null || want make
	command -v cmake >/dev/null || want cmake
	command -v clang++ >/dev/null || want clang
	[ -f /usr/src/googletest/googletest/CMakeLists.txt ] || want googletest
	command -v python3 >/dev/null || want python3
	local triple arch
	for triple in aarch64-linux-gnu:arm64 arm-linux-gnueabihf:armhf; do
		arch=${triple#*:}
		triple=${triple%:*}
		command -v $triple-ld >/dev/null || want binutils-$triple
		[ -f /usr/$triple/lib/libc.a ] || want libc6-dev-$arch-cross
		[ -f /usr/lib/gcc-cross/$triple/12/libstdc++.a ] || want libstdc++-12-dev-$arch-cross
		[ -f /usr/lib/gcc-cross/$triple/12/libgcc.a ] || want libgcc-12-dev-$arch-cross
	done
	command -v qemu-aarch64-static >/dev/null || want qemu-user-static
	command -v qemu-arm-static >/dev/null || want qemu-user-static
	# The end-to-end suite runs the ARM programs under the dynamically
	# linked qemu, whose clock libfaketime can set for the tests past 2038.
	command -v qemu-aarch64 >/dev/null || want qemu-user
	command -v qemu-arm >/dev/null || want qemu-user
}

# make debian: dpkg-buildpackage and debian/control's Build-Depends, which
# apt-get build-dep reads from the tree itself.
build_dep=
debian() {
	command -v dpkg-buildpackage >/dev/null || want dpkg-dev
	command -v make >/dev/null || want build-essential
	command -v g++ >/dev/null || want build-essential
	if ! command -v dpkg-checkbuilddeps >/dev/null || ! dpkg-checkbuilddeps debian/control 2>/dev/null; then
		build_dep=yes
	fi
}

if [ "$group" = dos ]; then
	dos
elif [ "$group" = arm ]; then
	arm
elif [ "$group" = debian ]; then
	debian
else
	command -v cmake >/dev/null || want cmake
	command -v g++ >/dev/null || want g++
	command -v make >/dev/null || want make
	[ -f /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake ] || [ -d /usr/include/gtest ] || want libgtest-dev
	# The clock tests: runs set past 2038 (libfaketime) in zones with an
	# offset and summer time (tzdata).
	[ -f /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 ] || want libfaketime
	[ -f /usr/share/zoneinfo/America/New_York ] || want tzdata
fi

if [ "$group" = all ]; then
	dos
	arm
	debian
	# The Debian build's own tests, run on this machine, and the build
	# again in a fresh Debian 12 chroot.
	command -v autopkgtest >/dev/null || want autopkgtest
	command -v mmdebstrap >/dev/null || want mmdebstrap
	command -v x86_64-w64-mingw32-g++ >/dev/null || want g++-mingw-w64-x86-64
	command -v wine >/dev/null || want wine
	[ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null || want wine64
	command -v groff >/dev/null || want groff-base
	command -v man >/dev/null || want man-db
	command -v dpkg-deb >/dev/null || want dpkg
	command -v lintian >/dev/null || want lintian
	# The DOS zip's DOS-style entries (zip -k).
	command -v zip >/dev/null || want zip
	command -v unzip >/dev/null || want unzip
	command -v python3 >/dev/null || want python3
	command -v clang++ >/dev/null || want clang
	# libFuzzer and the sanitizer runtimes for clang.
	ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || want libclang-rt-dev
fi

# What the other builds need stays: an install that would remove anything
# is not made.
keeps_all() {
	local removed
	removed=$(apt-get -s "$@" | sed -n 's/^Remv \([^ ]*\).*/\1/p')
	if [ -n "$removed" ]; then
		echo "apt-get $* would remove" $removed "- not done" >&2
		exit 1
	fi
}
if [ ${#need[@]} -gt 0 ] || [ -n "$build_dep" ]; then
	if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
		echo "missing: ${need[*]}${build_dep:+ the Build-Depends in debian/control} (install them, or run this as root on Debian)" >&2
		exit 1
	fi
	apt-get update -qq
fi
if [ ${#need[@]} -gt 0 ]; then
	mapfile -t need < <(printf '%s\n' "${need[@]}" | sort -u)
	echo "installing: ${need[*]}" >&2
	keeps_all install "${need[@]}"
	DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${need[@]}" >/dev/null
fi
if [ -n "$build_dep" ]; then
	echo "installing debian/control's Build-Depends" >&2
	keeps_all build-dep ./
	DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 build-dep -y -qq ./ >/dev/null
fi
case $group in dos | all) dos_headers ;; esac
