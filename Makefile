# Thin wrapper over CMake: make, make run, make test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean

all: build

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Converts the bundled example node to format 5 and shows the drop file.
run: build
	@rm -rf $(BUILD)/example-out && mkdir -p $(BUILD)/example-out
	@cd examples/node1 && PATH="$$PWD:$$PATH" ../../$(BUILD)/norvane 5 ../../$(BUILD)/example-out/; \
		echo "exit code: $$?"
	@echo "--- $(BUILD)/example-out/DOOR.SYS ---"
	@cat $(BUILD)/example-out/DOOR.SYS | tr -d '\r'

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
