#!/usr/bin/env bash
# Opens the launcher on the demo world (made once in the build folder and
# scanned by the stand-in engine), or, without a display, writes a capture of
# the Library screen and says where.
set -euo pipefail
launcher=$1; shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
demo="$here/build/demo"
if [ ! -f "$demo/library.json" ] || [ ! -f "$here/build/demo.log" ]; then
  rm -rf "$demo"
  python3 "$here/scripts/make_demo_world.py" "$demo" --library > "$here/build/demo.log" 2>&1 || {
    cat "$here/build/demo.log" >&2; echo "dev: could not make the demo world" >&2; exit 1; }
fi
line=$(grep '^launcher arguments: ' "$here/build/demo.log" | head -n 1)
read -r -a args <<< "${line#launcher arguments: }"
args+=(--engine "python3 \"$here/tools/release/catalog.py\"")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  out="$here/build/demo-library.png"
  echo "dev: no display here; writing a capture of the Library screen instead."
  SDL_VIDEODRIVER=dummy "$launcher" "${args[@]}" --screenshot "$out" --screen library "$@"
  exit 0
fi
exec "$launcher" "${args[@]}" "$@"
