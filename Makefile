# Thin wrapper around CMake: `make run` and `make test` set everything up first.
#   make         configure if needed and build what is configured
#   make run     install what the program needs, build the program alone (with what
#                `cmake --install` takes) and start it
#   make test    install what the tests need too, build everything and run every test
#   make deb     the Release package, in $(BUILD)/deb
#   make web     the program as a static web page, in $(BUILD)/web-page
#   make deps    install all that the build and the tests need
# CMAKEFLAGS="-D..." re-configures with those flags whenever they differ from the last ones.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKEFLAGS ?=
export CMAKEFLAGS

CONFIGURE = sh scripts/configure.sh "$(BUILD)"

.PHONY: all deps run test deb web clean

all:
	@$(CONFIGURE)
	cmake --build "$(BUILD)" -j $(JOBS)

deps:
	@sh scripts/install-deps.sh test

run:
	@sh scripts/install-deps.sh program
	@$(CONFIGURE) program
	cmake --build "$(BUILD)" -j $(JOBS) --target lumenohm_install_set
	"$(BUILD)/lumenohm"

test:
	@sh scripts/install-deps.sh test
	@$(CONFIGURE) test
	cmake --build "$(BUILD)" -j $(JOBS)
	ctest --test-dir "$(BUILD)" --output-on-failure -j $(JOBS)

deb:
	@sh scripts/install-deps.sh package
	@eval "set -- $$CMAKEFLAGS"; JOBS=$(JOBS) sh packaging/make-deb.sh "$(BUILD)/deb" "$$@"

web:
	@sh scripts/install-deps.sh web
	@$(CONFIGURE) web
	cmake --build "$(BUILD)" -j $(JOBS) --target web

clean:
	rm -rf "$(BUILD)"
