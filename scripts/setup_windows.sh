#!/usr/bin/env bash
# Installs the Windows x64 cross tool chain and wine, and cross-builds the
# libraries the launcher needs on Windows (SDL3, zlib, libpng), once. Safe to run
# again: each step checks its own result in the cache folder and is skipped
# when done. Needs scripts/setup.sh to have run first (Dear ImGui, the fonts).
#
# Result: "$KV_CACHE/deps-windows.cmake", a CMake cache preload naming the
# libraries, Dear ImGui, the fonts and wine with its prefix; the tool chain
# file is cmake/mingw-w64-x86_64.cmake.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
KV_CACHE="${KV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane}"
SDL_PIN="3.2.10+ds-1"
ZLIB_PIN="1:1.3.dfsg+really1.3.1-1"
PNG_PIN="1.6.48-1+deb13u5"
TOOLCHAIN="$(dirname "$here")/cmake/mingw-w64-x86_64.cmake"
# Our patches to SDL3, applied in name order; their text is part of the cache key.
SDL_PATCHES=("$here"/patches/sdl3-*.patch)
WIN="$KV_CACHE/windows-x64"

# xz-utils: the source tarballs are .tar.xz.
APT_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 patch cmake ninja-build xz-utils)

say() { printf 'setup-windows: %s\n' "$*" >&2; }
die() { printf 'setup-windows: %s\n' "$*" >&2; exit 1; }

source "$here/apt_source.sh"

[ -f "$KV_CACHE/deps.cmake" ] || die "scripts/setup.sh has not run yet ($KV_CACHE/deps.cmake is missing)"
mkdir -p "$WIN"

# --- Debian packages ------------------------------------------------------------
missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q >/dev/null || die "could not refresh the package lists (apt-get update failed)"
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null \
    || die "could not install the Debian packages ${missing[*]}"
fi
command -v x86_64-w64-mingw32-g++-posix >/dev/null || die "x86_64-w64-mingw32-g++-posix is missing after the install"

# Debian puts the 64-bit loader outside PATH.
WINE=""
for w in "$(command -v wine64 || true)" /usr/lib/wine/wine64 "$(command -v wine || true)" /usr/lib/wine/wine; do
  if [ -n "$w" ] && [ -x "$w" ]; then WINE=$w; break; fi
done
[ -n "$WINE" ] || die "wine64 is installed but no wine loader was found (looked on PATH and in /usr/lib/wine)"
WINESERVER="$(dirname "$WINE")/wineserver"
[ -x "$WINESERVER" ] || WINESERVER="$(command -v wineserver || true)"
[ -n "$WINESERVER" ] || die "no wineserver beside $WINE"

# A short key for everything that shapes a build besides the version: the tool
# chain file, the compiler, the options and any patch.
recipe_key() {
  { cat "$TOOLCHAIN"; x86_64-w64-mingw32-gcc-posix --version | head -n 1; printf '%s\n' "$@"; } \
    | sha256sum | cut -c1-10
}

