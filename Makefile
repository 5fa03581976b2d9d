# The two commands of the README: `make run` and `make test`. Both install what they need.
# Warnings are errors in CI.
export WERROR ?= $(if $(CI),ON,OFF)
export BUILD := build

.PHONY: deps build run test bench

deps:
	@./scripts/install-deps.sh

build: deps
	./scripts/build.sh

run: deps
	./scripts/run.sh

test: deps
	./scripts/test.sh

bench: build
	cmake --build $(BUILD) --target benchmarks
	./bench/run.sh $(BUILD)
