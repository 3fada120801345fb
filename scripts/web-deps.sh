#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, SDL2_ttf, SDL2_image, SDL2_mixer) for
# WebAssembly from Debian's own source packages, once, into a cache folder named after their
# versions and these build settings: build/web-deps/<key>/prefix. Later runs find it and do nothing.
# Prints the prefix on its last line. Needs the toolchain that scripts/deps.sh --web installs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export NODE_PATH=/usr/share/nodejs

# The source packages, exactly: a different version is a different cache.
sources=(libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u4 libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1 libsdl2-mixer=2.6.2+dfsg-2)
recipe_version=1 # raise when a configure line below changes
key=$( (printf '%s\n' "${sources[@]}" "$recipe_version"; emcc --version | head -1) | sha256sum | cut -c1-16)
cache=$root/build/web-deps/$key
prefix=$cache/prefix
if [ -f "$cache/done" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$cache"
mkdir -p "$cache/src" "$cache/apt/lists/partial"

# A source list of our own for the same suite as the machine's binary packages, so nothing in the
# machine's apt configuration changes.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $suite main" >"$cache/apt/sources.list"
apt_own=(-o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$cache/apt/lists" -o Debug::NoDropPrivs=true -o APT::Sandbox::User=root)
apt-get "${apt_own[@]}" update -qq
(cd "$cache/src" && apt-get "${apt_own[@]}" source -qq --download-only "${sources[@]}" >/dev/null)
for archive in "$cache"/src/*.orig.tar.*; do
  tar -xf "$archive" -C "$cache/src"
done

jobs=$(nproc)
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS="-O2")
build() { # name source-folder cmake-options...
  local name=$1 src=$2
  shift 2
  echo "== web dependency: $name"
  emcmake cmake -S "$src" -B "$cache/build/$name" "${common[@]}" "$@" >"$cache/$name-configure.log" 2>&1 ||
    { tail -40 "$cache/$name-configure.log"; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" --target install >"$cache/$name-build.log" 2>&1 ||
    { tail -40 "$cache/$name-build.log"; exit 1; }
}

src=$cache/src
build sdl2 "$src"/SDL2-2.* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$src"/freetype-2.* -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$src"/SDL2_ttf-2.* -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
# PNG and SVG with the library's own decoders, PNG written through its own encoder (screenshots).
build sdl2_image "$src"/SDL2_image-2.* -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# The game's sounds are WAV, which the mixer reads by itself.
build sdl2_mixer "$src"/SDL2_mixer-2.* -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

rm -rf "$cache/build" "$cache/src"
touch "$cache/done"
echo "$prefix"
