# Wraps CMake: configures once into build/, then delegates.
#   make        build everything (executables in build/bin/)
#   make run    install what is missing, build the window alone, open it
#   make test   install what is missing, build, run every test
#   make install    install under PREFIX (default ~/.local), or stage it under DESTDIR;
#                   make uninstall removes it
#   make package    build the Debian package tessary_VERSION_ARCH.deb here
#   make web        build the web page, build-web/tessary.html
#   make handout    put the page, the package and their SHA256SUMS in handout/
#   (install, package and handout ship the page, so they need what make web
#   needs: emscripten and the Debian sources it fetches; run does not)
#   make sanitize  build and run the core tests with AddressSanitizer and UBSan
#   make bench  time tessary-cli on large inputs against cat and a mawk peer, and
#               its workbook against LibreOffice's conversion
#   make fuzz   run each libFuzzer target for FUZZ_SECONDS (default 60)
#   make format re-formats the C++ sources with clang-format
#   make clean / make distclean (FORCE=1 deletes files of yours in build/bin too)

BUILD := build
SANITIZE_BUILD := build-sanitize
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# PREFIX and DESTDIR reach the install scripts byte for byte, through the
# environment: taken as given, never expanded (make would run a $(shell ...)
# in them) and never written into a command line (a shell would run a
# backtick). Without a PREFIX the default is ~/.local. Nor does any make
# started from here get them, or any variable given to this one, on its
# command line, where it would expand them: it finds them in its environment,
# and this Makefile's own recursions name the build folder themselves.
ifneq ($(filter command environment,$(firstword $(origin PREFIX))),)
override PREFIX := $(value PREFIX)
else
PREFIX := $(value HOME)/.local
endif
export PREFIX
ifneq ($(filter command environment,$(firstword $(origin DESTDIR))),)
override DESTDIR := $(value DESTDIR)
export DESTDIR
endif
MAKEOVERRIDES :=

# The core writes the workbook with libxlsxwriter; the tests read it back with openpyxl.
CORE_PACKAGES := pkg-config libxlsxwriter-dev
READER_PACKAGES := python3-openpyxl
# What configuring and compiling the build tree need; configuring the tests
# finds the system's python3.
COMPILE_PACKAGES := cmake make g++ libgtest-dev qt6-base-dev python3 $(CORE_PACKAGES)
# The window's screen reader test reads it through AT-SPI on a virtual display.
SCREEN_READER_PACKAGES := xvfb xauth dbus-daemon dbus-bin dbus-x11 at-spi2-core python3-gi \
  gir1.2-atspi-2.0
# The tests build the comma locales they write workbooks under from this package's sources.
LOCALE_PACKAGES := locales
# What make run needs to build the window and open it: libqt6svg6 draws its icon.
RUN_PACKAGES := $(COMPILE_PACKAGES) qt6-qpa-plugins libqt6svg6 fonts-dejavu-core
# dpkg-dev and file work out the Debian package's dependencies.
BUILD_PACKAGES := $(RUN_PACKAGES) dpkg-dev file
# The install tests check the installed menu entry with desktop-file-utils
# and render the man pages with man-db, the package test checks the Debian
# package with lintian, and the workbook tests fill a small NTFS (ntfs-3g),
# a file system without unnamed files.
TEST_PACKAGES := desktop-file-utils lintian man-db ntfs-3g $(READER_PACKAGES) \
  $(SCREEN_READER_PACKAGES) $(LOCALE_PACKAGES)

.PHONY: all deps run test install uninstall package handout sanitize bench fuzz format clean distclean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

deps:
	./scripts/install-deps.sh $(BUILD_PACKAGES)

# Before ./setup or make deps, says so, rather than that cmake is not found.
$(BUILD)/CMakeCache.txt:
	@./scripts/install-deps.sh --check $(COMPILE_PACKAGES)
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_WERROR=ON

# The window ends with status 1 after its own message of a failed run or of no
# spreadsheet to open the output in: that is said in one line, and is no
# failure of make's. A crash or a signal still fails.
run:
	./scripts/install-deps.sh $(RUN_PACKAGES)
	$(MAKE) BUILD=$(BUILD) $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tessary
	@status=0; $(BUILD)/bin/tessary || status=$$?; \
	case $$status in \
	  0) ;; \
	  1) echo "The window ended with status 1, after its own message; the build succeeded." ;; \
	  *) echo "The window ended with status $$status." >&2; exit $$status ;; \
	esac

test: deps
	./scripts/install-deps.sh $(sort $(TEST_PACKAGES) $(WEB_TEST_PACKAGES))
	$(MAKE) BUILD=$(BUILD) all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Builds the two programs and the page first where the build trees are ours
