# The README's two commands, and the steps behind them.
PRESET ?= release
BUILD := build/$(PRESET)
DEMO := demo

.PHONY: play test deps build forge fuzz-build bench clean

play: deps build forge
	$(BUILD)/tools/zvpac $(DEMO)/vektra/REVUR.PAC | head -5
	$(BUILD)/tools/zvpac $(DEMO)/dos | head -5
	$(BUILD)/tools/zvfight $(DEMO)/vektra/REVUR.PAC 3 5 5 5760

# Formatting, then the whole suite on the release build and again under AddressSanitizer and UBSan.
test: deps
	scripts/check-format
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET) -j2
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan -j2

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
