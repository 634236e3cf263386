# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up in two commands: `make run` and `make test`. Each target installs
# the Debian packages it needs that are missing; SETUP=0 installs nothing and
# says what is missing instead. A plain `make` builds the program alone and
# installs nothing.
BUILD_DIR ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)

.PHONY: test-alone test-listening test-page test-sanitized pot all setup configure build test check-format build-release build-sanitize run build-run bench install package clean web scorm setup-tests setup-web setup-package test-web bench-web

all: SETUP ?= 0
all: build-run

# What building and running the program need; make test, make web and make package add their own.
setup:
	@SETUP=$(SETUP) bash tools/setup.sh

setup-tests:
	@SETUP=$(SETUP) bash tools/setup.sh --tests

setup-web:
	@SETUP=$(SETUP) bash tools/setup.sh --web

setup-package:
	@SETUP=$(SETUP) bash tools/setup.sh --package

# ccache, where it is installed, launches the compilers, so that a build
# directory made afresh (a new clone's, the sanitizer's after make clean)
# compiles only what changed since a build of the same files with the same
# flags. Paths under this tree are hashed relative to it, so that two clones
# share what they can (all but what carries debugging information, which
# names its directory). Without ccache the launcher is cleared, so that a
# build directory configured with it still builds. em++ is a wrapper script
# whose own date says nothing of the compiler behind it: for it the
# installed versions of Debian's emscripten and clang stand for the compiler.
export CCACHE_BASEDIR := $(CURDIR)
CCACHE_LAUNCHER = $$(command -v ccache || true)
WITH_CCACHE = -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE_LAUNCHER) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE_LAUNCHER)
EM_CCACHE_LAUNCHER = "$$(command -v ccache >/dev/null && echo "env;CCACHE_COMPILERCHECK=dpkg-query -W emscripten clang-14;$$(command -v ccache)")"
EM_WITH_CCACHE = -DCMAKE_C_COMPILER_LAUNCHER=$(EM_CCACHE_LAUNCHER) -DCMAKE_CXX_COMPILER_LAUNCHER=$(EM_CCACHE_LAUNCHER)

# A build directory is configured when it is new, or when this Makefile
# (which holds its options) is newer than the build system CMake wrote from
# it; otherwise the build configures itself again where a CMakeLists.txt
# changed, and make test does not pay for the same configuration three times.
configured = [ -f $(1)/Makefile ] && [ $(1)/Makefile -nt Makefile ] ||

