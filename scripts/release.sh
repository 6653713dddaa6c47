#!/usr/bin/env bash
# Builds, from the last commit, everything a release publishes, into one folder
# named with the release: the Windows portable archive and setup program, the
# Linux archive and Debian package, the debug symbols archive, SHA256SUMS and
# the release list. Two runs of one commit give the same bytes.
#
# Settings (environment):
#   KV_RELEASE                 the release, three numbers and an optional -suffix (default: CMake's)
#   KV_RELEASE_DOWNLOAD_BASE, KV_RELEASE_API_URL, KV_RELEASE_SITE_PREFIX
#                              the release addresses built into the launcher (default: CMake's)
#   KV_RELEASE_LIST            an earlier release list that this one's goes in front of
#   KV_DIST_OUT                the output folder (default: build/dist/RELEASE)
#   KV_DIST_WORK               the source copy and build folders (default: build/dist-work)
#   KV_RELEASE_COMMIT          the commit to release (default: the last one)
#
# Needs scripts/setup.sh and scripts/setup_windows.sh to have run (./dev does that).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KV_CACHE="${KV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane}"
JOBS="${KV_JOBS:-$(nproc 2>/dev/null || echo 2)}"
WORK="${KV_DIST_WORK:-$here/build/dist-work}"
PACK="$here/scripts/release_pack.py"

say() { printf 'release: %s\n' "$*" >&2; }
die() { printf 'release: %s\n' "$*" >&2; exit 1; }

cmake_default() { sed -n "s/^set($1 \"\\([^\"]*\\)\".*/\\1/p" "$here/CMakeLists.txt" | head -n 1; }
RELEASE="${KV_RELEASE:-$(cmake_default KV_RELEASE)}"
[[ "$RELEASE" =~ ^[0-9]+\.[0-9]+\.[0-9]+(-[0-9A-Za-z]+(\.[0-9A-Za-z]+)*)?$ ]] \
  || die "KV_RELEASE must be three numbers and an optional -suffix, such as 0.4.3 or 0.5.0-rc1, not \"$RELEASE\""
OUT="${KV_DIST_OUT:-$here/build/dist/$RELEASE}"
DOWNLOAD_BASE="${KV_RELEASE_DOWNLOAD_BASE:-$(cmake_default KV_RELEASE_DOWNLOAD_BASE)}"
SITE="${KV_RELEASE_SITE_PREFIX:-$(cmake_default KV_RELEASE_SITE_PREFIX)}"
[ -f "$KV_CACHE/deps.cmake" ] && [ -f "$KV_CACHE/deps-windows.cmake" ] || die "run the set-up first (./dev release does)"

commit=$(git -C "$here" rev-parse --verify "${KV_RELEASE_COMMIT:-HEAD}^{commit}") \
  || die "there is no commit ${KV_RELEASE_COMMIT:-HEAD} to release"
[ -n "${KV_RELEASE_COMMIT:-}" ] || [ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ] \
  || say "the release is made from the last commit; the changes not committed are left out"
# Every time stamp a release holds is the commit's.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct "$commit")
export TZ=UTC LC_ALL=C.UTF-8
umask 022

SRC="$WORK/src"
mkdir -p "$WORK" "$SRC"
git -C "$here" archive --format=tar "$commit" >"$WORK/tree.tar"
python3 "$PACK" sync-tree "$WORK/tree.tar" "$SRC"
rm -f "$WORK/tree.tar"

# The source, build and cache folders as the debug information names them, so
# that it does not depend on where this checkout or the cache is. The compiler
# takes the last map that fits, so the source folder, inside the work folder, comes last.
MAPS="-ffile-prefix-map=$WORK=/usr/src/korvane-launcher/build -ffile-prefix-map=$KV_CACHE=/usr/src/korvane-deps"
MAPS+=" -ffile-prefix-map=$SRC=/usr/src/korvane-launcher"

# The release's own settings; a setting not given takes CMake's default again.
settings=(-DKV_RELEASE="$RELEASE")
for name in KV_RELEASE_DOWNLOAD_BASE KV_RELEASE_API_URL KV_RELEASE_SITE_PREFIX; do
  if [ -n "${!name:-}" ]; then settings+=("-D$name=${!name}"); else settings+=("-U$name"); fi
done

