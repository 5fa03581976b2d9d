#!/usr/bin/env bash
# `make test`: builds against a fresh local service on a free port and runs every test:
# C++ (GoogleTest through CTest, including the real window under Xvfb), the page's unit
# tests (Vitest) and the browser end-to-end tests (Chromium against the local service).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
data="$PWD/$build/test-service"

port=$(node -e "const s=require('net').createServer().listen(0,'127.0.0.1',()=>{console.log(s.address().port);s.close()})")
unset SERVICE_URL ANON_KEY QR_SERVICE_URL
while IFS='=' read -r key value; do
  case $key in SERVICE_URL | ANON_KEY) export "$key=$value" ;; esac
done < <(scripts/local-service.sh "$data" "$port" --fresh)
export QR_SERVICE_URL=$SERVICE_URL
scripts/build.sh

ctest --test-dir "$build" --output-on-failure -j"${JOBS:-$(nproc)}"
npx vitest run
TOLVANE_TEST_SERVICE_DATA=$data node --test --test-concurrency=1 tests/e2e/
