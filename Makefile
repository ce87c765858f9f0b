# Selvano: set-up, build, test and run.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PACKAGES := $(shell grep -v '^\s*\#' deps/debian-packages.txt | grep -v '^\s*$$')
CMAKE_FLAGS ?=
LOCALES := de_DE.UTF-8 en_US.UTF-8
CTEST = QT_QPA_PLATFORM=offscreen TZ=Europe/Berlin ctest --output-on-failure -j $(JOBS) --timeout 300

# $(call install-missing,PACKAGES): installs those of the Debian packages that are missing (with sudo when not root).
install-missing = missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

.PHONY: all deps build test run bench asan fuzz clean

all: build

deps:
	@$(call install-missing,$(PACKAGES))
	@# The C library's German and English locales, as on a German desktop: the tests run in both.
	@missing=""; for l in $(LOCALES); do \
	  locale -a 2>/dev/null | grep -qix "$$(echo $$l | sed 's/UTF-8/utf8/')" || missing="$$missing $$l"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Generating locales:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  for l in $$missing; do \
	    grep -qx "$$l UTF-8" /etc/locale.gen 2>/dev/null || echo "$$l UTF-8" | $$SUDO tee -a /etc/locale.gen >/dev/null; \
	  done; \
	  $$SUDO locale-gen; \
	fi

# `make CXX=clang++ CC=clang` (or CXX set in the environment) builds with that compiler; give it
# a build folder of its own, e.g. `make test CXX=clang++ CC=clang BUILD_DIR=build-clang`.
COMPILERS :=
ifneq ($(filter environment command line,$(origin CXX)),)
COMPILERS += -DCMAKE_CXX_COMPILER=$(CXX)
endif
ifneq ($(filter environment command line,$(origin CC)),)
COMPILERS += -DCMAKE_C_COMPILER=$(CC)
endif

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(COMPILERS) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The whole suite on a German desktop, then on an English one.
test: build
	cd $(BUILD_DIR) && SELVANO_TEST_LANG=de_DE.UTF-8 $(CTEST)
	cd $(BUILD_DIR) && SELVANO_TEST_LANG=en_US.UTF-8 $(CTEST)

run: build
	$(BUILD_DIR)/app/selvano

bench: deps
	cmake -S . -B $(BUILD_DIR) -DSELVANO_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b"; done

# The program test under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its own.
ASAN_BUILD_DIR ?= build-asan
asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELVANO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS) --target test_app
	cd $(ASAN_BUILD_DIR) && QT_QPA_PLATFORM=offscreen TZ=Europe/Berlin \
	  ASAN_OPTIONS=abort_on_error=0:detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./tests/test_app

# The fuzz harnesses of fuzz/ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), built with
# clang in a folder of their own and each run FUZZ_SECONDS, FUZZ_PARALLEL at once; FUZZ_TARGETS
# names some of them (default: all). Reports executions, coverage and crashes (inputs saved).
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 3
FUZZ_TARGETS ?=
fuzz: deps
	@# clang and its libFuzzer runtime, installed like the other packages when missing.
	@$(call install-missing,clang libclang-rt-14-dev)
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_COMPILER=clang -DSELVANO_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_all
	fuzz/run.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) $(FUZZ_BUILD_DIR)
