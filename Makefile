# Thin wrapper over CMake: make, make run, make test, make sanitize, make fuzz,
# make bench, make test-windows, make test-dos, make test-arm64, make test-armhf,
# make crosscheck, make crosscheck-dos, make crosscheck-arm, make install,
# make package (or one of them: package-deb, package-arm64, package-armhf),
# make debian (the Debian source package and its .debs).
# make dos builds NORVANE.COM with plain rules below.
BUILD ?= build
WINBUILD ?= build-win
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAN_BUILD ?= build-san
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 60
FUZZ_CXX ?= clang++
# Inputs past the readers' 4 KB buffer, so lines cross a refill.
FUZZ_FLAGS ?= -max_len=16384

PREFIX ?= /usr/local

# Every package of one commit is the same file wherever and whenever it is
# built: the last commit's time (outside git, the changelog's) stands for
# the build's, in the .debs' and zips' dates and norvane.exe's PE header.
ifeq ($(origin SOURCE_DATE_EPOCH),undefined)
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null || \
	date -d "$$(sed -n 's/^ -- .*>  //p' doc/changelog | head -1)" +%s)
endif
export SOURCE_DATE_EPOCH

.PHONY: all build windows dos arm64 armhf run test wine-prefix test-windows test-dos test-arm64 test-armhf \
	crosscheck crosscheck-dos crosscheck-arm install package package-deb package-arm64 package-armhf debian \
	sanitize fuzz-build fuzz bench clean

all: build

build:
	@bash scripts/deps.sh build
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# Converts the bundled example node to format 5 and shows the drop file.
run: build
	@rm -rf $(BUILD)/example && mkdir -p $(BUILD)/example/out
	@cp examples/node1/* $(BUILD)/example/
	@cd $(BUILD)/example && ../norvane 5 out/; echo "exit code: $$?"
	@echo "--- $(BUILD)/example/out/DOOR.SYS (CR LF shown as \$$) ---"
	@cat -A $(BUILD)/example/out/DOOR.SYS | sed 's/\^M\$$$$/$$/'

# Why each test that could not run here was skipped, from ctest's log:
# the DOS- and Windows-only tests run under make test-dos and make test-windows.
skipped = awk -v where='$(1)' '/: Skipped$$/ { getline why; \
	while ((getline name) > 0 && name !~ /^\[  SKIPPED \] /) ; \
	sub(/^\[  SKIPPED \] /, "", name); sub(/ \(.*/, "", name); \
	print "skipped " where ": " name ": " why }' Testing/Temporary/LastTest.log

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS); rc=$$?; $(call skipped,on Linux); exit $$rc

# norvane.exe for 64-bit Windows, cross-built with MinGW-w64.
windows:
	@command -v x86_64-w64-mingw32-g++ >/dev/null || \
		{ echo "needs MinGW-w64: apt-get install g++-mingw-w64-x86-64" >&2; exit 1; }
	@cmake -S . -B $(WINBUILD) --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
		-DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WINBUILD) -j $(JOBS) -- --no-print-directory

