# The two commands of the README: `make run` and `make test`. Both install what they need.
SHELL := /bin/bash
BUILD := build
JOBS ?= $(shell nproc)
# Warnings are errors in CI.
WERROR ?= $(if $(CI),ON,OFF)

SERVICE_URL ?=
ANON_KEY ?=
QR_SERVICE_URL ?= $(SERVICE_URL)
export SERVICE_URL ANON_KEY QR_SERVICE_URL

.PHONY: deps page build run test test-unit test-page test-e2e test-window bench

deps:
	@./scripts/install-deps.sh

page: deps
	PAGE_OUT_DIR=$(BUILD)/page npm run --silent build

build: page
	cmake -S . -B $(BUILD) -DTOLVANE_WERROR=$(WERROR) -DTOLVANE_PAGE_DIR=$(abspath $(BUILD))/page \
	  -DTOLVANE_SERVICE_URL="$(SERVICE_URL)" -DTOLVANE_QR_SERVICE_URL="$(QR_SERVICE_URL)" >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/tolvane-pro

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) -E '^bench_'
	npx vitest run
	node --test --test-concurrency=1 tests/e2e/

bench: build
	cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	./bench/run.sh $(BUILD)
