# Thin wrapper over CMake: make, make run, make test, make bench.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench clean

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

# Timings, not tests: never part of make test or CI.
bench:
	@bash bench/run.sh

clean:
	rm -rf $(BUILD)
