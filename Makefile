# Two commands do everything on a fresh Debian 12 machine:
#   make run    installs what is missing, builds, and starts the plotter
#   make test   installs what is missing, builds, and runs every test (unit and end-to-end)
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run.sh $(BUILD)/curvemill

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE bench

bench: build
	@$(BUILD)/curvemill-bench

clean:
	rm -rf $(BUILD)
