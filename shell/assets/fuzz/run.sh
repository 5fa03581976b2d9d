#!/usr/bin/env bash
# Builds the resource-handler fuzzer with clang (libFuzzer + AddressSanitizer + UBSan) and runs it
# for a bounded number of inputs.
#   run.sh [OUT_DIR] [RUNS]      build into OUT_DIR, then run RUNS inputs (default 200000)
#   run.sh --build-only OUT_DIR  only build OUT_DIR/resource_handler_fuzz
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build_only=false
if [[ ${1:-} == --build-only ]]; then
  build_only=true
  shift
fi
out="${1:-${TMPDIR:-/tmp}/tolvane-asset-fuzz}"
runs="${2:-200000}"
mkdir -p "$out/corpus"

# shellcheck disable=SC2046 # pkg-config prints several words on purpose
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I "$root" \
  "$here/resource_handler_fuzz.cpp" \
  "$root/shell/assets/asset_store.cpp" "$root/shell/assets/content_type.cpp" \
  "$root/shell/assets/request_path.cpp" "$root/shell/assets/resource_handler.cpp" \
  "$root/shell/assets/tests/brotli_fixture.cpp" \
  $(pkg-config --cflags --libs libbrotlidec libbrotlienc) \
  -o "$out/resource_handler_fuzz"
$build_only && exit 0

# Fixed seed, so a run is repeatable; the corpus persists between runs in OUT_DIR.
"$out/resource_handler_fuzz" -seed=1 -runs="$runs" -max_len=256 \
  -dict="$here/dictionary.txt" -artifact_prefix="$out/" "$out/corpus"
