# Two commands for a fresh Debian 12 machine: `make run` and `make test`.

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PACKAGES := cmake make g++ qt6-base-dev libqcustomplot-dev libgtest-dev libbenchmark-dev \
            libcli11-dev nlohmann-json3-dev fonts-liberation2 fonts-dejavu-core \
            qt6-translations-l10n
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test bench build deps clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing the missing Debian packages:" $$missing; \
	  log=$$(mktemp); \
	  { $(SUDO) apt-get update -q && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; } >$$log 2>&1 \
	    || { tail -n 30 $$log; rm -f $$log; exit 1; }; \
	  rm -f $$log; \
	fi

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the two programs, quietly: the tests and benchmarks wait for `make test` and `make bench`.
run: deps
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY is not set), so the window cannot be shown" >&2; exit 1; \
	fi
	@mkdir -p $(BUILD_DIR)
	@echo "Building torival and torival-cli in $(BUILD_DIR)/ (a few minutes the first time; log in $(BUILD_DIR)/run-build.log)"
	@{ cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release && \
	   cmake --build $(BUILD_DIR) -j $(JOBS) --target torival torival-cli; } >$(BUILD_DIR)/run-build.log 2>&1 \
	  || { tail -n 40 $(BUILD_DIR)/run-build.log; exit 1; }
	./$(BUILD_DIR)/src/app/torival

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/core_bench
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/gui_bench

clean:
	rm -rf $(BUILD_DIR)