# The working build: every test, the benchmarks too, and warnings are errors.
configure: setup-tests
	@$(call configured,$(BUILD_DIR)) cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOMMERFUGL_WERROR=ON -DSOMMERFUGL_BENCH=ON \
		$(WITH_CCACHE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test; the code's format; the browser edition's tests in Chromium,
# Firefox ESR and WebKitGTK; the browser benchmark once, briefly, to show it
# still runs (it asserts nothing about time); what ships once more as a release build; then
# every test again built with AddressSanitizer and UndefinedBehaviorSanitizer,
# but for those that listen with Orca (label orca): they drive the program
# along the same paths as the tests on the accessibility bus, which run there
# too, and would add more than a minute.
RELEASE_DIR ?= build-release
SANITIZE_DIR ?= build-sanitize
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
#
# Most of the tests' time is spent waiting on the lesson's own pace (Orca
# listening to a window, a browser flying the lesson on real time) rather
# than on the processor, so make test runs them in three lanes side by side,
# each with its output in $(TEST_LOGS), printed when all have ended:
# - listening: every test of the desktop that meets a desktop session's
#   stack with Orca, one after the other (label real-stack). Only one Orca
#   may run on a machine.
# - sanitized: the release and the sanitizer build, compiled at the lowest
#   priority (nice 19, so that the tests' programs, browsers and screen
#   readers come first; their output in $(BUILDS_BEHIND_LOG), and a build
#   that fails fails make test), then the sanitizer build's tests but those
#   labelled orca. Each of its desktop sessions has a bus and a display of
#   its own.
# - page: the rest of build/'s tests, then the page's test files in node,
#   one at a time, longest first.
# When all have ended, the page's screen-reader tests and its pictures run
# alone (test-alone, below).
# The page's test files are shared out (web/tests/take_files.sh): a lane
# whose own tests are done takes those no lane has begun yet; each runs
# once, whichever lane takes it. The lane free first then runs the short
# benchmark. Every lane runs to its end, and make test fails if one of them
# failed, and names it. make test-listening, make test-page, make
# test-sanitized and make test-alone run those parts alone.
BUILDS_BEHIND_LOG = $(BUILD_DIR)/builds-behind.log
TEST_LOGS = $(BUILD_DIR)/test-logs
LANES = listening sanitized page
BENCH_TAKEN = $(TAKEN)/bench-web
# The short benchmark, in the lane free first.
TAKE_BENCH = { mkdir -p $(TAKEN); ! mkdir $(BENCH_TAKEN) 2>/dev/null || $(MAKE) bench-web SHORT=1 SETUP=0; }
test: setup-tests build check-format scorm
	@mkdir -p $(TEST_LOGS) && rm -rf $(TEST_LOGS)/*.log $(TAKEN)
	@start=$$(date +%s); \
	( status=0; \
	  $(MAKE) test-listening LANE_NEEDS= || status=1; \
	  $(TAKE_PAGE_TESTS) || status=1; \
	  $(TAKE_BENCH) || status=1; \
	  exit $$status ) >$(TEST_LOGS)/listening.log 2>&1 & listening=$$!; \
	( status=0; \
	  if nice -n 19 $(MAKE) build-release build-sanitize >$(BUILDS_BEHIND_LOG) 2>&1; then \
	      $(MAKE) test-sanitized SANITIZED_NEEDS= || status=1; \
	  else \
	      cat $(BUILDS_BEHIND_LOG); echo "make test: the release or the sanitizer build failed"; status=1; \
	  fi; \
	  $(TAKE_PAGE_TESTS) || status=1; \
	  $(TAKE_BENCH) || status=1; \
	  exit $$status ) >$(TEST_LOGS)/sanitized.log 2>&1 & sanitized=$$!; \
	( status=0; \
	  $(MAKE) test-page LANE_NEEDS= TAKEN_AFRESH=0 || status=1; \
	  $(TAKE_BENCH) || status=1; \
	  exit $$status ) >$(TEST_LOGS)/page.log 2>&1 & page=$$!; \
	failed=""; \
	wait $$listening || failed="$$failed listening"; \
	wait $$sanitized || failed="$$failed sanitized"; \
	wait $$page || failed="$$failed page"; \
	for lane in $(LANES); do \
		echo "==== make test, lane $$lane ($(TEST_LOGS)/$$lane.log)"; cat $(TEST_LOGS)/$$lane.log; \
	done; \
	for lane in $(LANES); do \
		echo "make test: lane $$lane ended $$(($$(stat -c %Y $(TEST_LOGS)/$$lane.log) - start)) s after the lanes began"; \
	done; \
	if [ -n "$$failed" ]; then echo "make test failed in:$$failed"; exit 1; fi
	@$(MAKE) test-alone LANE_NEEDS=

# What runs after the lanes, away from their browsers: the page with a
# screen reader (Orca and the accessibility bus, in real Chromium and Firefox
# windows, one after the other), whose waits for the bus and for Orca's
# speech ran out beside the lanes now and then, and beside them the pictures
# of the page (one Chromium on virtual time), where Chromium's capture of the
# page just started now and then never came beside the lanes. The pictures'
# output is printed when both have ended.
PAGE_TESTS_ALONE = web/tests/screen.test.mjs
test-alone: $(LANE_NEEDS)
	@mkdir -p $(TEST_LOGS); status=0; \
	( $(WEB_TEST_ENV) ENGINES= node --test --test-timeout=300000 $(PAGE_TESTS_ALONE) ) >$(TEST_LOGS)/pictures.log 2>&1 & pictures=$$!; \
	( cd $(WEB_DIR) && ctest --output-on-failure -L screen-reader ) || status=1; \
	wait $$pictures || { status=1; failed=" pictures"; }; \
	echo "==== the page's pictures ($(TEST_LOGS)/pictures.log)"; cat $(TEST_LOGS)/pictures.log; \
	[ -z "$$failed" ] || echo "make test-alone failed in:$$failed"; \
	exit $$status

# The parts of the lanes, each also to be run alone; make test has built what
# they need before it starts them, and has them build nothing.
# The page's test files, longest first (measured); files not named here come
# last, but for those that run alone after the lanes (test-alone).
PAGE_TESTS_LONGEST = engines platform practice platform_return language sentences page read_aloud
WEB_TEST_ORDER = $(foreach name,$(PAGE_TESTS_LONGEST),web/tests/$(name).test.mjs) \
                 $(filter-out $(PAGE_TESTS_ALONE) $(foreach name,$(PAGE_TESTS_LONGEST),web/tests/$(name).test.mjs),$(wildcard web/tests/*.test.mjs))
TAKEN = $(TEST_LOGS)/taken
TAKE_PAGE_TESTS = $(WEB_TEST_ENV) ENGINES= bash web/tests/take_files.sh $(TAKEN) $(WEB_TEST_ORDER)
LANE_NEEDS = build scorm
SANITIZED_NEEDS = build-sanitize
test-listening: $(LANE_NEEDS)
	@cd $(BUILD_DIR) && ctest --output-on-failure -L real-stack

test-page: $(LANE_NEEDS)
	@$(if $(filter 0,$(TAKEN_AFRESH)),,rm -rf $(TAKEN))
	@status=0; \
	( cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE real-stack ) || status=1; \
	$(TAKE_PAGE_TESTS) || status=1; \
	exit $$status

test-sanitized: $(SANITIZED_NEEDS)
	@cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -LE orca

# Every CTest test built with AddressSanitizer and UndefinedBehaviorSanitizer, with warnings as errors.
build-sanitize: setup-tests
	@$(call configured,$(SANITIZE_DIR)) cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DSOMMERFUGL_WERROR=ON -DSOMMERFUGL_SANITIZE=ON \
		$(WITH_CCACHE) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)

check-format: setup-tests
	@mkdir -p $(BUILD_DIR)
	@bash tools/source_files.sh . >$(BUILD_DIR)/source-files
	@grep -z -E '\.(cpp|h)$$' $(BUILD_DIR)/source-files | xargs -0 -r clang-format --dry-run --Werror
	@echo "format: every C++ file is as clang-format would write it"

# What ships, built as make run and make package build it (a release, without
# the tests and the benchmarks), with warnings as errors, so that the
# optimiser's warnings, which the working build does not see, are found here
# rather than by a packager.
build-release: setup
	@$(call configured,$(RELEASE_DIR)) cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSOMMERFUGL_WERROR=ON -DBUILD_TESTING=OFF \
		-DSOMMERFUGL_BENCH=OFF $(WITH_CCACHE) >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# The program alone, as a release: no test, no benchmark, and a newer
# compiler's new warning does not stop the window from opening.
RUN_DIR ?= build-run
build-run: setup
	@$(call configured,$(RUN_DIR)) cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSOMMERFUGL_BENCH=OFF \
		$(WITH_CCACHE) >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target sommerfugl

run: build-run
	@$(RUN_DIR)/app/sommerfugl

# FULL=1 times the whole flight through the farewell; CPU_SECONDS sets the CPU measurement (60 s).
CPU_SECONDS ?= 60
bench: build
	@$(BUILD_DIR)/bench/sommerfugl-bench-tick
	@$(BUILD_DIR)/bench/sommerfugl-bench-window timeline $(if $(FULL),--full)
	@$(BUILD_DIR)/bench/sommerfugl-bench-window repaint
	@$(BUILD_DIR)/bench/sommerfugl-bench-window soak
	@$(BUILD_DIR)/bench/sommerfugl-bench-window footprint $(CPU_SECONDS)

# The browser edition: $(WEB_DIR)/sommerfugl.html, one file with everything
# inside, and $(WEB_DIR)/sommerfugl-trace.js, the trace tool for node.
WEB_DIR ?= build-web
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
web: setup-web
	@mkdir -p $(WEB_DIR)
	@$(call configured,$(WEB_DIR)) $(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) $(EM_WITH_CCACHE) >$(WEB_DIR)/configure.log 2>&1 \
		|| { cat $(WEB_DIR)/configure.log; exit 1; }
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

# The page as a SCORM 1.2 package for Canvas, Moodle and other learning
# platforms: $(WEB_DIR)/sommerfugl-scorm.zip, the same bytes on every build.
scorm: web
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR) --target sommerfugl-scorm

# The browser edition's tests, in Chromium, Firefox ESR and WebKitGTK, against
# the desktop's trace tool and window picture.
WEB_TEST_ENV = SOMMERFUGL_PAGE=$(WEB_DIR)/sommerfugl.html SOMMERFUGL_NODE_TRACE=$(WEB_DIR)/sommerfugl-trace.js \
               SOMMERFUGL_NATIVE_TRACE=$(BUILD_DIR)/tools/sommerfugl-trace \
               SOMMERFUGL_WINDOW_GRAB=$(BUILD_DIR)/tests/support/sommerfugl-window-grab \
               SOMMERFUGL_LAYOUT=$(BUILD_DIR)/tests/support/layout.json
# ENGINE=firefox (or webkit, chromium, or a comma-separated list) runs the
# checks of those engines alone (the page's own, and the page inside a
# learning platform), and the Chromium-only tests with chromium.
WEB_TESTS = $(if $(ENGINE),$(if $(findstring chromium,$(ENGINE)),web/tests/*.test.mjs,web/tests/engines.test.mjs web/tests/platform.test.mjs web/tests/platform_return.test.mjs \
                web/tests/practice.test.mjs),web/tests/*.test.mjs)
# Then the page with a screen reader in real Chromium and Firefox windows
# (about a minute and a half; SCREEN_READER=0 or an ENGINE leaves them out).
test-web: setup-tests build scorm
	@$(WEB_TEST_ENV) ENGINES=$(ENGINE) node --test --test-timeout=300000 $(WEB_TESTS)
	@cd $(WEB_DIR) && ctest --output-on-failure $(if $(ENGINE)$(filter 0,$(SCREEN_READER)),-LE screen-reader)

# SHORT=1: every part briefly, to show that the benchmark still completes (make test runs it so).
# It holds the page to the desktop's trace and sizes: those two it builds, not the whole working build.
bench-web: setup-tests configure web
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target sommerfugl-layout sommerfugl-trace
	@$(WEB_TEST_ENV) SHORT=$(SHORT) node web/bench/bench.mjs

# make install PREFIX=/some/where (default /usr/local), from the program's own release build.
PREFIX ?= /usr/local
install: build-run
	@cmake --build $(RUN_DIR) -j $(JOBS)
	@cmake --install $(RUN_DIR) --prefix $(PREFIX)

# A Debian package in build/, for dpkg -i: debhelper builds it from debian/,
# with dpkg-buildpackage, in a copy of the source tree (in a clone, the files
# git knows, as they stand; in an unpacked tarball, every file but the build
# directories), so that nothing is written beside the work tree.
PACKAGE_DIR ?= build-package
# ccache, where it was installed when make started, for the package's
# compiles too; debhelper gives the build a home of its own, so the cache is
# named. Debian's flags map the tree's path out of what is compiled
# (-ffile-prefix-map), so paths are hashed relative to the copy, and a copy
# elsewhere (another clone's, the test's) finds what this one compiled.
ifneq ($(shell command -v ccache),)
package: export CMAKE_C_COMPILER_LAUNCHER := $(shell command -v ccache)
package: export CMAKE_CXX_COMPILER_LAUNCHER := $(shell command -v ccache)
package: export CCACHE_DIR := $(shell ccache -k cache_dir)
package: export CCACHE_BASEDIR := $(abspath $(PACKAGE_DIR))
endif
package: setup-package
	@rm -rf $(PACKAGE_DIR)
	@mkdir -p $(PACKAGE_DIR)/sommerfugl
	@bash tools/source_files.sh . $(PACKAGE_DIR) >$(PACKAGE_DIR)/files
	@tar --null --no-recursion -T $(PACKAGE_DIR)/files -cf - | tar -xf - -C $(PACKAGE_DIR)/sommerfugl
	@cd $(PACKAGE_DIR)/sommerfugl && DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" \
		dpkg-buildpackage -us -uc -b >../build.log 2>&1 \
		|| { tail -n 60 ../build.log; echo "dpkg-buildpackage failed: $(PACKAGE_DIR)/build.log"; exit 1; }
	@mkdir -p $(BUILD_DIR)
	@cp $(PACKAGE_DIR)/sommerfugl_*.deb $(BUILD_DIR)/
	@ls $(BUILD_DIR)/sommerfugl_*.deb

clean:
	@rm -rf $(BUILD_DIR) $(RUN_DIR) $(RELEASE_DIR) $(SANITIZE_DIR) $(WEB_DIR) $(PACKAGE_DIR)

# The template of the translations, po/sommerfugl.pot, written afresh from the
# sources; then each catalogue takes in what is new (msgmerge), for its
# translator to fill in.
pot:
	@sh tools/update_pot.sh . po/sommerfugl.pot
	@for language in $$(sed 's/#.*//' po/LINGUAS); do \
		msgmerge --quiet --update --backup=none po/$$language.po po/sommerfugl.pot; done
	@echo "po/sommerfugl.pot is current; new messages wait untranslated in po/*.po"
