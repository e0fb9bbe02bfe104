#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Borin developers
# SPDX-License-Identifier: Zlib
# Builds the libraries of the web build for Emscripten from Debian's source packages into one prefix:
#   ./scripts/web-deps.sh BUILD_DIR          (the prefix is BUILD_DIR/deps)
# SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, FreeType and libmd, each with only what the game uses.
# Emscripten's downloaded ports cannot serve: Debian's Emscripten has a frozen cache and no network.
# A library is built again only when its source version, its recipe below or the compiler changes.
set -euo pipefail
shopt -s inherit_errexit
build=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$build/deps
work=$build/deps-work
jobs=$(nproc)
mkdir -p "$prefix" "$work"
# shellcheck source=scripts/web-env.sh
. "$(dirname "$0")/web-env.sh"

# Our own deb-src list and apt state in the build tree: nothing of the system's apt setup changes,
# and no root is needed to fetch sources.
apt_dir=$work/apt
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o Dir::State::extended_states="$apt_dir/extended_states")
apt_ready=""
apt_prepare() {
  [ -z "$apt_ready" ] || return 0
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat > "$apt_dir/sources.list.d/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get "${apt_opts[@]}" update -qq
  apt_ready=1
}

# Unpacks the Debian source package SOURCE (with Debian's patches) and prints its folder; one
# unpacked before is used again, so a second build needs no network.
fetch_source() {
  local source=$1 version dir
  for dir in "$work/src/$source"-[0-9]*/; do
    if [ -f "$dir/.unpacked" ]; then echo "${dir%/}"; return 0; fi
  done
  apt_prepare
  version=$(apt-cache "${apt_opts[@]}" showsrc "$source" | sed -n 's/^Version: //p' | sort -V | tail -n 1)
  dir=$work/src/$source-${version//[:~]/_}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$work/dl-$source"
    mkdir -p "$work/dl-$source" "$work/src"
    (cd "$work/dl-$source" && apt-get "${apt_opts[@]}" source -qq --download-only "$source=$version" >&2 2>/dev/null)
    # apt has checked every file against the archive's signed index already.
    dpkg-source -q --no-check -x "$work/dl-$source"/*.dsc "$dir" >&2
    rm -rf "$work/dl-$source"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# CMake for Emscripten into the prefix, static, size-optimised; the prefix is where it looks first.
em_cmake() {
  local src=$1 out=$2; shift 2
  rm -rf "$out"
  emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$out" -j"$jobs" >/dev/null
  cmake --install "$out" >/dev/null
}

# The SDL libraries write a pkg-config file only when built shared; the game finds them by pkg-config
# on every target, so a static build gets one here. SOURCE_DIR NAME REQUIRES
write_pc() {
  local version
  version=$(basename "$1" | sed 's/^[a-z0-9-]*-\([0-9][0-9.]*\).*/\1/')
  mkdir -p "$prefix/lib/pkgconfig"
  printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
    "Name: $2" "Description: $2, static for Emscripten" "Version: $version" "Requires: $3" \
    "Libs: -L\${libdir} -l$2" 'Cflags: -I${includedir}/SDL2' > "$prefix/lib/pkgconfig/$2.pc"
}

# The subsystems the engine uses (video with WebGL, audio, events, joysticks, timers, file system,
# locale, URL opening); no threads, as the page runs on the browser's main thread. Text conversion
# is SDL's own (UTF-8, UTF-16, UCS and Latin-1, all an MP3's tags can hold) rather than the C
# library's iconv, whose tables of Asian code pages would weigh about 120 KB in the download; no
# YUV pictures either, which the game never makes.
build_sdl2() {
  em_cmake "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF \
    -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_CCACHE=OFF -DSDL_SYSTEM_ICONV=OFF \
    -DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0
}

# TrueType fonts and collections, with no compressed-font or colour-glyph libraries. The game's faces
# are TrueType drawn anti-aliased, so only the TrueType driver, the auto-hinter and the smooth
# renderer are registered: the other formats' drivers, the PostScript glyph-name tables and the
# other renderers are then never linked. The list goes into a copy of the source, as FreeType's
# CMake build reads it from there.
build_freetype() {
  local src=$work/freetype-truetype
  rm -rf "$src" && cp -a "$1" "$src"
  cat > "$src/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  em_cmake "$src" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# PNG and JPEG through stb_image (saving through miniz and tiny_jpeg), nothing else.
build_sdl2_image() {
  local formats=(AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV) off=() f
  for f in "${formats[@]}"; do off+=("-DSDL2IMAGE_$f=OFF"); done
  em_cmake "$1" "$2" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON "${off[@]}"
  write_pc "$1" SDL2_image sdl2
}

# MP3 through dr_mp3 and WAV, the game's two sound formats.
build_sdl2_mixer() {
  em_cmake "$1" "$2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
  write_pc "$1" SDL2_mixer sdl2
}

build_sdl2_ttf() {
  em_cmake "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  write_pc "$1" SDL2_ttf "sdl2 freetype2"
}

# libmd is autotools; only the static library and its headers are wanted. Its config.sub predates
# Emscripten's triplet, so the host is the bare WebAssembly one (emconfigure sets the compiler).
build_libmd() {
  rm -rf "$2" && mkdir -p "$2"
  (cd "$2" && emconfigure "$1/configure" --host=wasm32-unknown-none --prefix="$prefix" \
     --disable-shared --enable-static CFLAGS=-Os >/dev/null &&
   emmake make -j"$jobs" >/dev/null && emmake make install >/dev/null)
}

compiler=$(emcc --version | head -n 1)
stamps=$prefix/.stamps
mkdir -p "$stamps"
# SOURCE RECIPE: builds SOURCE with RECIPE unless the stamp says this very build is installed.
dep() {
  local source=$1 recipe=$2 dir stamp
  dir=$(fetch_source "$source")
  stamp="$(basename "$dir") $compiler $(declare -f "$recipe" em_cmake | sha256sum | cut -c1-16)"
  if [ "$(cat "$stamps/$source" 2>/dev/null)" = "$stamp" ]; then return 0; fi
  echo "web-deps: building $(basename "$dir")"
  local started=$SECONDS
  "$recipe" "$dir" "$work/build/$source"
  echo "$stamp" > "$stamps/$source"
  echo "web-deps: $(basename "$dir") took $((SECONDS - started)) s"
}

# In dependency order: the SDL libraries find SDL2 (and SDL2_ttf FreeType) in the prefix.
dep libsdl2 build_sdl2
dep freetype build_freetype
dep libsdl2-image build_sdl2_image
dep libsdl2-mixer build_sdl2_mixer
dep libsdl2-ttf build_sdl2_ttf
dep libmd build_libmd
