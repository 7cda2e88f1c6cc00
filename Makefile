# make run:  install missing packages, build, start tavek with its settings in
#            RUN_DIR, by default the desktop's place ($XDG_CONFIG_HOME/tavek).
# make test: install missing packages, build with AddressSanitizer and
#            UndefinedBehaviorSanitizer, run every test through ctest.
# make fuzz: install missing packages, build the fuzz targets of tests/fuzz with
#            clang, libFuzzer, ASan and UBSan in FUZZ_BUILD_DIR, and run each for
#            FUZZ_SECONDS on its corpus, FUZZ_JOBS at a time.
# make package: install missing packages, build a Release in build-package/ and
#            make the Debian package tavek_<version>_<arch>.deb there.
# make bench: install missing packages, build a Release with the benchmarks in
#            build-bench/ and print every figure beside its reference
#            (BENCH_ROUNDS interleaved rounds, BENCH_ONLY to pick some).

BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
PACKAGE_BUILD_DIR ?= build-package
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
BENCH_BUILD_DIR ?= build-bench
BENCH_ROUNDS ?= 7
BENCH_ONLY ?= transfer,mail900,startup,text,settings,https
JOBS ?= $(shell nproc)
RUN_DIR ?=

.PHONY: all deps build build-test build-fuzz run test fuzz package bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVEK_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

build-test: deps
	@cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVEK_SANITIZE=ON -DTAVEK_TESTS=ON >/dev/null
	@cmake --build $(TEST_BUILD_DIR) --parallel $(JOBS)

run: build
	@if [ -n "$(RUN_DIR)" ]; then \
	  mkdir -p "$(RUN_DIR)" && echo "tavek: settings in $(RUN_DIR)" && \
	  "$(CURDIR)/$(BUILD_DIR)/tavek" --dir "$(RUN_DIR)"; \
	else \
	  case "$$XDG_CONFIG_HOME" in /*) dir="$$XDG_CONFIG_HOME/tavek";; *) dir="$$HOME/.config/tavek";; esac; \
	  echo "tavek: settings in $$dir" && "$(CURDIR)/$(BUILD_DIR)/tavek" --desktop; \
	fi

test: build-test
	@cd $(TEST_BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS) --timeout 300

build-fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	       -DTAVEK_FUZZ=ON -DTAVEK_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) --parallel $(JOBS) --target fuzz

fuzz: build-fuzz
	@scripts/run-fuzzers $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS)

package: deps
	@cmake -S . -B $(PACKAGE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	       -DTAVEK_TESTS=OFF -DTAVEK_DEBIAN_PACKAGE=ON >/dev/null
	@cmake --build $(PACKAGE_BUILD_DIR) --parallel $(JOBS)
	@cd $(PACKAGE_BUILD_DIR) && cpack -G DEB

bench: deps
	@cmake -S . -B $(BENCH_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVEK_BENCH=ON -DTAVEK_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD_DIR) --parallel $(JOBS)
	@/usr/bin/python3 bench/run_bench.py $(BENCH_BUILD_DIR) --rounds $(BENCH_ROUNDS) --only $(BENCH_ONLY)

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) $(FUZZ_BUILD_DIR)