# build_one NAME PRELOAD [cmake options...]
build_one() {
  local name=$1 preload=$2; shift 2
  local dir="$WORK/$name"
  cmake -S "$SRC" -B "$dir" -G Ninja -C "$preload" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_BUILD_TESTS=OFF \
    "${settings[@]}" -DCMAKE_C_FLAGS="$MAPS" -DCMAKE_CXX_FLAGS="$MAPS" "$@" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log" >&2; die "could not configure the $name build"; }
  cmake --build "$dir" -j "$JOBS" --target launcher >"$dir.build.log" 2>&1 \
    || { tail -n 60 "$dir.build.log" >&2; die "the $name build failed (its log is $dir.build.log)"; }
}

say "building release $RELEASE of $commit (Linux)"
mkdir -p "$WORK/linux" "$WORK/windows"
build_one linux "$KV_CACHE/deps.cmake"
say "building release $RELEASE of $commit (Windows)"
build_one windows "$KV_CACHE/deps-windows.cmake" -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/mingw-w64-x86_64.cmake"

value() { sed -n "s/^set($1 \"\\(.*\\)\" CACHE.*/\\1/p" "$KV_CACHE/deps.cmake" | head -n 1; }
FONTS_SRC=$(value KV_FONTS_SRC)
FONT_FILES=(AdwaitaMono-Regular.ttf AdwaitaSans-Bold.ttf AdwaitaSans-Regular.ttf AdwaitaSans-SemiBold.ttf
            DroidSansFallbackFull.ttf RussoOne-Regular.ttf)

STAGE="$WORK/stage"
rm -rf "$STAGE" "$OUT.tmp"
mkdir -p "$STAGE/symbols" "$STAGE/windows/fonts" "$STAGE/linux/fonts" "$OUT.tmp"

# split OBJCOPY PROGRAM SHIPPED DEBUG: the debug information of PROGRAM into
# DEBUG, PROGRAM without it into SHIPPED, which names DEBUG (and its checksum)
# so a debugger finds it beside it.
split() {
  local objcopy=$1 program=$2 shipped=$3 debug=$4
  "$objcopy" --only-keep-debug "$program" "$debug"
  (cd "$(dirname "$debug")" && "$objcopy" --strip-all --add-gnu-debuglink="$(basename "$debug")" "$program" "$shipped")
  chmod 0644 "$debug"; chmod 0755 "$shipped"
}
split objcopy "$WORK/linux/bin/launcher" "$STAGE/linux/korvane-launcher" "$STAGE/symbols/korvane-launcher.debug"
split x86_64-w64-mingw32-objcopy "$WORK/windows/bin/launcher.exe" "$STAGE/windows/Korvane-launcher.exe" \
  "$STAGE/symbols/Korvane-launcher.exe.debug"
split x86_64-w64-mingw32-objcopy "$WORK/windows/bin/launcher.com" "$STAGE/windows/Korvane-launcher.com" \
  "$STAGE/symbols/Korvane-launcher.com.debug"
for f in "${FONT_FILES[@]}"; do
  install -m 0644 "$FONTS_SRC/$f" "$STAGE/windows/fonts/$f"
  install -m 0644 "$FONTS_SRC/$f" "$STAGE/linux/fonts/$f"
done
# The catalogues of the languages po/LINGUAS names, as each build compiled them;
# the pseudo-language stays behind.
mkdir -p "$STAGE/windows/languages" "$STAGE/linux/languages"
for l in $(sed 's/#.*//' "$SRC/po/LINGUAS"); do
  install -m 0644 "$WORK/windows/bin/languages/$l.mo" "$STAGE/windows/languages/$l.mo"
  install -m 0644 "$WORK/linux/bin/languages/$l.mo" "$STAGE/linux/languages/$l.mo"
done
# Which program each debug file belongs to: the crash report reader checks it.
python3 "$here/scripts/read_crash_report.py" --identify "$STAGE/symbols" \
  korvane-launcher.debug Korvane-launcher.exe.debug Korvane-launcher.com.debug >"$STAGE/symbols/programs.json"

