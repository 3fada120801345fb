# Sourced by scripts/web-deps.sh and scripts/native-deps.sh: both build SDL2 and its companions from
# Debian's own source packages into a cache folder named after the versions and the build settings,
# build/<kind>-deps/<key>/prefix, so a second run finds it and does nothing.
#
# The source packages, exactly: a different version is a different cache.
deps_sources=(libsdl2=2.26.5+dfsg-1 freetype=2.12.1+dfsg-5+deb12u4 libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1 libsdl2-mixer=2.6.2+dfsg-2)

# deps_begin KIND SETTINGS...: sets deps_cache and deps_prefix for the key of the sources and the
# settings, and when that cache is complete prints the prefix and ends the script.
deps_begin() {
  local kind=$1
  shift
  local key
  key=$( (printf '%s\n' "${deps_sources[@]}" "$@") | sha256sum | cut -c1-16)
  deps_cache=$PWD/build/$kind-deps/$key
  deps_prefix=$deps_cache/prefix
  if [ -f "$deps_cache/done" ]; then
    ln -sfn "$key" "$PWD/build/$kind-deps/current"
    echo "$deps_prefix"
    exit 0
  fi
  rm -rf "$deps_cache"
  mkdir -p "$deps_cache/src" "$deps_cache/apt/lists/partial"
  # A package list of our own for the same suite as the machine's binary packages, so nothing in the
  # machine's apt configuration changes.
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  printf 'deb http://deb.debian.org/debian %s main\ndeb-src http://deb.debian.org/debian %s main\n' \
    "$suite" "$suite" >"$deps_cache/apt/sources.list"
  deps_apt=(-o Dir::Etc::SourceList="$deps_cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$deps_cache/apt/lists" -o Dir::Cache::Archives="$deps_cache/apt/archives"
    -o Debug::NoDropPrivs=true -o APT::Sandbox::User=root)
  apt-get "${deps_apt[@]}" update -qq
  (cd "$deps_cache/src" && apt-get "${deps_apt[@]}" source -qq --download-only "${deps_sources[@]}" >/dev/null)
  local archive
  for archive in "$deps_cache"/src/*.orig.tar.*; do
    tar -xf "$archive" -C "$deps_cache/src"
  done
  deps_src=$deps_cache/src
}

# deps_build NAME SOURCE-FOLDER CMAKE-OPTIONS...: configures with "${deps_configure[@]}" (cmake, or
# emcmake cmake) and the options in "${deps_common[@]}", builds and installs into the prefix.
deps_build() {
  local name=$1 src=$2
  shift 2
  echo "== $deps_kind dependency: $name"
  "${deps_configure[@]}" -S "$src" -B "$deps_cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps_prefix" -DCMAKE_PREFIX_PATH="$deps_prefix" -DCMAKE_C_FLAGS="-O2" \
    "${deps_common[@]}" "$@" >"$deps_cache/$name-configure.log" 2>&1 ||
    { tail -40 "$deps_cache/$name-configure.log" >&2; exit 1; }
  cmake --build "$deps_cache/build/$name" -j "$deps_jobs" --target install >"$deps_cache/$name-build.log" 2>&1 ||
    { tail -40 "$deps_cache/$name-build.log" >&2; exit 1; }
}

# deps_end: drops the sources and the build folders, marks the cache complete and points
# build/<kind>-deps/current at it (where CMake looks).
deps_end() {
  rm -rf "$deps_cache/build" "$deps_cache/src" "$deps_cache/apt/archives"
  touch "$deps_cache/done"
  ln -sfn "$(basename "$deps_cache")" "$(dirname "$deps_cache")/current"
  echo "$deps_prefix"
}

# What both builds take from the companions. Text without HarfBuzz: the game's faces need no
# shaping. Pictures with SDL_image's own decoders (PNG, JPEG) and SVG, PNG written through its own
# encoder (screenshots); every other format off. Sounds: the game's are WAV, which the mixer reads
# by itself.
deps_ttf=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF)
deps_image=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF)
deps_mixer=(-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON)
