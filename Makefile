# Two commands for a fresh Debian 12 machine: `make run` and `make test`.

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PACKAGES := cmake make g++ poppler-utils qt6-base-dev libqcustomplot-dev libgtest-dev libbenchmark-dev \
            libcli11-dev nlohmann-json3-dev fonts-liberation2 fonts-dejavu-core \
            qt6-translations-l10n libfmt-dev dpkg-dev desktop-file-utils locales
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

FUZZ_DIR ?= build-fuzz
SANITIZE_DIR ?= build-sanitize
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := RecalculationFuzz CliOptionsFuzz SweepFuzz SessionFuzz ReceptionFuzz ChannelFuzz StepsFuzz ClassFilesFuzz

WINDOWS_DIR ?= build-windows
WEB_DIR ?= build-web

.PHONY: run test bench build deps clean fuzz sanitize package package-check windows-cli scorm \
        windows-cli-check web web-check web-serve web-bench ran-without-skips editions

deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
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

# The tools of the Windows and page editions, so that `make test` builds and checks them too.
editions:
	@$(MAKE) --no-print-directory deps \
	  EXTRA_PACKAGES="g++-mingw-w64-x86-64-posix wine64 emscripten nodejs librsvg2-bin chromium"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps EXTRA_PACKAGES="npm"

test: build
	cd $(BUILD_DIR) && { cpack >cpack.log 2>&1 || { tail -n 30 cpack.log; exit 1; }; }
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then \
	  $(MAKE) --no-print-directory windows-cli >$(BUILD_DIR)/windows-cli.log 2>&1 \
	    || { tail -n 30 $(BUILD_DIR)/windows-cli.log; exit 1; }; \
	else \
	  echo "MinGW-w64 is missing: the Windows build of torival-cli is not built or tested"; \
	fi
	@if command -v emcc >/dev/null; then \
	  $(MAKE) --no-print-directory scorm >$(BUILD_DIR)/web.log 2>&1 \
	    || { tail -n 30 $(BUILD_DIR)/web.log; exit 1; }; \
	else \
	  echo "emscripten is missing: the WebAssembly build is not built or tested"; \
	fi
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# build/torival_<version>_amd64.deb, for any x86-64 machine with Debian 12.
package: build
	cd $(BUILD_DIR) && cpack
	@ls $(BUILD_DIR)/torival_*.deb

# The package as a user gets it: installed with apt-get (which resolves its dependencies), both
# programs run from the system, then removed again. Needs root or sudo; lintian checks it first.
package-check: package
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="lintian xdg-utils libfile-mimeinfo-perl shared-mime-info"
	lintian --fail-on error,warning $(BUILD_DIR)/torival_*.deb
	$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$(BUILD_DIR)/torival_*.deb
	@set -e; dir=$$(mktemp -d); trap 'rm -rf $$dir' EXIT; \
	  for args in "--seq1 100111010001 --code1 manchester --seq2 0110 --commas" \
	              "--seq1 1011001110001111 --format csv --what spectrum2"; do \
	    /usr/bin/torival-cli $$args >$$dir/installed.out; \
	    ./$(BUILD_DIR)/src/cli/torival-cli $$args >$$dir/built.out; \
	    cmp $$dir/installed.out $$dir/built.out; \
	  done; \
	  QT_QPA_PLATFORM=offscreen /usr/bin/torival --screenshot $$dir/window.png; \
	  test -s $$dir/window.png; \
	  desktop-file-validate /usr/share/applications/org.torival.Torival.desktop; \
	  touch $$dir/lesson.torival; \
	  test "$$(xdg-mime query filetype $$dir/lesson.torival)" = application/x-torival-session; \
	  echo "The installed torival and torival-cli work."
	$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q torival

bench: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/core_bench
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/gui_bench

# Each fuzz target for FUZZ_SECONDS (libFuzzer, with the address and undefined-behaviour
# sanitizers), starting from its seed corpus; what it learns stays in $(FUZZ_DIR)/corpus, and an
# input that fails is written to $(FUZZ_DIR)/findings and ends the run.
fuzz:
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="clang libclang-rt-14-dev"
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTORIVAL_GUI=OFF -DTORIVAL_TESTS=OFF -DTORIVAL_BENCH=OFF -DTORIVAL_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@mkdir -p $(FUZZ_DIR)/findings
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  echo "Fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_DIR)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/findings/$$t- \
	    $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t 2>$(FUZZ_DIR)/$$t.log \
	    || { tail -n 40 $(FUZZ_DIR)/$$t.log; exit 1; }; \
	  grep -E 'stat::number_of_executed_units' $(FUZZ_DIR)/$$t.log; \
	done

# Every test, built with the address and undefined-behaviour sanitizers in a folder of its own.
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORIVAL_BENCH=OFF \
	  -DTORIVAL_LOCALE_TESTS=OFF -DTORIVAL_EDITION_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# torival-cli.exe for 64-bit Windows, one file with no DLL beyond Windows' own. CLI11,