# NORVANE.COM for DOS (386 or later): the same sources as the other builds with
# src/platform/dos.cpp and the small runtime in src/platform/dos, compiled by clang as
# 32-bit code for a 16-bit segment and linked by ld.lld into a tiny-model .COM
# (code, data, heap and stack in one 64 KB segment; see src/platform/dos/com.ld).
DOSBUILD ?= build-dos
DOS_CXX_SRC := $(filter-out %_test.cpp,$(wildcard src/access/*.cpp src/driver/*.cpp src/records/*.cpp \
	src/writers/*.cpp)) src/platform/shared.cpp src/platform/dos.cpp src/platform/dos/calendar.cpp src/platform/dos/cxxrt.cpp \
	src/platform/dos/answers.cpp
DOS_C_SRC := $(wildcard src/platform/dos/*.c)
DOS_NEWLIB_SRC := $(filter-out %/nano-mallocr.c,$(wildcard src/platform/dos/newlib/*.c))
DOS_OBJ := $(DOSBUILD)/obj/src/platform/dos/start.o \
	$(patsubst %,$(DOSBUILD)/obj/%.o,$(basename $(DOS_CXX_SRC) $(DOS_C_SRC) $(DOS_NEWLIB_SRC)))
# -Oz and -mregparm=3 (arguments in registers; every piece is built with it)
# take a fifth off the code against -Os, which the heap gets.
DOS_FLAGS := -m16 -march=i386 -Oz -mregparm=3 -ffreestanding -fno-pic -fno-stack-protector -fno-asynchronous-unwind-tables \
	-fno-unwind-tables -ffunction-sections -fdata-sections -DNORVANE_DOS -MMD -MP
DOS_WARN := -Wall -Wextra -Wformat=2 -Wshadow -Wconversion -Werror
DOS_CXXFLAGS := $(DOS_FLAGS) $(DOS_WARN) -std=c++20 -fno-exceptions -fno-rtti -fno-threadsafe-statics \
	-D_GLIBCXX_EXTERN_TEMPLATE=0 -Isrc
DOS_CFLAGS := $(DOS_FLAGS) $(DOS_WARN) -std=gnu11 -Isrc/platform/dos/newlib
# The copied newlib sources keep their own style: only what would be a real fault.
DOS_NEWLIB_CFLAGS := $(DOS_FLAGS) -std=gnu11 -Wall -Wno-unused-variable -Wno-parentheses -Werror -Isrc/platform/dos/newlib

dos:
	@bash scripts/deps.sh dos
	@$(MAKE) --no-print-directory -j $(JOBS) $(DOSBUILD)/NORVANE.COM

$(DOSBUILD)/NORVANE.COM: $(DOS_OBJ) src/platform/dos/com.ld
	@echo "  LINK $@"
	@ld.lld -m elf_i386 -T src/platform/dos/com.ld --gc-sections --oformat binary -Map $(DOSBUILD)/NORVANE.map \
		-o $@ $(DOS_OBJ)
	@ls -l $@ | awk '{ print "  " $$NF ": " $$5 " bytes (at most 65,280)" }'
	@sh scripts/dos-map.sh $(DOSBUILD)/NORVANE.map

$(DOSBUILD)/obj/%.o: %.cpp
	@echo "  CXX  $<"
	@mkdir -p $(dir $@)
	@clang++ $(DOS_CXXFLAGS) -c $< -o $@

$(DOSBUILD)/obj/src/platform/dos/newlib/%.o: src/platform/dos/newlib/%.c
	@echo "  CC   $<"
	@mkdir -p $(dir $@)
	@clang $(DOS_NEWLIB_CFLAGS) -c $< -o $@

$(DOSBUILD)/obj/src/platform/dos/malloc.o: DOS_CFLAGS := $(DOS_NEWLIB_CFLAGS)

$(DOSBUILD)/obj/%.o: %.c
	@echo "  CC   $<"
	@mkdir -p $(dir $@)
	@clang $(DOS_CFLAGS) -c $< -o $@

$(DOSBUILD)/obj/%.o: %.S
	@echo "  AS   $<"
	@mkdir -p $(dir $@)
	@clang -m16 -c $< -o $@

# The flags live here: a change to them rebuilds every object.
$(DOS_OBJ): Makefile

-include $(DOS_OBJ:.o=.d)

# Static norvane for 64-bit ARM Linux (arm64) and for 32-bit ARMv7
# hard-float Linux (armhf), cross-built by clang (cmake/arm64.cmake,
# cmake/armhf.cmake), with the in-process tests built for the same target.
ARM64BUILD ?= build-arm64
ARMHFBUILD ?= build-armhf
arm64 armhf:
	@bash scripts/deps.sh arm
	@cmake -S . -B $(BUILD-$@) --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/$@.cmake \
		-DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD-$@) -j $(JOBS) -- --no-print-directory
BUILD-arm64 = $(ARM64BUILD)
BUILD-armhf = $(ARMHFBUILD)
QEMU-arm64 = /usr/bin/qemu-aarch64
QEMU-armhf = /usr/bin/qemu-arm

# The in-process tests built for ARM, and the end-to-end suite against the
# ARM program, each under qemu-user (no binfmt needed): the end-to-end suite
# under the dynamically linked qemu, whose clock libfaketime can set.
test-arm64 test-armhf: test-%: build %
	@cd $(BUILD-$*) && ctest --output-on-failure -j $(JOBS); rc=$$?; $(call skipped,built for $*); \
		cd $(CURDIR)/$(BUILD) && NORVANE_TEST_BIN=$(abspath $(BUILD-$*))/norvane NORVANE_TEST_RUNNER=$(QEMU-$*) \
		ctest --output-on-failure -j $(JOBS) || rc=1; $(call skipped,on $*); exit $$rc

# The end-to-end suite against norvane.exe under Wine, in a Wine prefix of
# its own inside the build directory; no display needed.
WINE_ENV = WINEPREFIX=$(abspath $(WINBUILD))/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= HOME=$(abspath $(WINBUILD))
wine-prefix: windows
	@command -v wine >/dev/null || { echo "needs Wine: apt-get install wine wine64" >&2; exit 1; }
	@test -f $(WINBUILD)/wine/system.reg || { env $(WINE_ENV) wineboot -i >/dev/null 2>&1; env $(WINE_ENV) wineserver -w; }
	@env $(WINE_ENV) wineserver -p30 2>/dev/null || true
	@# The first program of a Wine session starts its services, which keep
	@# that program's output open: start them here, not inside a test.
	@env $(WINE_ENV) wine $(WINBUILD)/norvane.exe >/dev/null 2>&1 || true

test-windows: build wine-prefix
	@cd $(BUILD) && NORVANE_TEST_BIN=$(abspath $(WINBUILD))/norvane.exe \
		NORVANE_TEST_RUNNER="/usr/bin/env $(WINE_ENV) $(abspath tests/wine-run)" \
		ctest --output-on-failure -j $(JOBS); rc=$$?; env $(WINE_ENV) wineserver -k; \
		$(call skipped,on Windows); exit $$rc

# The end-to-end suite against NORVANE.COM under DOSBox, one DOSBox per run
# (tests/dosbox-run); no display needed. The unit tests run as in make test.
test-dos: build dos
	@command -v dosbox >/dev/null || { echo "needs DOSBox: apt-get install dosbox" >&2; exit 1; }
	@cd $(BUILD) && NORVANE_TEST_BIN=$(abspath $(DOSBUILD))/NORVANE.COM \
		NORVANE_TEST_RUNNER=$(abspath tests/dosbox-run) \
		ctest --output-on-failure -j $(JOBS); rc=$$?; $(call skipped,on DOS); exit $$rc

# The Linux build against another build on CROSSCHECK_N generated nodes:
# exit code, console, NORVANE.LOG and every file left, byte for byte.
CROSSCHECK_N ?= 2000
CROSSCHECK_SEED ?= 1
CROSSCHECK = tests/crosscheck --portable --ref $(BUILD)/norvane -n $(CROSSCHECK_N) --seed $(CROSSCHECK_SEED) -j $(JOBS)

crosscheck: build wine-prefix
	@env $(WINE_ENV) $(CROSSCHECK) --runner wine --cand $(WINBUILD)/norvane.exe; rc=$$?; \
		env $(WINE_ENV) wineserver -k; exit $$rc

crosscheck-dos: build dos
	@command -v dosbox >/dev/null || { echo "needs DOSBox: apt-get install dosbox" >&2; exit 1; }
	@$(CROSSCHECK) --runner dosbox --cand $(DOSBUILD)/NORVANE.COM

# Both ARM builds under qemu-user, on the whole Linux set of cases.
crosscheck-arm: build arm64 armhf
	@rc=0; for a in arm64:$(QEMU-arm64):$(ARM64BUILD) armhf:$(QEMU-armhf):$(ARMHFBUILD); do \
		set -- $$(echo $$a | tr : ' '); echo "== $$1"; \
		tests/crosscheck --ref $(BUILD)/norvane -n $(CROSSCHECK_N) --seed $(CROSSCHECK_SEED) -j $(JOBS) \
			--emulator $$2 --cand $$3/norvane || rc=1; \
	done; exit $$rc

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The .deb from the native build, one from each ARM build, the Windows .zip
# from the cross-build and the DOS NORVnnn.ZIP around NORVANE.COM. Each
# package-* target builds one .deb alone, with only its own build's tools.
package-deb: build
	@cd $(BUILD) && cpack -G DEB >/dev/null
	@ls $(BUILD)/norvane_*.deb

package-arm64 package-armhf: package-%: %
	@cd $(BUILD-$*) && cpack -G DEB >/dev/null
	@ls $(BUILD-$*)/norvane_*_$*.deb

package: package-deb package-arm64 package-armhf windows dos
	@cd $(WINBUILD) && cpack -G ZIP >/dev/null
	@command -v zip >/dev/null || { echo "needs Info-ZIP's zip: apt-get install zip" >&2; exit 1; }
	@cmake -DGROFF=$$(command -v groff) -DZIP=$$(command -v zip) -DSOURCE=$(CURDIR) \
		-DCOM=$(abspath $(DOSBUILD))/NORVANE.COM -DOUT=$(abspath $(DOSBUILD)) -P cmake/doszip.cmake
	@ls $(BUILD)/norvane_*.deb $(ARM64BUILD)/norvane_*.deb $(ARMHFBUILD)/norvane_*.deb $(WINBUILD)/norvane-*.zip \
		$(DOSBUILD)/NORV*.ZIP

# The Debian source package and its .debs as a distribution builds them:
# dpkg-buildpackage with debhelper from a tarball of the tracked files, glibc
# shared, the suite run (scripts/debian.sh), all in build-debian/.
DEBBUILD ?= build-debian
debian:
	@bash scripts/deps.sh debian
	@JOBS=$(JOBS) bash scripts/debian.sh $(DEBBUILD)

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS) -- --no-print-directory
	@cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS); rc=$$?; $(call skipped,under the sanitizers); exit $$rc

fuzz-build:
	@bash scripts/deps.sh build
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DNORVANE_FUZZ=ON -DNORVANE_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) -- --no-print-directory

# Each target for FUZZ_TIME seconds, from its seeds plus what earlier runs found.
fuzz: fuzz-build
	@f=$(abspath $(FUZZ_BUILD)); for t in $$(ls fuzz/seeds); do \
		mkdir -p $$f/corpus/$$t $$f/crashes; \
		echo "== fuzz_$$t for $(FUZZ_TIME) s"; \
		$$f/fuzz_$$t -max_total_time=$(FUZZ_TIME) -timeout=10 -rss_limit_mb=1024 $(FUZZ_FLAGS) \
			-close_fd_mask=1 -print_final_stats=1 -artifact_prefix=$$f/crashes/$$t- \
			$$f/corpus/$$t $(CURDIR)/fuzz/seeds/$$t 2>$$f/fuzz_$$t.log \
			|| { tail -40 $$f/fuzz_$$t.log; exit 1; }; \
		grep -E '^Done' $$f/fuzz_$$t.log; \
	done

# Timings, not tests: never part of make test or CI.
bench:
	@bash bench/run.sh

clean:
	rm -rf $(BUILD) $(WINBUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(DOSBUILD) $(ARM64BUILD) $(ARMHFBUILD) $(DEBBUILD)
