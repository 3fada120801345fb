#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, SDL2_ttf, SDL2_image, SDL2_mixer) for
# WebAssembly from Debian's own source packages, once, into a cache folder named after their
# versions and these build settings: build/web-deps/<key>/prefix (scripts/source-deps.sh). Later runs
# find it and do nothing.
# Prints the prefix on its last line. Needs the toolchain that scripts/deps.sh --web installs.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs

. scripts/source-deps.sh
recipe_version=1 # raise when a configure line below changes
deps_begin web "$recipe_version" "$(emcc --version | head -1)"
deps_kind=web
deps_jobs=$(nproc)
deps_configure=(emcmake cmake)
deps_common=(-DBUILD_SHARED_LIBS=OFF -DCMAKE_FIND_ROOT_PATH="$deps_prefix")
src=$deps_src
deps_build sdl2 "$src"/SDL2-2.* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
deps_build freetype "$src"/freetype-2.* -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
deps_build sdl2_ttf "$src"/SDL2_ttf-2.* "${deps_ttf[@]}"
# The browser build leaves JPEG and WebP out.
deps_build sdl2_image "$src"/SDL2_image-2.* "${deps_image[@]}" -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_WEBP=OFF
deps_build sdl2_mixer "$src"/SDL2_mixer-2.* "${deps_mixer[@]}"
deps_end
