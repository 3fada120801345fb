#!/usr/bin/env bash
# Builds the desktop's SDL2, SDL2_ttf, SDL2_image and SDL2_mixer from the same Debian source
# packages as the browser build, once, into build/native-deps/<key>/prefix (scripts/source-deps.sh),
# which build/native-deps/current points at; later runs find it and do nothing. Prints the prefix on
# its last line. Every CMake preset builds against it when it is there.
#
# Why: Debian's libSDL2 links X11, Wayland, PulseAudio with its codecs, ALSA, libdecor, libdrm and
# more, and its companions HarfBuzz with GLib, TIFF, JPEG, WebP: some fifty libraries mapped and
# bound before main() on every launch, headless too. Ours open every display and sound system when
# one is used (SDL's own *_SHARED switches), so the game links libc and libm through SDL alone.
# The shared libraries keep Debian's sonames, which the game opens SDL_image, SDL_ttf and
# SDL_mixer by.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/source-deps.sh
recipe_version=1 # raise when a configure line below changes
# Our own changes to SDL's launch and its software blitters (each file says what each change is
# for); a change to either is a new cache.
sdl_patches=("$PWD/scripts/patches/sdl2-launch.patch" "$PWD/scripts/patches/sdl2-blit.patch")
deps_begin native "$recipe_version" "$(cc --version | head -1)" "$(cat "${sdl_patches[@]}" | sha256sum)"
deps_kind=native
deps_jobs=$(($(nproc) < 8 ? $(nproc) : 8))
deps_configure=(cmake)
deps_common=(-DCMAKE_C_COMPILER=cc -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_INSTALL_RPATH="\$ORIGIN")

# PipeWire's headers and library, from Debian's packages unpacked into the cache (nothing is
# installed): SDL needs them to build its PipeWire driver and to learn the soname that driver opens
# when a session has PipeWire.
headers=$deps_cache/headers
(cd "$deps_cache/apt" && apt-get "${deps_apt[@]}" download -qq libpipewire-0.3-dev libpipewire-0.3-0 libspa-0.2-dev >/dev/null)
for deb in "$deps_cache"/apt/*.deb; do
  dpkg-deb -x "$deb" "$headers"
done
for pc in "$headers"/usr/lib/*/pkgconfig/*.pc; do
  sed -i "s|^prefix=.*|prefix=$headers/usr|" "$pc"
done
export PKG_CONFIG_PATH=$(echo "$headers"/usr/lib/*/pkgconfig)

src=$deps_src
for sdl_patch in "${sdl_patches[@]}"; do
  patch -p1 -s -d "$(echo "$src"/SDL2-2.*)" <"$sdl_patch"
done
# Every display and sound system loaded at run time. OpenGL and GLES stay: the window picks the
# accelerated renderer when there is one, and SDL opens those libraries itself too.
deps_build sdl2 "$src"/SDL2-2.* -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_DEPS_SHARED=ON \
  -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR_SHARED=ON -DSDL_KMSDRM_SHARED=ON \
  -DSDL_ALSA_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON -DSDL_PIPEWIRE=ON -DSDL_PIPEWIRE_SHARED=ON \
  -DSDL_JACK_SHARED=ON -DSDL_SNDIO_SHARED=ON -DSDL_LIBSAMPLERATE_SHARED=ON -DSDL_NAS=OFF \
  -DSDL_HIDAPI_LIBUSB=OFF -DSDL_RPATH=OFF
# The system's FreeType: fontconfig, which every window session loads, brings it in anyway, and its
# PNG support draws the colour emoji.
deps_build sdl2_ttf "$src"/SDL2_ttf-2.* "${deps_ttf[@]}"
# JPEG beside PNG for downloaded pictures; WebP through the system's libwebp, which SDL_image opens
# when it readies its loaders.
deps_build sdl2_image "$src"/SDL2_image-2.* "${deps_image[@]}" -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_WEBP=ON \
  -DSDL2IMAGE_DEPS_SHARED=ON
deps_build sdl2_mixer "$src"/SDL2_mixer-2.* "${deps_mixer[@]}"
deps_end
