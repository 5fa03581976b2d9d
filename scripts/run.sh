#!/usr/bin/env bash
# `make run`: builds and opens the program. Without SERVICE_URL it runs against the local
# service, whose data folder (.local-service) is initialised on first use and kept.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}

if [[ -z ${SERVICE_URL:-} ]]; then
  while IFS='=' read -r key value; do
    case $key in SERVICE_URL | ANON_KEY) export "$key=$value" ;; esac
  done < <(scripts/local-service.sh .local-service 54321)
  export QR_SERVICE_URL=${QR_SERVICE_URL:-$SERVICE_URL}
  scripts/build.sh
  "$build/tolvane-server" serve --data .local-service &
  service=$!
  trap 'kill $service 2>/dev/null; wait $service 2>/dev/null' EXIT
else
  export QR_SERVICE_URL=${QR_SERVICE_URL:-$SERVICE_URL}
  scripts/build.sh
fi
"$build/tolvane-pro"
