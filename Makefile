# make run: start Verdalin (without a display: serve mode, printing its address).
# make test: install what is missing, build everything and run every test.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
# Desktop window tests run at once: one per three cores, rounded up. Each keeps three
# processes (X server, web process, test runner) but mostly waits on them: four on eight
# cores kept under two cores busy, yet now and then a click was lost there, as with two
# at once on two cores.
WINDOW_JOBS ?= $(shell echo $$(( ($(JOBS) + 2) / 3 )))
RELEASE_DIR := build-release
TEST_DIR := build

.PHONY: setup frontend build build-test run test test-backend test-frontend test-e2e backend-suites frontend-suites e2e-suites clean

setup:
	@scripts/setup.sh

frontend: setup
	npx vite build --logLevel warn

build: frontend
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DVERDALIN_TEST_BUILD=OFF >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target verdalin

run: build
	./$(RELEASE_DIR)/verdalin

build-test: frontend
	cmake -S . -B $(TEST_DIR) -DVERDALIN_TEST_BUILD=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)

# The suites alone, on what is built; each test-… target builds first, and `test` builds
# once for all three (building again would rebuild the front end and relink every test).
# The window tests run after the others, by their label, so the processes they wait on
# do not compete with the short tests for the cores.
backend-suites:
	@status=0; cd $(TEST_DIR) || exit 1; \
	ctest -j $(JOBS) --output-on-failure -LE window || status=1; \
	ctest -j $(WINDOW_JOBS) --output-on-failure -L window || status=1; \
	exit $$status

# The whole Vitest run takes in the catalogue check (npm run i18n:check runs part of it alone).
frontend-suites:
	node scripts/layering/check.mjs
	npm run --silent typecheck
	npx vitest run

e2e-suites:
	npx vitest run -c vitest.e2e.config.ts

test-backend: build-test
	@$(MAKE) --no-print-directory backend-suites

test-frontend: build-test
	@$(MAKE) --no-print-directory frontend-suites

test-e2e: build-test
	@$(MAKE) --no-print-directory e2e-suites

test: build-test
	@status=0; \
	$(MAKE) --no-print-directory backend-suites || status=1; \
	$(MAKE) --no-print-directory frontend-suites || status=1; \
	$(MAKE) --no-print-directory e2e-suites || status=1; \
	exit $$status

clean:
	rm -rf $(RELEASE_DIR) $(TEST_DIR) dist
