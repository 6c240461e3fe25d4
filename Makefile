# make run:  install what is missing, build, start Quillmark from its build folder.
# make test: install what is missing, build, check formatting, run every test.
# make deb:  install what is missing, build the program, write a Debian package into the build
#            folder and check it with lintian.
BUILD ?= build
JOBS ?= $(shell nproc)
# CI=true (set by .ci/run) turns warnings into errors.
WERROR := $(if $(CI),ON,OFF)
# ccache when it is there, asked only when configure runs: set-up, which installs it on a fresh
# machine, has run by then, so the first build already uses it.
LAUNCHER = $$(command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: setup configure build run test bench format deb

setup:
	@scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -DQM_WERROR=$(WERROR) $(LAUNCHER)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone (with its catalogue and help file): no tests or benchmarks to wait for.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target quillmark qmktool
	cd $(BUILD)/bin && ./quillmark

test: build
	scripts/check-format.sh
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	bench/run $(BUILD)

format:
	clang-format -i $$(git ls-files -co --exclude-standard -- '*.cpp' '*.h')

# The program and what it installs (no tests or benchmarks), packed by CPack from the install
# rules; lintian's errors fail the target.
deb: configure
	cmake --build $(BUILD) -j $(JOBS) --target quillmark qmktool catalogue help_file theme_icons
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/quillmark_*.deb
