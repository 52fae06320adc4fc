# Placecards: the commands that matter.
#   make play   builds the game and starts it (ARGS="--window 720x1280" passes options)
#   make test   installs what is missing, builds the Release game and its level tool (as `make
#               play` does, so a warning there fails here too), then builds with sanitizers and
#               runs every test
.PHONY: play test reliability deps build-release build-test bench bench-all format web serve-web lighthouse clean

BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
export NODE_PATH ?= /usr/share/nodejs
# The compiler cache keys objects by paths relative to the checkout, so that every clone of the
# project shares one cache (CCACHE_DIR says where it is; ccache's own default otherwise).
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

deps:
	@bash scripts/install-deps.sh

# The game and the level tool as players and authors get them (-O2, warnings still errors);
# the tests are built once, in the sanitizer build.
build-release: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DPLACECARDS_TESTS=OFF
	cmake --build $(BUILD)/release -j$(JOBS) --target placecards placecards-levels

play: build-release
	./$(BUILD)/release/placecards $(ARGS)

# With it, the fuzz targets (clang's libFuzzer, their own build folder; skipped without clang).
build-test: deps
	cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DPLACECARDS_SANITIZE=ON
	cmake --build $(BUILD)/asan -j$(JOBS)
	JOBS=$(JOBS) bash scripts/fuzz.sh build $(BUILD)/fuzz || [ $$? -eq 77 ]

test: build-release build-test
	cd $(BUILD)/asan && JOBS=$(JOBS) ctest --output-on-failure -j$(JOBS)

# The long forms of the reliability tests (kills, monkey, content mutants, fuzz targets) under
# ASan, UBSan and LeakSanitizer, with a table of their figures; `make test` runs their short forms.
reliability: build-test
	bash scripts/reliability.sh $(BUILD)/asan

bench: deps
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DPLACECARDS_TESTS=OFF -DPLACECARDS_BENCH=ON
	cmake --build $(BUILD)/bench -j$(JOBS)
	@cd $(BUILD)/bench && ./bench/bench_FigureTable

# Every benchmark program in full (Google Benchmark's own output), after the table.
bench-all: bench
	@for b in $(BUILD)/bench/bench/bench_*; do echo "== $$b"; $$b; done

# The browser game (build/web/site) and a local server for it; HOST=0.0.0.0 lets a phone on the
# same network in, PORT changes the port (see docs/web.md).
web: deps
	JOBS=$(JOBS) bash scripts/web-build.sh $(BUILD)/web

serve-web: web
	bash scripts/web-serve.sh $(BUILD)/web

# Lighthouse (mobile preset) on the built site: the four scores and the first frame's time.
lighthouse: web
	bash scripts/web-lighthouse.sh $(BUILD)/web

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf $(BUILD)
