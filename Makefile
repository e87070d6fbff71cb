# Thin wrapper over CMake: make, make run, make test, make sanitize, make fuzz, make bench.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAN_BUILD ?= build-san
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 60
FUZZ_CXX ?= clang++
# Inputs past the readers' 4 KB buffer, so lines cross a refill.
FUZZ_FLAGS ?= -max_len=16384

.PHONY: all build run test sanitize fuzz-build fuzz bench clean

all: build

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# Converts the bundled example node to format 5 and shows the drop file.
run: build
	@rm -rf $(BUILD)/example && mkdir -p $(BUILD)/example/out
	@cp examples/node1/* $(BUILD)/example/
	@cd $(BUILD)/example && ../norvane 5 out/; echo "exit code: $$?"
	@echo "--- $(BUILD)/example/out/DOOR.SYS (CR LF shown as \$$) ---"
	@cat -A $(BUILD)/example/out/DOOR.SYS | sed 's/\^M\$$$$/$$/'

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS) -- --no-print-directory
	@cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz-build:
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
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
