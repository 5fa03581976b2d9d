#!/usr/bin/env bash
# Builds the page with the backend settings in SERVICE_URL, ANON_KEY and QR_SERVICE_URL
# (empty when unset), then every C++ program with that page embedded.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
werror=${WERROR:-OFF}

PAGE_OUT_DIR="$build/page" npm run --silent build
cmake -S . -B "$build" -DTOLVANE_WERROR="$werror" -DTOLVANE_PAGE_DIR="$PWD/$build/page" \
  -DTOLVANE_SERVICE_URL="${SERVICE_URL:-}" -DTOLVANE_QR_SERVICE_URL="${QR_SERVICE_URL:-}" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