# --- Windows ----------------------------------------------------------------------
say "packing the Windows archive and setup program"
python3 "$PACK" zip "$OUT.tmp/Korvane-$RELEASE-launcher-Windows-x64.zip" "$STAGE/windows" Korvane
# The setup program keeps each file's time: the commit's.
find "$STAGE/windows" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
numbers=$(printf '%s' "$RELEASE" | grep -o '^[0-9]*\.[0-9]*\.[0-9]*')
# "Apps & features" shows the size of the files installed, in KiB.
size_kb=$(( ($(find "$STAGE/windows" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }') + 1023) / 1024 ))
makensis -V2 -NOCD -DRELEASE="$RELEASE" -DVERSION_QUAD="$numbers.0" -DSTAGE="$STAGE/windows" \
  -DICON="$WORK/windows/src/app/launcher.ico" -DSIZE_KB="$size_kb" -DSITE="$SITE" \
  -DOUTFILE="$OUT.tmp/Korvane-$RELEASE-launcher-setup.exe" "$SRC/packaging/windows/korvane-launcher.nsi" \
  >"$WORK/makensis.log" 2>&1 || { cat "$WORK/makensis.log" >&2; die "makensis could not make the setup program"; }

# --- Linux --------------------------------------------------------------------------
say "packing the Linux archive and Debian package"
APP_ID=example.korvane.Launcher
SHARE="$STAGE/share"
mkdir -p "$SHARE/applications" "$SHARE/metainfo" "$SHARE/icons/hicolor"
install -m 0644 "$SRC/packaging/linux/$APP_ID.desktop" "$SHARE/applications/$APP_ID.desktop"
sed -e "s|@VERSION@|$RELEASE|" -e "s|@SITE@|$SITE|" -e "s|@DATE@|$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)|" \
  "$SRC/packaging/linux/$APP_ID.metainfo.xml.in" >"$SHARE/metainfo/$APP_ID.metainfo.xml"
python3 "$PACK" icons "$SHARE/icons/hicolor" "$APP_ID"

tarball="$STAGE/tarball"
mkdir -p "$tarball"
cp -a "$STAGE/linux/." "$tarball/"
cp -a "$SHARE" "$tarball/share"
python3 "$PACK" tar "$OUT.tmp/Korvane-$RELEASE-launcher-Linux-x64.tar.gz" "$tarball" korvane-launcher

deb="$STAGE/deb"
mkdir -p "$deb/DEBIAN" "$deb/usr/lib/korvane-launcher" "$deb/usr/bin" "$deb/usr/share/doc/korvane-launcher"
cp -a "$STAGE/linux/." "$deb/usr/lib/korvane-launcher/"
cp -a "$SHARE/." "$deb/usr/share/"
ln -s ../lib/korvane-launcher/korvane-launcher "$deb/usr/bin/korvane-launcher"
install -m 0644 "$SRC/packaging/linux/copyright" "$deb/usr/share/doc/korvane-launcher/copyright"
# The libraries the program links, as dpkg-shlibdeps names their packages, and
# those SDL opens when it starts the X11 video driver and the game controllers.
shlibs="$STAGE/shlibs"
mkdir -p "$shlibs/debian"
printf 'Source: korvane-launcher\n\nPackage: korvane-launcher\nArchitecture: amd64\n' >"$shlibs/debian/control"
linked=$(cd "$shlibs" && dpkg-shlibdeps -O -e"$deb/usr/lib/korvane-launcher/korvane-launcher" 2>"$STAGE/shlibdeps.log" \
  | sed -n 's/^shlibs:Depends=//p') || { cat "$STAGE/shlibdeps.log" >&2; die "dpkg-shlibdeps could not read the program"; }
[ -n "$linked" ] || die "dpkg-shlibdeps named no library of the program"
depends="$linked, libx11-6, libxext6, libxcursor1, libxfixes3, libxi6, libxrandr2, libxss1, libudev1"
# A Debian version sorts a pre-release before its release with a tilde.
sed -e "s|@VERSION@|${RELEASE/-/\~}|" -e "s|@SITE@|$SITE|" -e "s|@DEPENDS@|$depends|" \
  -e "s|@SIZE@|$(du -sk --apparent-size "$deb/usr" | cut -f1)|" "$SRC/packaging/linux/control.in" >"$deb/DEBIAN/control"
find "$deb" -type d -exec chmod 0755 {} +
find "$deb" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$deb" "$OUT.tmp/korvane-launcher_${RELEASE/-/\~}_amd64.deb" \
  >"$STAGE/dpkg-deb.log" 2>&1 || { cat "$STAGE/dpkg-deb.log" >&2; die "dpkg-deb could not make the package"; }

# --- symbols, sums and the release list ---------------------------------------------
python3 "$PACK" zip "$OUT.tmp/Korvane-$RELEASE-launcher-symbols.zip" "$STAGE/symbols" ""
python3 "$PACK" list "$OUT.tmp/releases.json" "$OUT.tmp" "$RELEASE" "$DOWNLOAD_BASE" "$SITE" "$SOURCE_DATE_EPOCH" \
  "${KV_RELEASE_LIST:-}"
rm -rf "$OUT"
mv "$OUT.tmp" "$OUT"
say "release $RELEASE is in $OUT"
ls -l "$OUT" >&2