# to write in; a tree that someone else built is installed as it stands.
install: deps
	@if [ ! -e $(BUILD) ] || [ -w $(BUILD) ]; then \
	  $(MAKE) BUILD=$(BUILD) $(BUILD)/CMakeCache.txt && \
	  cmake --build $(BUILD) -j $(JOBS) --target tessary tessary-cli; \
	else \
	  echo "$(BUILD) is not yours to build in: installing it as it was built."; \
	fi
	@if [ ! -e $(WEB_BUILD) ] || [ -w $(WEB_BUILD) ]; then \
	  $(MAKE) BUILD=$(BUILD) WEB_BUILD=$(WEB_BUILD) web; \
	else \
	  echo "$(WEB_BUILD) is not yours to build in: installing its page as it was built."; \
	fi
	./scripts/install.sh $(BUILD) "$$PREFIX"

uninstall:
	./scripts/uninstall.sh "$$PREFIX"

package: deps web
	$(MAKE) BUILD=$(BUILD) $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tessary tessary-cli
	rm -f $(BUILD)/tessary_*.deb
	cd $(BUILD) && cpack
	cp $(BUILD)/tessary_*.deb .
	@echo "Built $$(cd $(BUILD) && ls tessary_*.deb): sudo apt install ./$$(cd $(BUILD) && ls tessary_*.deb)"

# What to hand to a colleague: the page, which any system's browser opens
# from the file, and the Debian package, with their SHA-256 sums, in one
# folder of their own.
HANDOUT := handout
handout: package
	./scripts/handout.sh $(HANDOUT) $(WEB_BUILD)/tessary.html $(BUILD)/tessary_*.deb

sanitize:
	./scripts/install-deps.sh cmake make g++ libgtest-dev $(CORE_PACKAGES) $(READER_PACKAGES) \
	  $(LOCALE_PACKAGES)
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSARY_WINDOW=OFF \
	  -DTESSARY_WERROR=ON -DTESSARY_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench:
	./scripts/install-deps.sh cmake make g++ mawk valgrind $(CORE_PACKAGES)
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARY_WINDOW=OFF -DTESSARY_TESTS=OFF -DTESSARY_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target tessary-cli bench_generate bench_measure
	./bench/run.sh $(BENCH_BUILD)

# libFuzzer comes in the runtime package of the installed clang's major version.
fuzz:
	./scripts/install-deps.sh cmake make clang $(CORE_PACKAGES)
	./scripts/install-deps.sh libclang-rt-$$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p')-dev
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTESSARY_WINDOW=OFF -DTESSARY_TESTS=OFF -DTESSARY_FUZZ=ON -DTESSARY_SANITIZE=ON \
	  -DTESSARY_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

format:
	./scripts/install-deps.sh clang-format
	clang-format -i $$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
	  'bench/*.cpp' 'fuzz/*.cpp' 'fuzz/*.h')

clean:
	-cmake --build $(BUILD) --target clean

# Refuses, listing them, while build/bin holds files the build did not make
# (annotation files, outputs, records); FORCE=1 deletes them too.
distclean:
	TESSARY_FORCE=$(if $(FORCE),1) ./scripts/distclean.sh $(BUILD) $(SANITIZE_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) \
	  $(WEB_BUILD)

# The web page: the core compiled to WebAssembly by Debian's emscripten, with
# the workbook library built from Debian's sources, in one self-contained
# file, build-web/tessary.html. Its tests compare it with tessary-cli under
# Node and drive it in Debian's chromium, firefox-esr and WebKitGTK; make test
# runs them through ctest.
WEB_BUILD := build-web
WEB_PACKAGES := emscripten nodejs dpkg-dev libxlsxwriter-dev zlib1g-dev
WEB_TEST_PACKAGES := chromium chromium-driver python3-selenium firefox-esr gir1.2-webkit2-4.1 \
  python3-gi xvfb xauth $(READER_PACKAGES)

.PHONY: web
web:
	./scripts/install-deps.sh cmake make $(WEB_PACKAGES)
	./scripts/install-sources.sh $(WEB_BUILD)/sources libxlsxwriter-dev zlib1g-dev
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || emcmake cmake -S . -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release -DTESSARY_WINDOW=OFF -DTESSARY_TESTS=OFF -DTESSARY_WERROR=ON
	cmake --build $(WEB_BUILD) -j $(JOBS) --target tessary_web_page
	@echo "The page: $(WEB_BUILD)/tessary.html"

# make test builds the page before ctest runs its tests, and make bench
# before it times the page's core.
test: web
bench: web
