# The project's commands; each installs what is missing first.
BUILD_DIR  ?= build
TEST_DIR   ?= build-test
BENCH_DIR  ?= build-bench
FUZZ_DIR   ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS       ?= $(shell nproc)
# More options for the configure step of make build (.ci/run: -DK4M_WARNINGS_AS_ERRORS=ON
# -DK4M_BUILD_BENCH=ON).
CMAKE_ARGS ?=

.PHONY: test bench fuzz deps build run clean

# The Debian packages that a command needs, by the set it names (scripts/install-deps): the
# editor's for build, Xvfb too for run where there is no display, the tests', benchmarks' or
# fuzzer's too for test, bench and fuzz. A target's set holds for what it depends on (run: build).
DEPS_SET = build
run: DEPS_SET = run
test: DEPS_SET = test
bench: DEPS_SET = bench
fuzz: DEPS_SET = fuzz

deps:
	bash scripts/install-deps $(DEPS_SET)

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds and starts the editor; without a display, or where the one named does not answer, on a
# virtual one (xvfb-run).
run: build
	@if bash scripts/display-answers; then \
		$(BUILD_DIR)/editor/k4m-editor; \
	else \
		echo "run: no display (none that answers at DISPLAY=$$DISPLAY WAYLAND_DISPLAY=$$WAYLAND_DISPLAY);" \
			"starting the editor under xvfb-run"; \
		xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/editor/k4m-editor; \
	fi

# Root's run in a user's clone (sudo make test) gives what it made back to the user who ran sudo,
# whether it passed or not, so that the user's own make test and make clean still work.
HAND_BACK = if [ "$$(id -u)" = 0 ] && [ -n "$${SUDO_UID:-}" ]; then \
		chown -R "$$SUDO_UID:$${SUDO_GID:-$$SUDO_UID}" $(TEST_DIR); fi

# Every test has a time limit of its own (K4M_TEST_TIMEOUT of tests/CMakeLists.txt, longer for the
# Xvfb tests); --timeout gives one to any test that should come without it. The run ends with the
# tests that were skipped, each with what it needs (tests/support/skipped_tests.sh).
test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK4M_BUILD_TESTS=ON || { $(HAND_BACK); exit 1; }
	cmake --build $(TEST_DIR) -j $(JOBS) || { $(HAND_BACK); exit 1; }
	status=0; (cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 120) || status=$$?; \
		bash tests/support/skipped_tests.sh $(TEST_DIR); $(HAND_BACK); exit $$status

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DK4M_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash bench/run $(BENCH_DIR)

# The Keytable reader under libFuzzer for FUZZ_SECONDS (make test runs it for a few seconds).
fuzz: deps
	cmake -S tests/fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	bash tests/fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(BENCH_DIR) $(FUZZ_DIR)
