# Two commands do everything on a fresh Debian 12 machine:
#   make run    installs what is missing, builds, and starts the plotter
#   make test   installs what is missing, builds, and runs every test (unit and end-to-end)
BUILD ?= build
JOBS ?= $(shell nproc)
# make install PREFIX=...: where the program, its resources and its desktop files go (DESTDIR,
# when set, is put in front of it, for packaging).
PREFIX ?= /usr/local

.PHONY: all deps build run test bench install deb screenshot clean
.PHONY: sanitize fuzz fuzz-build fuzz-corpus reliability

# Reliability (see the README): the whole test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the libFuzzer targets of fuzz/, each in a build folder of its own.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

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

# The in-process benchmarks, then the running program's cost beside a minimal window; both run
# to the end, and either one's broken budget fails the target.
bench: build
	@status=0; bench/run.sh $(BUILD)/curvemill-bench || status=1; bench/window-cost.sh $(BUILD) || status=1; exit $$status

# The prefix is compiled in (the program looks for its resources there), so it is set before
# building.
install: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX)) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target curvemill
	@cmake --install $(BUILD)

# The Debian package, $(BUILD)/curvemill_<version>_<arch>.deb, built in a folder of its own for the
# prefix /usr, with the compiler and linker flags Debian builds its packages with (hardening
# included), without the tests and benchmarks.
DEB_BUILD ?= build-deb
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: deps
	@cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCURVEMILL_TESTS=OFF -DCURVEMILL_BENCH=OFF -DCURVEMILL_SANITIZE=OFF \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" >/dev/null
	@cmake --build $(DEB_BUILD) -j$(JOBS) --target curvemill
	@rm -f $(DEB_BUILD)/curvemill_*.deb
	@cd $(DEB_BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
	@mkdir -p $(BUILD) && cp $(DEB_BUILD)/curvemill_*.deb $(BUILD)/ && ls $(BUILD)/curvemill_*.deb

# Redraws docs/screenshot.png, the picture at the top of the README, with the real program.
screenshot: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target curvemill
	@scripts/screenshot.sh $(BUILD)/curvemill

# The unit tests with LeakSanitizer, then the end-to-end tests without it: the desktop libraries
# the real program loads (Mesa, GTK, fontconfig) keep memory to the end that it would report.
# The sanitized program is slower (its own drawing code, the curves' too, is instrumented), so its
# end-to-end tests run one at a time: two side by side starved each other's dialogs and clicks.
sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURVEMILL_SANITIZE=ON -DCURVEMILL_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS) -LE 'bench|e2e'
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j1 -L e2e

fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCURVEMILL_FUZZ=ON -DCURVEMILL_SANITIZE=ON -DCURVEMILL_TESTS=OFF -DCURVEMILL_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_expressions fuzz_input fuzz_binding fuzz_raster fuzz_selection fuzz_png

# Each target for FUZZ_SECONDS seconds (make fuzz FUZZ_SECONDS=600 for a longer run).
fuzz: fuzz-build
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Folds what fuzz runs found into the committed corpus, minimised (then review and commit it).
fuzz-corpus: fuzz-build
	@fuzz/run.sh --merge $(FUZZ_BUILD)

reliability: sanitize fuzz

clean:
	rm -rf $(BUILD)
