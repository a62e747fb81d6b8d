# make demo: build and run the two programs. make test: build and run every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian's ament and colcon need Debian's Python, not whatever python3 comes first on PATH.
PYTHON_FLAG := $(shell test -x /usr/bin/python3 && echo -DPython3_EXECUTABLE=/usr/bin/python3)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test demo clean

all: build

deps:
	./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) $(PYTHON_FLAG) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

demo: build
	./tools/demo.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
