# make        build into build/ (poolsheets, ZOV and poolstate in build/bin/)
# make demo   build, create demo/pool.state with the sample pool when missing, start it
# make test   install what is missing, build, run every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build demo test bench deps clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@mkdir -p demo
	@test -f demo/pool.state || $(BUILD)/bin/poolstate new demo/pool.state --sample
	$(BUILD)/bin/poolsheets demo/pool.state

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
