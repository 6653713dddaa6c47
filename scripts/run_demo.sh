#!/usr/bin/env bash
# Opens the launcher on the demo library, or, without a display, writes a
# capture of the Library screen and says where.
set -euo pipefail
launcher=$1; shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
args=(--library "$here/demo/library.json" --engine "python3 $here/tools/release/catalog.py")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  out="$here/build/demo-library.png"
  echo "dev: no display here; writing a capture of the Library screen instead."
  SDL_VIDEODRIVER=dummy "$launcher" "${args[@]}" --screenshot "$out" --screen library "$@"
  exit 0
fi
exec "$launcher" "${args[@]}" "$@"
