# make        build into build/ (poolsheets, ZOV, poolstate and poolprint in build/bin/)
# make demo   install what is missing, build the programs, create
#             demo/pool.state with the sample pool when missing, start it
# make test   install what is missing, build, run every test
# make install PREFIX=P   the programs in P/bin, manual pages in P/share/man/man1
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
PROGRAMS = poolsheets ZOV poolstate poolprint

.PHONY: all build programs demo test bench deps install clean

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

demo: programs
	@mkdir -p demo
	@test -f demo/pool.state || $(BUILD)/bin/poolstate new demo/pool.state --sample
	$(BUILD)/bin/poolsheets demo/pool.state

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

install: programs
	cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD)
