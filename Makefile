# The README's two commands, and the steps behind them.
PRESET ?= release
BUILD := build/$(PRESET)
DEMO := demo

.PHONY: play test deps deps-play build forge fuzz-build bench deb clean

# The demo data in a window: the Vektra edition starts at its 3D menus (arrows or W, A, S, D move, F or Enter
# picks, Escape goes back); DATA=dos starts the DOS edition at its menus. Without a display a fight runs
# headless and its rounds are printed.
DATA ?= vektra
PLAY_DATA := $(if $(filter dos,$(DATA)),$(DEMO)/dos,$(DEMO)/vektra/REVUR.PAC)

play: deps-play
	cmake --preset play >/dev/null
	cmake --build --preset play
	@$(call forge_demo,build/play)
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  build/play/zarvok $(PLAY_DATA); \
	else \
	  echo "no display: the fight runs headless"; \
	  build/play/tools/zvfight $(PLAY_DATA) 3 5 5 5760; \
	fi

# Formatting, then the whole suite on the release build, two minutes of unattended play per data set (the soak),
# and the suite again under AddressSanitizer and UBSan (but for the whole modes played through the real game
# and the masher's rounds against each CPU level, which take minutes there and exercise nothing the others
# don't). Each step prints its time.
test: deps
	scripts/check-format
	cmake --preset $(PRESET) >/dev/null
	scripts/timed cmake --build --preset $(PRESET)
	scripts/timed ctest --preset $(PRESET) -j2
	scripts/timed scripts/soak 120 $(BUILD)
	cmake --preset asan >/dev/null
	scripts/timed cmake --build --preset asan
	scripts/timed ctest --preset asan -j2 -E 'ModesRunToTheirEnd|ForgeCpuLevels'

deps:
	@scripts/setup-deps test

# Only what building and playing need: no test, benchmark or fuzzing tools.
deps-play:
	@scripts/setup-deps play

build:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)

# The demo data is written again whenever the forge has changed since it was last written.
forge_demo = if [ ! -f $(DEMO)/.stamp ] || [ $(1)/forge/zvforge -nt $(DEMO)/.stamp ]; then \
	  echo "forging demo data into $(DEMO)/"; \
	  $(1)/forge/zvforge $(DEMO) && touch $(DEMO)/.stamp; \
	fi

forge: build
	@$(call forge_demo,$(BUILD))

fuzz-build:
	@scripts/setup-deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

bench: deps build
	$(BUILD)/bench/zv_bench

# The Debian packages zarvok and zarvok-demo, built by debian/rules on the deb preset into build/packages/.
# No tests run there (DEB_BUILD_OPTIONS=nocheck unless set otherwise): the suite is `make test`. The build gets
# a HOME of its own from debhelper, so ccache is pointed at the user's cache and settings: a built tree then
# packages again from the cache. scripts/check-deb checks the packages.
PACKAGES := build/packages
DEB_VERSION = $(shell dpkg-parsechangelog -S Version)
DEB_ARCH = $(shell dpkg-architecture -qDEB_HOST_ARCH)
deb:
	@scripts/setup-deps deb
	rm -rf $(PACKAGES)
	mkdir -p $(PACKAGES)
	config=$$(ccache -sv | sed -n 's/^Config file: *//p'); \
	env CCACHE_DIR="$$(ccache --get-config cache_dir)" $${config:+CCACHE_CONFIGPATH="$$config"} \
	  DEB_BUILD_OPTIONS="$${DEB_BUILD_OPTIONS-nocheck}" ZV_PACKAGES_DIR="$(CURDIR)/$(PACKAGES)" \
	  dpkg-buildpackage -us -uc -b \
	    --buildinfo-option=-u$(PACKAGES) --buildinfo-file=$(PACKAGES)/zarvok_$(DEB_VERSION)_$(DEB_ARCH).buildinfo \
	    --changes-option=-u$(PACKAGES) --changes-file=$(PACKAGES)/zarvok_$(DEB_VERSION)_$(DEB_ARCH).changes
	@ls -l $(PACKAGES)

clean:
	rm -rf build $(DEMO)
