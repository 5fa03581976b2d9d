#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12. Idempotent: only
# missing Debian packages are fetched, and npm packages come from the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git clang libclang-rt-14-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  libbrotli-dev libsqlite3-dev libsodium-dev libsecp256k1-dev libssl-dev
  libcpp-httplib-dev nlohmann-json3-dev libqrencode-dev libpng-dev libcrypto++-dev libzbar-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool
  chromium fonts-dejavu-core
  nodejs npm
)

missing=()
for p in "${packages[@]}"; do
  # nodejs/npm may come from elsewhere on the machine; a working node is enough.
  if [[ $p == nodejs || $p == npm ]] && command -v "${p/nodejs/node}" >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm ci only when the installed tree does not match the lock file.
if [[ ! -f node_modules/.package-lock.json ]] || ! cmp -s package-lock.json node_modules/.deps-stamp; then
  npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.deps-stamp
fi
