#!/usr/bin/env bash
# Installs the Debian packages Pellmoor builds and tests with, only those that are missing.
# Runs as root, or through sudo when it is there. Fetches nothing but Debian packages.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  python3 # the deck tool (tools/deck) and its tests
  libclang-rt-14-dev # libFuzzer and clang's sanitizer runtimes, for the fuzz targets
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libcurl4-openssl-dev ca-certificates nlohmann-json3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libfontconfig-dev fontconfig fonts-dejavu-core
  fonts-noto-color-emoji # colour emoji in typed text; text falls back to it glyph by glyph
  xvfb xauth
)
case "${1:-}" in
  --bench) # the benchmark's comparison engine names what it needs
    shift
    packages+=("$@")
    ;;
  --web) # the browser build: the WebAssembly compiler, and the browser its tests drive
    packages+=(emscripten chromium)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing packages (${missing[*]}) and no way to become root: install them and run again." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
