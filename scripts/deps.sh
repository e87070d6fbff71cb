#!/bin/bash
# Installs what this machine lacks for a build: "build" for make run and
# make test, "dos" for make dos and DOSBox, "all" for everything CI runs as
# well. Installs only what is missing, with apt-get, and only when it can
# (as root).
set -euo pipefail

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
	command -v dosbox >/dev/null || want dosbox
}

if [ "$group" = dos ]; then
	dos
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

[ ${#need[@]} -eq 0 ] && exit 0
mapfile -t need < <(printf '%s\n' "${need[@]}" | sort -u)
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
	echo "missing: ${need[*]} (install them, or run this as root on Debian)" >&2
	exit 1
fi
echo "installing: ${need[*]}" >&2
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
