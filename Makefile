# make        build into build/ (poolsheets, ZOV, poolstate and poolprint in build/bin/)
# make demo   install what is missing, build the programs, create
#             demo/pool.state with the sample pool when missing, and start
#             the suite's menu, ZOV, on it (DEMO=DIR puts the pool elsewhere)
# make test   install what is missing, build, run every test
# make install PREFIX=P   the programs in P/bin, manual pages in P/share/man/man1
# make test-sanitize   the tests built with AddressSanitizer and UBSan, run through ctest
# make fuzz   build the fuzz targets with clang and run each for FUZZ_SECONDS
# make soak   the crash soak with SOAK_KILLS kills (default 200)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_KILLS ?= 200
DEMO ?= demo
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
PROGRAMS = poolsheets poolsheets_print ZOV poolstate poolprint

.PHONY: all build programs demo test bench deps install clean test-sanitize fuzz fuzz-build soak

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only the programs: a first run need not wait for the tests and benchmarks.
programs: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

# The suite opens on its own menu: the week's screens run there, and choices 1
# and 2 start poolsheets.
demo: programs
	@mkdir -p "$(DEMO)"
	@test -f "$(DEMO)/pool.state" || $(BUILD)/bin/poolstate new "$(DEMO)/pool.state" --sample
	$(BUILD)/bin/ZOV "$(DEMO)/pool.state"

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Any sanitizer report ends the test that caused it.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DPOOLSHEETS_SANITIZE=ON -DPOOLSHEETS_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^(e2e_|install_)'
	# The end-to-end scripts and the install test time the program's endings and run it under
	# strace, where the leak check at exit is too slow or cannot run at all.
	cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -R '^(e2e_|install_)'

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPOOLSHEETS_FUZZ=ON \
	  -DPOOLSHEETS_TESTS=OFF -DPOOLSHEETS_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

soak: build
	POOLSHEETS_SOAK_KILLS=$(SOAK_KILLS) bash tests/e2e/crash_soak.sh $(BUILD)/bin

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

install: programs
	cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
