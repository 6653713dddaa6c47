#!/usr/bin/env bash
# Installs the tools that make and check a release, once: Debian's packages only.
set -euo pipefail

# The outside commands the release scripts and their tests call, by package:
#   nsis               makensis (the Windows setup program)
#   dpkg-dev           dpkg-shlibdeps (the Debian package's library dependencies; dpkg-deb is dpkg's)
#   desktop-file-utils desktop-file-validate
#   appstream          appstreamcli validate
#   mmdebstrap         the bare Debian 12 and 13 roots the package is installed in
#   binutils           objcopy, objdump, addr2line (Linux programs; g++ brings it)
#   binutils-mingw-w64-x86-64  x86_64-w64-mingw32-objcopy, -objdump and -addr2line (the mingw-w64 compiler brings it)
#   util-linux         unshare, setarch; setpriv inside the bare roots (essential)
#   xvfb, xdotool      the real-window release check (installed by scripts/setup.sh)
#   wine64             the setup program's checks (installed by scripts/setup_windows.sh)
APT_PACKAGES=(nsis dpkg-dev desktop-file-utils appstream mmdebstrap binutils binutils-mingw-w64-x86-64)

say() { printf 'setup-release: %s\n' "$*" >&2; }
die() { printf 'setup-release: %s\n' "$*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/apt_source.sh"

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
