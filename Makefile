# Two commands do everything on a fresh Debian 12 machine:
#   make run    installs what is missing, builds, and starts the plotter
#   make test   installs what is missing, builds, and runs the unit, fuzz-replay and end-to-end
#               tests; it changes nothing outside the checkout and the temporary folder
# The Makefile is a front for CMake: every build folder below is configured in exactly one rule,
# once, and CMake keeps it up to date from then on. A plain
#   cmake -S . -B b && cmake --build b && ctest --test-dir b
# does the same as make test once scripts/install-deps.sh has run.
BUILD ?= build
JOBS ?= $(shell nproc)
# The end-to-end tests spend much of their time waiting for frames and windows, so twice as many
# run as there are cores.
TEST_JOBS ?= $(shell echo $$(( 2 * $$(nproc) )))
# make install PREFIX=...: where the program, its resources and its desktop files go (DESTDIR,
# when set, is put in front of it, for packaging).
PREFIX ?= /usr/local

.PHONY: all deps build run test test-package bench install deb screenshot clean
.PHONY: sanitize sanitize-build fuzz fuzz-build fuzz-corpus reliability
.PHONY: web web-run test-web

# Reliability (see the README): the whole test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the libFuzzer targets of fuzz/, each in a build folder of its own.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# The Debian package and make install are built in folders of their own, so that neither the
# package's flags nor an installation prefix ever reach the developer's build/.
DEB_BUILD ?= build-deb
INSTALL_BUILD ?= build-install
# The browser version (see the README): Emscripten's build in a folder of its own, served from
# localhost by make web-run on WEB_PORT.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Emscripten's tools run on node and need Debian's node modules, which a node from elsewhere on
# PATH does not look for.
WEB_ENV = NODE_PATH=/usr/share/nodejs
BUILD_FOLDERS = $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(INSTALL_BUILD) $(WEB_BUILD)

all: build

deps:
	@scripts/install-deps.sh

# ---- the configure rules, one per build folder ----
$(BUILD)/CMakeCache.txt: | deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

$(ASAN_BUILD)/CMakeCache.txt: | deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURVEMILL_SANITIZE=ON -DCURVEMILL_BENCH=OFF >/dev/null

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCURVEMILL_FUZZ=ON -DCURVEMILL_SANITIZE=ON -DCURVEMILL_TESTS=OFF -DCURVEMILL_BENCH=OFF >/dev/null

$(WEB_BUILD)/CMakeCache.txt: | deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCURVEMILL_WEB=ON >/dev/null

# For the prefix /usr, with the compiler and linker flags Debian builds its packages with
# (hardening included), without the tests and benchmarks.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
$(DEB_BUILD)/CMakeCache.txt: | deps
	@cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCURVEMILL_TESTS=OFF -DCURVEMILL_BENCH=OFF -DCURVEMILL_SANITIZE=OFF \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" >/dev/null

# The prefix is compiled in (the program looks for its resources there, and the manual page names
# it), so this folder's one setting, the prefix, is given again on every make install.
install-configure: | deps
	@cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX)) \
	  -DCURVEMILL_TESTS=OFF -DCURVEMILL_BENCH=OFF >/dev/null
.PHONY: install-configure

# ---- what the folders are used for ----
build: $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run.sh $(BUILD)/curvemill

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(TEST_JOBS) -LE bench

# The Debian package built, linted, installed, started and purged: it changes the machine (as root
# or with password-less sudo; skipped otherwise), so it is not part of make test. CI runs it.
test-package: build
	@bash tests/package/test_deb.sh $(BUILD)/curvemill

# The in-process benchmarks, the running program's cost beside a minimal window, the time a save
# keeps the user waiting, the memory a 16 MB paste costs and the browser version's figures (its
# frame against the native one, its first frame, its size); all run to the end, and any one's
# broken budget fails the target.
# The idle figures are a few clock ticks a second, so the running cost is measured over 20 s.
bench: build web
	@cmake --build $(BUILD) -j$(JOBS) --target web_references
	@status=0; bench/run.sh $(BUILD)/curvemill-bench || status=1; bench/window-cost.sh $(BUILD) 20 || status=1; \
	  bench/save-latency.sh $(BUILD) || status=1; bench/paste-memory.sh $(BUILD)/curvemill 16000000 || status=1; \
	  tests/web/run.sh $(WEB_BUILD) $(BUILD) figures || status=1; \
	  exit $$status

install: install-configure
	@cmake --build $(INSTALL_BUILD) -j$(JOBS) --target curvemill
	@cmake --install $(INSTALL_BUILD)

# The Debian package, $(BUILD)/curvemill_<version>_<arch>.deb.
deb: $(DEB_BUILD)/CMakeCache.txt
	@cmake --build $(DEB_BUILD) -j$(JOBS) --target curvemill
	@rm -f $(DEB_BUILD)/curvemill_*.deb
	@cd $(DEB_BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
	@mkdir -p $(BUILD) && cp $(DEB_BUILD)/curvemill_*.deb $(BUILD)/ && ls $(BUILD)/curvemill_*.deb

# Redraws docs/screenshot.png, the picture at the top of the README, with the real program.
screenshot: $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j$(JOBS) --target curvemill
	@scripts/screenshot.sh $(BUILD)/curvemill

# The unit tests with LeakSanitizer, then the end-to-end tests without it: the desktop libraries
# the real program loads (Mesa, GTK, fontconfig) keep memory to the end that it would report.
# The sanitized program is slower (its own drawing code, the curves' too, is instrumented), so its
# end-to-end tests run one at a time: two side by side starved each other's dialogs and clicks.
sanitize-build: $(ASAN_BUILD)/CMakeCache.txt
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

sanitize: sanitize-build
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS) -LE 'bench|e2e'
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j1 -L e2e

fuzz-build: $(FUZZ_BUILD)/CMakeCache.txt
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_expressions fuzz_input fuzz_binding fuzz_raster fuzz_selection fuzz_png

# Each target for FUZZ_SECONDS seconds (make fuzz FUZZ_SECONDS=600 for a longer run).
fuzz: fuzz-build
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Folds what fuzz runs found into the committed corpus, minimised (then review and commit it).
fuzz-corpus: fuzz-build
	@fuzz/run.sh --merge $(FUZZ_BUILD)

reliability: sanitize fuzz

# ---- the browser version ----
# The page, the program's .js and .wasm and its resources in $(WEB_BUILD)/.
web: $(WEB_BUILD)/CMakeCache.txt
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

web-run: web
	@echo "Curvemill in the browser: open http://127.0.0.1:$(WEB_PORT)/ (Control+C here stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD) >/dev/null

# The web version in Debian's Chromium, headless, against the desktop program's pictures and lines
# (drawn by the software executor in $(BUILD)); its timed figures are make bench's.
test-web: web $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j$(JOBS) --target web_references
	@tests/web/run.sh $(WEB_BUILD) $(BUILD)

clean:
	rm -rf $(BUILD_FOLDERS)