# Unpacks the orig tarball of source package version VER found in DIR into
# WORK and prints the source folder.
unpack() {
  local dir=$1 ver=$2 work=$3 tarball
  tarball=$(ls "$dir/$ver"/*.orig.tar.* 2>/dev/null | head -n 1)
  [ -n "$tarball" ] || die "no source tarball in $dir/$ver"
  mkdir -p "$work/src"
  tar -xf "$tarball" -C "$work/src" || die "could not unpack $tarball"
  find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

cross_cmake() {
  local log=$1; shift
  cmake "$@" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1
}

# Versions without the epoch make the folder names.
folder_version() { printf '%s' "${1#*:}"; }

# --- zlib ---------------------------------------------------------------------------
zlib_ver=$(fetch_source zlib "$ZLIB_PIN" "1:1.3" "$KV_CACHE/src-zlib")
ZLIB_OPTS=(-DZLIB_BUILD_EXAMPLES=OFF)
ZLIB="$WIN/zlib-$(folder_version "$zlib_ver")-$(recipe_key "${ZLIB_OPTS[@]}")"
if [ ! -e "$ZLIB/.done" ]; then
  say "building zlib $zlib_ver for Windows"
  work="$ZLIB.tmp.$$"; rm -rf "$work"
  src=$(unpack "$KV_CACHE/src-zlib" "$zlib_ver" "$work")
  cross_cmake "$work/configure.log" -S "$src" -B "$work/build" "${ZLIB_OPTS[@]}" \
    || die "could not configure zlib (see $work/configure.log)"
  # Debian's source drops the Windows resource file that the DLL needs; only the
  # static library is wanted anyway.
  cmake --build "$work/build" --target zlibstatic >"$work/build.log" 2>&1 \
    || die "could not build zlib (see $work/build.log)"
  mkdir -p "$work/install/lib" "$work/install/include"
  cp "$work/build/libzlibstatic.a" "$work/install/lib/libz.a" \
    && cp "$src/zlib.h" "$work/build/zconf.h" "$work/install/include/" \
    || die "could not install zlib into $work/install"
  rm -rf "$ZLIB"; mv "$work/install" "$ZLIB"; rm -rf "$work"
  touch "$ZLIB/.done"
fi

# --- libpng -------------------------------------------------------------------------
png_ver=$(fetch_source libpng1.6 "$PNG_PIN" "1.6.40" "$KV_CACHE/src-libpng")
PNG_OPTS=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF -DPNG_EXECUTABLES=OFF)
PNG="$WIN/libpng-$(folder_version "$png_ver")-$(recipe_key "${PNG_OPTS[@]}" "$ZLIB")"
if [ ! -e "$PNG/.done" ]; then
  say "building libpng $png_ver for Windows"
  work="$PNG.tmp.$$"; rm -rf "$work"
  src=$(unpack "$KV_CACHE/src-libpng" "$png_ver" "$work")
  cross_cmake "$work/configure.log" -S "$src" -B "$work/build" "${PNG_OPTS[@]}" \
    -DKV_WINDOWS_PREFIXES="$ZLIB" -DCMAKE_INSTALL_PREFIX="$work/install" \
    || die "could not configure libpng (see $work/configure.log)"
  cmake --build "$work/build" >"$work/build.log" 2>&1 || die "could not build libpng (see $work/build.log)"
  cmake --install "$work/build" >"$work/install.log" 2>&1 || die "could not install libpng (see $work/install.log)"
  rm -rf "$PNG"; mv "$work/install" "$PNG"; rm -rf "$work"
  touch "$PNG/.done"
fi

# --- SDL3 ---------------------------------------------------------------------------
# The same version as the Linux build, so both draw the same pixels.
sdl_ver=""
for d in "$KV_CACHE"/sdl3-*/install/.done; do
  [ -e "$d" ] || continue
  sdl_ver=$(basename "$(dirname "$(dirname "$d")")"); sdl_ver=${sdl_ver#sdl3-}
done
[ -n "$sdl_ver" ] || sdl_ver="$SDL_PIN"
sdl_ver=$(fetch_source libsdl3 "$sdl_ver" 3.2 "$KV_CACHE/src-sdl3")
# Debian's source lacks SDL's precompiled shaders, so the Direct3D and GPU
# renderers are left out; the software and OpenGL renderers remain.
SDL_OPTS=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_INSTALL_DOCS=OFF
  -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_GPU=OFF -DSDL_RENDER_GPU=OFF)
SDL="$WIN/sdl3-$(folder_version "$sdl_ver")-$(recipe_key "${SDL_OPTS[@]}" "$(cat "${SDL_PATCHES[@]}")")"
if [ ! -e "$SDL/.done" ]; then
  say "building SDL3 $sdl_ver for Windows"
  work="$SDL.tmp.$$"; rm -rf "$work"
  src=$(unpack "$KV_CACHE/src-sdl3" "$sdl_ver" "$work")
  for p in "${SDL_PATCHES[@]}"; do
    patch -d "$src" -p1 --forward --quiet <"$p" >>"$work/patch.log" 2>&1 \
      || die "could not apply $(basename "$p") to SDL3 $sdl_ver (see $work/patch.log)"
  done
  cross_cmake "$work/configure.log" -S "$src" -B "$work/build" "${SDL_OPTS[@]}" \
    -DCMAKE_INSTALL_PREFIX="$work/install" || die "could not configure SDL3 (see $work/configure.log)"
  cmake --build "$work/build" >"$work/build.log" 2>&1 || die "could not build SDL3 (see $work/build.log)"
  cmake --install "$work/build" >"$work/install.log" 2>&1 || die "could not install SDL3 (see $work/install.log)"
  rm -rf "$SDL"; mv "$work/install" "$SDL"; rm -rf "$work"
  touch "$SDL/.done"
fi

# --- Boost's headers ------------------------------------------------------------------
# Debian's (libboost-dev, installed by scripts/setup.sh) serve the cross build
# too: only Boost.Stacktrace's headers are used, which know Windows. A folder of
# their own holds them, so that the cross compiler sees no other Linux header.
[ -f /usr/include/boost/stacktrace/safe_dump_to.hpp ] || die "Boost's headers are missing (scripts/setup.sh installs libboost-dev)"
BOOST="$WIN/boost-headers"
if [ "$(readlink "$BOOST/boost" 2>/dev/null)" != /usr/include/boost ]; then
  mkdir -p "$BOOST"
  ln -sfn /usr/include/boost "$BOOST/boost"
fi

# --- the wine prefix -------------------------------------------------------------
# Made once per wine version, without a display and without the offers to
# install wine's .NET and browser components.
wine_key=$("$WINE" --version 2>/dev/null | tr -cs 'A-Za-z0-9.+~-' '-' | sed 's/-*$//')
[ -n "$wine_key" ] || die "$WINE does not tell its version"
PREFIX="$WIN/wine-prefix-$wine_key"
if [ ! -e "$PREFIX/.done" ]; then
  say "making the wine prefix"
  tmp="$PREFIX.tmp.$$"; rm -rf "$tmp"
  env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$tmp" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    "$WINE" wineboot --init >"$WIN/wineboot.log" 2>&1 || die "wineboot could not make a prefix (see $WIN/wineboot.log)"
  WINEPREFIX="$tmp" "$WINESERVER" -w || die "the wine server of the new prefix did not stop"
  [ -f "$tmp/system.reg" ] || die "wineboot made no registry in $tmp (see $WIN/wineboot.log)"
  rm -rf "$PREFIX"; mv "$tmp" "$PREFIX"
  touch "$PREFIX/.done"
fi

# --- the preload ----------------------------------------------------------------
value() {
  sed -n "s/^set($1 \"\\(.*\\)\" CACHE.*/\\1/p" "$KV_CACHE/deps.cmake" | head -n 1
}
imgui_dir=$(value KV_IMGUI_DIR)
fonts_dir=$(value KV_FONTS_SRC)
[ -n "$imgui_dir" ] && [ -n "$fonts_dir" ] || die "$KV_CACHE/deps.cmake names no Dear ImGui or fonts folder"

cat >"$KV_CACHE/deps-windows.cmake.tmp" <<EOF
set(KV_WINDOWS_PREFIXES "$SDL;$PNG;$ZLIB" CACHE STRING "" FORCE)
set(KV_IMGUI_DIR "$imgui_dir" CACHE PATH "" FORCE)
set(KV_FONTS_SRC "$fonts_dir" CACHE PATH "" FORCE)
set(KV_BOOST_INCLUDE "$BOOST" CACHE PATH "" FORCE)
set(KV_WINE "$WINE" CACHE FILEPATH "" FORCE)
set(KV_WINESERVER "$WINESERVER" CACHE FILEPATH "" FORCE)
set(KV_WINE_PREFIX "$PREFIX" CACHE PATH "" FORCE)
EOF
# Rewritten only when it changes, so that the build is not configured anew.
if cmp -s "$KV_CACHE/deps-windows.cmake.tmp" "$KV_CACHE/deps-windows.cmake"; then
  rm -f "$KV_CACHE/deps-windows.cmake.tmp"
else
  mv "$KV_CACHE/deps-windows.cmake.tmp" "$KV_CACHE/deps-windows.cmake"
fi
