#!/bin/bash
# Installs what this machine lacks for a build: "build" for make run and
# make test, "all" for everything CI runs as well. Installs only what is
# missing, with apt-get, and only when it can (as root).
set -euo pipefail

need=()
want() { need+=("$1"); }

command -v cmake >/dev/null || want cmake
command -v g++ >/dev/null || want g++
command -v make >/dev/null || want make
[ -f /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake ] || [ -d /usr/include/gtest ] || want libgtest-dev

if [ "${1:-build}" = all ]; then
	command -v x86_64-w64-mingw32-g++ >/dev/null || want g++-mingw-w64-x86-64
	command -v wine >/dev/null || want wine
	[ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null || want wine64
	command -v groff >/dev/null || want groff-base
	command -v man >/dev/null || want man-db
	command -v dpkg-deb >/dev/null || want dpkg
	command -v lintian >/dev/null || want lintian
	command -v clang++ >/dev/null || want clang
	# NORVANE.COM: clang's 16-bit mode, lld, and DOSBox for make test-dos.
	command -v ld.lld >/dev/null || want lld
	command -v dosbox >/dev/null || want dosbox
	# libFuzzer and the sanitizer runtimes for clang.
	ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || want libclang-rt-dev
fi

[ ${#need[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
	echo "missing: ${need[*]} (install them, or run this as root on Debian)" >&2
	exit 1
fi
echo "installing: ${need[*]}" >&2
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
