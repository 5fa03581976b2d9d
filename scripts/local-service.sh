#!/usr/bin/env bash
# Builds tolvane-server and prepares a data folder for it: `local-service.sh DIR PORT [--fresh]`.
# Prints the folder's settings as SERVICE_URL=…, ANON_KEY=… lines.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
data=$1 port=$2 fresh=${3:-}

cmake -S . -B "$build" -DTOLVANE_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target tolvane-server >&2
if [[ $fresh == --fresh ]]; then rm -rf "$data"; fi
"$build/tolvane-server" init --data "$data" --port "$port" --if-missing
