# Two entry points; each sets up what a fresh machine lacks.
#   make run   build and run the client under Wine
#   make test  build and run every test
# And one for a quick check while working:
#   make unit  build and run the tests that start no browser (no engine, e2e, installer or fuzz)
# CMake options go in CMAKE_OPTIONS, e.g. make test CMAKE_OPTIONS=-DVELMORA_PORTAL_HOST=x.example;
# a build folder is configured again whenever they change.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_OPTIONS ?=
UNIT_EXCLUDED_LABELS = engine|e2e|installer|fuzz

CONFIGURE = cmake --no-warn-unused-cli -S . -B $(BUILD_DIR) \
	-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
	-DCMAKE_BUILD_TYPE=MinSizeRel $(CMAKE_OPTIONS)
# What the build folder was last configured with, by this Makefile.
CONFIGURED = $(BUILD_DIR)/configured-by-make

.PHONY: run test unit build setup

run: build
	VELMORA_BUILD_DIR=$(abspath $(BUILD_DIR)) scripts/with-display.sh scripts/run-client.sh

test: build
	VELMORA_BUILD_DIR=$(abspath $(BUILD_DIR)) scripts/with-display.sh scripts/run-tests.sh

unit: build
	VELMORA_BUILD_DIR=$(abspath $(BUILD_DIR)) scripts/with-display.sh scripts/run-tests.sh \
		-LE '$(UNIT_EXCLUDED_LABELS)'

build: $(CONFIGURED)
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory -s

# A change of CMAKE_OPTIONS configures afresh, since an option dropped from
# them would stay in the cache. A folder configured by hand keeps its cache
# the first time.
$(CONFIGURED): setup
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ] || [ ! -f $@ ]; then \
		$(CONFIGURE) >/dev/null && echo '$(CONFIGURE)' > $@; \
	elif [ "$$(cat $@)" != '$(CONFIGURE)' ]; then \
		echo "build: configuring $(BUILD_DIR) afresh for CMAKE_OPTIONS='$(CMAKE_OPTIONS)'"; \
		$(CONFIGURE) --fresh >/dev/null && echo '$(CONFIGURE)' > $@; \
	fi

setup:
	@scripts/setup.sh
