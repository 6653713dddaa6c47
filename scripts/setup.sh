#!/usr/bin/env bash
# Installs and builds everything the launcher needs, once. Safe to run again:
# each step checks its own result in the cache folder and is skipped when done.
#
# Result: "$KV_CACHE/deps.cmake", a CMake cache preload naming SDL3, Dear ImGui
# and the fonts folder.
set -euo pipefail

KV_CACHE="${KV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane}"
SDL_PIN="3.2.10+ds-1"
IMGUI_PIN="1.92.2b+ds-1"
SANS_PKG="fonts-adwaita-sans"
RUSSO_PKG="@expo-google-fonts/russo-one"

# libclang-rt-dev: clang's sanitizer and fuzzer runtimes; nlohmann-json3-dev: only the
# library-file benchmark's reference reader; ca-certificates: npm reaches its registry over https;
# libboost-dev: Boost.Stacktrace's headers, which walk the stack for crash reports.
APT_PACKAGES=(cmake ninja-build pkg-config g++ clang ca-certificates libx11-dev libxext-dev libxrandr-dev
  libxcursor-dev libxi-dev libxss-dev libxfixes-dev libxkbcommon-dev libudev-dev
  libdbus-1-dev libgl-dev libegl-dev libpng-dev libgtest-dev libbenchmark-dev
  xz-utils python3 python3-fonttools fonts-jetbrains-mono fonts-droid-fallback fonts-nanum xvfb xauth xdotool npm libclang-rt-dev nlohmann-json3-dev libboost-dev)
# The message catalogues: gettext's xgettext (the template), msgmerge (updating
# each language), msgfmt (compiling with --check, at every build) and msgattrib.
# Commands the build, tests and scripts call from it: xgettext msgmerge msgfmt msgattrib.
APT_PACKAGES+=(gettext)

say() { printf 'setup: %s\n' "$*" >&2; }
die() { printf 'setup: %s\n' "$*" >&2; exit 1; }

mkdir -p "$KV_CACHE"

# as_root, and source packages from newer suites: private_apt and fetch_source.
source "$(dirname "${BASH_SOURCE[0]}")/apt_source.sh"

# --- Debian packages ------------------------------------------------------------
missing=()
for p in "${APT_PACKAGES[@]}"; do
  # npm may come from another source than Debian; a working command is enough.
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q >/dev/null || die "could not refresh the package lists (apt-get update failed)"
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null \
    || die "could not install the Debian packages ${missing[*]}"
fi

# --- SDL3 -------------------------------------------------------------------------
SDL_PREFIX=""
if pkg-config --atleast-version=3.2.0 sdl3 2>/dev/null; then
  SDL_PREFIX=$(pkg-config --variable=prefix sdl3)
  say "using the system's SDL3 $(pkg-config --modversion sdl3)"