# nlohmann-json and fmt are header-only: the cross build sees their headers alone, not the rest
# of the build machine's /usr/include.
windows-cli:
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="g++-mingw-w64-x86-64-posix"
	@mkdir -p $(WINDOWS_DIR)/headers
	@for d in CLI nlohmann fmt; do ln -sfn /usr/include/$$d $(WINDOWS_DIR)/headers/$$d; done
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DTORIVAL_GUI=OFF -DTORIVAL_TESTS=OFF -DTORIVAL_BENCH=OFF \
	  -DTORIVAL_HEADERS_DIR=$(CURDIR)/$(WINDOWS_DIR)/headers
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target torival-cli
	cp $(WINDOWS_DIR)/src/cli/torival-cli.exe $(WINDOWS_DIR)/torival-cli.exe
	@echo "Built $(WINDOWS_DIR)/torival-cli.exe"

# The Windows build under Wine against the Linux one, byte for byte: the test `make test` runs too,
# here with its tools installed, so that it may not skip.
windows-cli-check: build windows-cli
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="wine64"
	@$(MAKE) --no-print-directory ran-without-skips TESTS='^WindowsCliAgreement'

# The tests of the build whose names match TESTS, failing should any of them skip.
ran-without-skips:
	@cd $(BUILD_DIR) && { QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) \
	  -R '$(TESTS)' >ran.log 2>&1; status=$$?; cat ran.log; exit $$status; }
	@if grep -q "Skipped\|Not Run" $(BUILD_DIR)/ran.log; then \
	  echo "Some of these tests skipped: their tools are missing" >&2; exit 1; fi

# The page for the browser in $(WEB_DIR)/page: the core and torival-cli's run in WebAssembly
# (emcc finds its JavaScript tools among Debian's node modules), and the page built with Vite
# from web/ (npm packages as locked in web/package-lock.json), with its icons and the service
# worker that lets it install and work offline.
web:
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="emscripten nodejs librsvg2-bin"
	@# Debian's nodejs comes without npm; NodeSource's, which conflicts with that package, has it.
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps EXTRA_PACKAGES="npm"
	@mkdir -p $(WEB_DIR)/headers
	@for d in CLI nlohmann fmt; do ln -sfn /usr/include/$$d $(WEB_DIR)/headers/$$d; done
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DTORIVAL_GUI=OFF -DTORIVAL_TESTS=OFF -DTORIVAL_BENCH=OFF \
	  -DTORIVAL_HEADERS_DIR=$(CURDIR)/$(WEB_DIR)/headers -DCMAKE_CXX_FLAGS="-msimd128 -fexceptions"
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS) --target torival_web torival_web_fused
	cd web && npm ci --no-audit --no-fund && npx vite build
	cp $(WEB_DIR)/src/web/torival.js $(WEB_DIR)/src/web/torival.wasm $(WEB_DIR)/src/web/torival-fused.js \
	  $(WEB_DIR)/src/web/torival-fused.wasm $(WEB_DIR)/page/
	node web/tools/catalogue.mjs $(WEB_DIR)/page
	node web/tools/offline.mjs $(WEB_DIR)/page
	@echo "Built the page in $(WEB_DIR)/page: copy that folder to any static web server"

# The page as a SCORM 1.2 package, to upload to an LMS (Moodle: «SCORM package») as a graded
# activity.
scorm: web
	node web/tools/scorm.mjs $(WEB_DIR)/page $(WEB_DIR)/torival-scorm.zip

# The page on http://localhost:8080 for a try.
web-serve: web
	@echo "Serving $(WEB_DIR)/page on http://localhost:8080 (Ctrl+C stops)"
	cd $(WEB_DIR)/page && python3 -m http.server 8080 --bind 127.0.0.1

# One WebAssembly recalculation of a random 1,048,576-bit sequence in node, beside its sweeps;
# the WebAssembly sweep alone on core_bench's inputs, with and without relaxed SIMD, in node and
# in Chromium's workers; then the page in Chromium, from a click to both charts drawn, beside
# torival-cli, on every core and on two (as on the smallest machines it is used on); and
# Lighthouse's audit of the page's first load.
web-bench: build web
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="chromium"
	node bench/WebBench.mjs $(WEB_DIR)/src/web/torival.js
	node bench/WebSweepBench.mjs $(WEB_DIR)/src/web/torival.js
	node bench/WebSweepBench.mjs $(WEB_DIR)/src/web/torival-fused.js
	node bench/BrowserSweepBench.mjs $(WEB_DIR)/page
	node bench/PageBench.mjs $(WEB_DIR)/page $(BUILD_DIR)/src/cli/torival-cli
	node bench/PageBench.mjs --cores=2 $(WEB_DIR)/page $(BUILD_DIR)/src/cli/torival-cli
	node bench/PageAudit.mjs $(WEB_DIR)/page 5

# The WebAssembly build against the native torival-cli, bit for bit, the page's own functions in
# node, and the page in Chromium, axe-core's audit of it included: the tests `make test` runs
# too, here with their tools installed, so that none may skip.
web-check: build scorm
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="chromium"
	@$(MAKE) --no-print-directory ran-without-skips TESTS='^(Web|Browser)'

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(SANITIZE_DIR) $(WINDOWS_DIR) $(WEB_DIR)
