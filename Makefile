# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up in two commands: `make run` and `make test`.
BUILD_DIR ?= build
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test check-format build-release run bench install package clean

all: build

setup:
	@bash tools/setup.sh

# The working build: warnings are errors here, and the benchmarks are built too.
configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOMMERFUGL_WERROR=ON -DSOMMERFUGL_BENCH=ON >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test; the code's format; the whole tree once more as a release build;
# then every test again built with AddressSanitizer and UndefinedBehaviorSanitizer.
RELEASE_DIR ?= build-release
SANITIZE_DIR ?= build-sanitize
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test: build check-format
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) build-release
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DSOMMERFUGL_WERROR=ON -DSOMMERFUGL_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

check-format: setup
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
	@echo "format: every C++ file is as clang-format would write it"

build-release: setup
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSOMMERFUGL_WERROR=ON -DSOMMERFUGL_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/app/sommerfugl

# FULL=1 times the whole flight through the farewell; CPU_SECONDS sets the CPU measurement (60 s).
CPU_SECONDS ?= 60
bench: build
	@$(BUILD_DIR)/bench/sommerfugl-bench-tick
	@$(BUILD_DIR)/bench/sommerfugl-bench-window timeline $(if $(FULL),--full)
	@$(BUILD_DIR)/bench/sommerfugl-bench-window repaint
	@$(BUILD_DIR)/bench/sommerfugl-bench-window soak
	@$(BUILD_DIR)/bench/sommerfugl-bench-window footprint $(CPU_SECONDS)

# make install PREFIX=/some/where (default /usr/local)
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package in build/, for dpkg -i. Built in a tree of its own, as a
# release without the tests and the benchmarks, so it needs nothing but Qt.
PACKAGE_DIR ?= build-package
package: setup
	@cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSOMMERFUGL_BENCH=OFF >/dev/null
	@cmake --build $(PACKAGE_DIR) -j $(JOBS)
	@rm -f $(PACKAGE_DIR)/sommerfugl_*.deb
	@cd $(PACKAGE_DIR) && cpack -G DEB >/dev/null
	@mkdir -p $(BUILD_DIR)
	@cp $(PACKAGE_DIR)/sommerfugl_*.deb $(BUILD_DIR)/
	@ls $(BUILD_DIR)/sommerfugl_*.deb

clean:
	@rm -rf $(BUILD_DIR) $(RELEASE_DIR) $(SANITIZE_DIR) $(PACKAGE_DIR)