else
  sdl_ver=""
  for d in "$KV_CACHE"/sdl3-*/install/.done; do
    [ -e "$d" ] || continue
    sdl_ver=$(basename "$(dirname "$(dirname "$d")")"); sdl_ver=${sdl_ver#sdl3-}
  done
  if [ -z "$sdl_ver" ]; then
    say "getting SDL3 $SDL_PIN"
    sdl_ver=$(fetch_source libsdl3 "$SDL_PIN" 3.2 "$KV_CACHE/src-sdl3")
    work="$KV_CACHE/sdl3-$sdl_ver"
    rm -rf "$work"; mkdir -p "$work"
    tarball=$(ls "$KV_CACHE/src-sdl3/$sdl_ver"/*.orig.tar.* | head -n 1)
    tar -xf "$tarball" -C "$work" || die "could not unpack $tarball"
    srcdir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    say "building SDL3 $sdl_ver"
    cmake -S "$srcdir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_WAYLAND=OFF \
      -DSDL_INSTALL_DOCS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
      -DCMAKE_INSTALL_PREFIX="$work/install" >"$work/configure.log" 2>&1 \
      || die "could not configure SDL3 (see $work/configure.log)"
    cmake --build "$work/build" >"$work/build.log" 2>&1 || die "could not build SDL3 (see $work/build.log)"
    cmake --install "$work/build" >"$work/install.log" 2>&1 || die "could not install SDL3 (see $work/install.log)"
    rm -rf "$work/build"
    touch "$work/install/.done"
  fi
  SDL_PREFIX="$KV_CACHE/sdl3-$sdl_ver/install"
fi

# --- Dear ImGui (sources only; our CMake compiles them) ---------------------------
imgui_dir=""
for d in "$KV_CACHE"/imgui-*/.done; do [ -e "$d" ] && imgui_dir=$(dirname "$d"); done
if [ -z "$imgui_dir" ]; then
  say "getting Dear ImGui $IMGUI_PIN"
  imgui_ver=$(fetch_source imgui "$IMGUI_PIN" 1.92 "$KV_CACHE/src-imgui")
  work="$KV_CACHE/imgui-$imgui_ver"
  rm -rf "$work"; mkdir -p "$work"
  tarball=$(ls "$KV_CACHE/src-imgui/$imgui_ver"/*.orig.tar.* | head -n 1)
  tar -xf "$tarball" -C "$work" --strip-components=1 || die "could not unpack $tarball"
  [ -f "$work/imgui.cpp" ] && [ -f "$work/backends/imgui_impl_sdl3.cpp" ] \
    || die "the Dear ImGui source $imgui_ver lacks imgui.cpp or its SDL3 backend"
  touch "$work/.done"
  imgui_dir="$work"
fi

# --- fonts --------------------------------------------------------------------------
# The number goes up whenever the set of files changes, so every machine makes the new set.
FONTS="$KV_CACHE/fonts-3"
if [ ! -e "$FONTS/.done" ]; then
  say "making the font files"
  tmp="$KV_CACHE/fonts-tmp.$$"
  rm -rf "$tmp"; mkdir -p "$tmp/deb" "$tmp/out"
  private_apt
  (cd "$tmp/deb" && apt-get "${APT_OPTS[@]}" download "$SANS_PKG" >/dev/null 2>&1) \
    || die "could not download $SANS_PKG"
  dpkg-deb -x "$tmp/deb"/*.deb "$tmp/deb/x" || die "could not unpack $SANS_PKG"
  var=$(find "$tmp/deb/x" -name 'AdwaitaSans-Regular.ttf' | head -n 1)
  [ -n "$var" ] || die "$SANS_PKG holds no AdwaitaSans-Regular.ttf"
  # The package ships one variable font; the launcher loads static faces.
  axes=$(/usr/bin/python3 - "$var" <<'PY'
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
print(" ".join(f"{a.axisTag}" for a in f["fvar"].axes))
PY
) || die "could not read the axes of $var"
  for pair in Regular:400 SemiBold:600 Bold:700; do
    name=${pair%%:*}; weight=${pair##*:}
    args=()
    for a in $axes; do
      if [ "$a" = wght ]; then args+=("wght=$weight"); else args+=("$a=drop"); fi
    done
    /usr/bin/python3 -m fontTools.varLib.instancer "$var" "${args[@]}" \
      -o "$tmp/out/AdwaitaSans-$name.ttf" >"$tmp/instancer.log" 2>&1 \
      || die "could not make AdwaitaSans-$name.ttf (see $tmp/instancer.log)"
  done
  jb=$(find /usr/share/fonts -name 'JetBrainsMono-Regular.ttf' | head -n 1)
  [ -n "$jb" ] || die "fonts-jetbrains-mono holds no JetBrainsMono-Regular.ttf"
  cp "$jb" "$tmp/out/AdwaitaMono-Regular.ttf"
  # Merged into every face: the scripts the others lack (Chinese and Japanese, then Korean).
  droid=$(find /usr/share/fonts -name 'DroidSansFallbackFull.ttf' | head -n 1)
  [ -n "$droid" ] || die "fonts-droid-fallback holds no DroidSansFallbackFull.ttf"
  cp "$droid" "$tmp/out/DroidSansFallbackFull.ttf"
  # Every Hangul syllable in 0.7 MB; copied unchanged, as its licence asks of a font under its name.
  nanum=$(find /usr/share/fonts -name 'NanumSquareR.ttf' | head -n 1)
  [ -n "$nanum" ] || die "fonts-nanum holds no NanumSquareR.ttf"
  cp "$nanum" "$tmp/out/NanumSquareR.ttf"
  (cd "$tmp" && npm pack --silent "$RUSSO_PKG" >/dev/null 2>&1) || die "could not download $RUSSO_PKG"
  tar -xzf "$tmp"/*.tgz -C "$tmp" || die "could not unpack $RUSSO_PKG"
  russo=$(find "$tmp/package" -name '*400Regular*.ttf' | head -n 1)
  [ -n "$russo" ] || die "$RUSSO_PKG holds no 400Regular font"
  cp "$russo" "$tmp/out/RussoOne-Regular.ttf"
  rm -rf "$FONTS"
  mv "$tmp/out" "$FONTS"
  rm -rf "$tmp"
  touch "$FONTS/.done"
fi

# FORCE: a build folder configured before takes a new folder too (a new set of fonts).
cat > "$KV_CACHE/deps.cmake.tmp" <<EOF
set(CMAKE_PREFIX_PATH "$SDL_PREFIX" CACHE PATH "")
set(KV_IMGUI_DIR "$imgui_dir" CACHE PATH "" FORCE)
set(KV_FONTS_SRC "$FONTS" CACHE PATH "" FORCE)
EOF
# Replaced only when it changes: a newer file makes ./dev configure every build again.
if cmp -s "$KV_CACHE/deps.cmake.tmp" "$KV_CACHE/deps.cmake"; then
  rm "$KV_CACHE/deps.cmake.tmp"
else
  mv "$KV_CACHE/deps.cmake.tmp" "$KV_CACHE/deps.cmake"
fi
