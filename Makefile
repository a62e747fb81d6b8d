# make demo: build, run the programs against the simulated base, plot the run. make test: build
# and run every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian's ament and colcon need Debian's Python, not whatever python3 comes first on PATH.
PYTHON_FLAG := $(shell test -x /usr/bin/python3 && echo -DPython3_EXECUTABLE=/usr/bin/python3)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test test-sanitizers test-tsan colcon-test demo clean install deb

all: build

deps:
	./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) $(PYTHON_FLAG) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The bundled library as ROS 2 packages (rclcpp, the message packages, rosidl_default_generators
# and rosidl_default_runtime) with setup.sh and setup.bash, for users' own packages: into PREFIX,
# under DESTDIR when it is set. make deb makes a Debian package of the same, for /opt/rclcpp_lite,
# in $(BUILD_DIR)/packages/.
PREFIX ?= /opt/rclcpp_lite
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --component rclcpp_lite --prefix "$(PREFIX)"

deb: build
	cpack --config $(BUILD_DIR)/CPackConfig-rclcpp_lite.cmake -B $(BUILD_DIR)/packages

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in a tree of its own.
test-sanitizers:
	$(MAKE) test BUILD_DIR=$(BUILD_DIR)-sanitizers CMAKE_FLAGS="-DENABLE_SANITIZERS=ON $(CMAKE_FLAGS)"

# The library's own tests built with ThreadSanitizer: the executor is used from several threads.
test-tsan: deps
	cmake -S . -B $(BUILD_DIR)-tsan $(PYTHON_FLAG) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DENABLE_THREAD_SANITIZER=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)-tsan -j $(JOBS)
	TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/rclcpp_lite/rclcpp/test/tsan_suppressions.txt $(TSAN_OPTIONS)" \
	  ctest --test-dir $(BUILD_DIR)-tsan --output-on-failure -j $(JOBS) -L unit

# The ROS tool chain: colcon builds and tests the package as a ROS workspace would.
colcon-test: deps
	colcon --log-base $(BUILD_DIR)-colcon/log build --build-base $(BUILD_DIR)-colcon/build \
	  --install-base $(BUILD_DIR)-colcon/install --cmake-args $(PYTHON_FLAG)
	colcon --log-base $(BUILD_DIR)-colcon/log test --build-base $(BUILD_DIR)-colcon/build \
	  --install-base $(BUILD_DIR)-colcon/install --ctest-args -j $(JOBS)
	colcon test-result --test-result-base $(BUILD_DIR)-colcon/build --verbose

# libFuzzer on the library's parsers of outside input (CDR samples, service payloads, the
# command line, names, params files), each target for FUZZ_SECONDS under AddressSanitizer and
# UBSan, in a clang tree of its own. A finding fails the run; its input is kept in
# $(BUILD_DIR)-fuzz/artifacts/<target>/. FUZZ_TARGETS picks some of them.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= cdr framed ros_args names params_file
.PHONY: fuzz fuzz-ci clean-fuzz
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_DIR)-fuzz $(PYTHON_FLAG) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUNDLED_RCLCPP=ON -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF \
	  $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)-fuzz --target fuzzers -j $(JOBS)
	./fuzz/run.sh $(BUILD_DIR)-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The short run CI makes: 20 s a target.
fuzz-ci:
	$(MAKE) fuzz FUZZ_SECONDS=20

clean: clean-fuzz
clean-fuzz:
	rm -rf $(BUILD_DIR)-fuzz

# make demo DURATION=8 for a run of another length (seconds); Ctrl-C ends it sooner.
# make demo SECURE=1 secures the run (ROS 2 security enclaves, a fresh keystore).
DURATION ?= 20
SECURE ?= 0
demo: build
	DURATION="$(DURATION)" SECURE="$(SECURE)" ./tools/demo.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-sanitizers $(BUILD_DIR)-tsan $(BUILD_DIR)-colcon

# Speed and memory of the two programs against references written directly on Cyclone DDS's C
# API (bench/), built in Release in a tree of their own, on loopback in DDS domains no test
# uses. QUICK=1 makes a short run, ROUNDS=N runs N rounds instead of 5, ONLY=a,b only those
# variants (twirldrive, twirldrive_no_rosout, gyrowatch, gyrowatch_no_rosout, twirldrive_scale,
# gyrowatch_scale). CI does not run it; the table goes to $(BUILD_DIR)-bench/.
BENCH_DIR = $(BUILD_DIR)-bench
.PHONY: bench clean-bench
bench: deps
	mkdir -p $(BENCH_DIR) && touch $(BENCH_DIR)/AMENT_IGNORE
	cmake -S . -B $(BENCH_DIR)/product $(PYTHON_FLAG) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR)/product --target twirldrive gyrowatch -j $(JOBS)
	cmake -S bench -B $(BENCH_DIR)/references -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR)/references -j $(JOBS)
	/usr/bin/python3 bench/run_bench.py --product-dir $(BENCH_DIR)/product \
	  --references-dir $(BENCH_DIR)/references --work-dir $(BENCH_DIR)/runs \
	  --out $(BENCH_DIR)/bench-results.md $(if $(filter-out 0,$(QUICK)),--quick) \
	  $(if $(ROUNDS),--rounds $(ROUNDS)) $(if $(ONLY),--only $(ONLY))

clean: clean-bench
clean-bench:
	rm -rf $(BENCH_DIR)

# gyrowatch under a long stream: SOAK_MESSAGES IMU messages from a reliable keep-all publisher
# (a million by default; make test's run sends 200,000). It has no time limit of its own.
SOAK_MESSAGES ?= 1000000
.PHONY: soak
soak: build
	SOAK_MESSAGES="$(SOAK_MESSAGES)" $(BUILD_DIR)/test/test_e2e_soak
