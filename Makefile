# Two entry points; each sets up what a fresh machine lacks.
#   make run   build and run the client under Wine
#   make test  build and run every test
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build setup

run: build
	VELMORA_BUILD_DIR=$(abspath $(BUILD_DIR)) scripts/with-display.sh scripts/run-client.sh

test: build
	VELMORA_BUILD_DIR=$(abspath $(BUILD_DIR)) scripts/with-display.sh scripts/run-tests.sh

build: setup
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || cmake -S . -B $(BUILD_DIR) \
		-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
		-DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory -s

setup:
	@scripts/setup.sh
