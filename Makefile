# The README's two commands, and the steps behind them.
PRESET ?= release
BUILD := build/$(PRESET)
DEMO := demo

.PHONY: play test deps build forge fuzz-build bench clean

# The demo data in a window: the Vektra edition starts at its 3D menus (arrows or W, A, S, D move, F or Enter
# picks, Escape goes back); DATA=dos starts the DOS edition at its menus. Without a display a fight runs
# headless and its rounds are printed.
DATA ?= vektra
PLAY_DATA := $(if $(filter dos,$(DATA)),$(DEMO)/dos,$(DEMO)/vektra/REVUR.PAC)

play: deps build forge
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/zarvok $(PLAY_DATA); \
	else \
	  echo "no display: the fight runs headless"; \
	  $(BUILD)/tools/zvfight $(PLAY_DATA) 3 5 5 5760; \
	fi

# Formatting, then the whole suite on the release build and again under AddressSanitizer and UBSan (but for the
# whole modes played through the real game, which take minutes there and exercise nothing the others don't).
test: deps
	scripts/check-format
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET) -j2
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan -j2 -E 'ModesRunToTheirEnd'

deps:
	@scripts/setup-deps

build:
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)

# The demo data is written again whenever the forge has changed since it was last written.
forge: build
	@if [ ! -f $(DEMO)/.stamp ] || [ $(BUILD)/forge/zvforge -nt $(DEMO)/.stamp ]; then \
	  echo "forging demo data into $(DEMO)/"; \
	  $(BUILD)/forge/zvforge $(DEMO) && touch $(DEMO)/.stamp; \
	fi

fuzz-build: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

bench: deps build
	$(BUILD)/bench/zv_bench

clean:
	rm -rf build $(DEMO)
