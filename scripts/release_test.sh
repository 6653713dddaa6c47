#!/usr/bin/env bash
# The release's own tests. Makes release N (the CMake default), then N+1 (whose
# release list names N's too), then N once more, each with file:// addresses
# into build/dist-test/serve, which is laid out as the release service's
# download folders; then runs tests/packaging against the three. Needs root
# for the bare Debian roots the package is installed in.
#   release_test.sh [unittest arguments...]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KV_CACHE="${KV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane}"
T="$here/build/dist-test"
SERVE="$T/serve"

die() { printf 'release-test: %s\n' "$*" >&2; exit 1; }

N=$(sed -n 's/^set(KV_RELEASE "\([0-9]*\.[0-9]*\.[0-9]*\)".*/\1/p' "$here/CMakeLists.txt" | head -n 1)
[ -n "$N" ] || die "CMakeLists.txt gives no release of three numbers"
N1="${N%.*}.$(( ${N##*.} + 1 ))"

# All three of one commit, whatever is committed meanwhile.
export KV_RELEASE_COMMIT
KV_RELEASE_COMMIT=$(git -C "$here" rev-parse HEAD)
rm -rf "$T"
mkdir -p "$SERVE/download"
export KV_RELEASE_DOWNLOAD_BASE="file://$SERVE/download" KV_RELEASE_API_URL="file://$SERVE/releases.json"
# publish RELEASE OUT: the files of OUT where the release service serves them.
publish() {
  mkdir -p "$SERVE/download/launcher-v$1"
  find "$2" -maxdepth 1 -type f ! -name releases.json -exec cp {} "$SERVE/download/launcher-v$1/" \;
}
start=$SECONDS
KV_RELEASE="$N" KV_DIST_OUT="$T/a" bash "$here/scripts/release.sh"
publish "$N" "$T/a"
KV_RELEASE="$N1" KV_DIST_OUT="$T/b" KV_RELEASE_LIST="$T/a/releases.json" bash "$here/scripts/release.sh"
publish "$N1" "$T/b"
cp "$T/b/releases.json" "$SERVE/releases.json"
KV_RELEASE="$N" KV_DIST_OUT="$T/a-again" bash "$here/scripts/release.sh"
echo "release-test: three releases made in $((SECONDS - start)) s" >&2

value() { sed -n "s/^set($1 \"\\(.*\\)\" CACHE.*/\\1/p" "$KV_CACHE/deps-windows.cmake" | head -n 1; }
cd "$here"
env KV_DIST_A="$T/a" KV_DIST_B="$T/b" KV_DIST_A_AGAIN="$T/a-again" KV_DIST_SERVE="$SERVE" \
  KV_DIST_RELEASE="$N" KV_DIST_NEXT="$N1" KV_DIST_TMP="$T/tmp" \
  KV_WINE_LOADER="$(value KV_WINE)" KV_WINESERVER="$(value KV_WINESERVER)" KV_WINE_PREFIX="$(value KV_WINE_PREFIX)" \
  PYTHONDONTWRITEBYTECODE=1 python3 -m unittest discover -s tests/packaging -t "$here" -v "$@"
