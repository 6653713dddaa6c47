#!/usr/bin/env bash
# Proves the set-up on a bare machine. Makes a clean Debian 12 root under
# build/, gives it only what lets it reach this machine's package sources (the
# apt sources and configuration, the global npm configuration, the CA
# certificates; never a credential file), clones the last commit into it and
# there runs ./dev run and ./dev windows, then the dev commands named as
# arguments. Each stage says how long it took; the first one that fails ends
# the run, named. The root is removed afterwards.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FRESH="$here/build/fresh"
ROOT="$FRESH/root"
SUITE=bookworm
JOBS="${KV_JOBS:-$(nproc 2>/dev/null || echo 2)}"

say() { printf 'fresh: %s\n' "$*" >&2; }
die() { printf 'fresh: %s\n' "$*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || die "making a root needs root or sudo"
  exec sudo KV_JOBS="$JOBS" bash "${BASH_SOURCE[0]}" "$@"
fi
command -v git >/dev/null || die "git is needed to clone the checkout into the root"
if ! command -v mmdebstrap >/dev/null; then
  say "installing mmdebstrap"
  { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap; } \
    >/dev/null || die "could not install mmdebstrap"
fi

# Everything is undone even when a stage fails: mmdebstrap and the stages run
# in their own mount namespaces (the stages in their own process namespaces
# too), so no mount and no process outlives them, and the root is removed
# only when nothing is mounted under it, never crossing into another file system.
mounted_under_root() { findmnt -rn -o TARGET | grep -q "^$ROOT\(/\|$\)"; }
remove_root() {
  if mounted_under_root; then
    findmnt -rn -o TARGET | grep "^$ROOT\(/\|$\)" | sort -r | xargs -r -n1 umount -l || true
  fi
  if mounted_under_root; then
    say "left $ROOT in place: something is still mounted under it"
    return 1
  fi
  rm -rf --one-file-system "$ROOT"
}
trap remove_root EXIT

[ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ] \
  || say "the root gets the last commit; the changes not committed are left out"

remove_root || die "could not remove the root of an earlier run"
rm -rf --one-file-system "$FRESH"
mkdir -p "$FRESH"

# --- the stages -------------------------------------------------------------------
names=(); seconds=(); results=()
# stage NAME COMMAND...: runs COMMAND with its output in build/fresh/NAME.log.
stage() {
  local name=$1; shift
  local log="$FRESH/$(printf '%s' "$name" | tr -cs 'A-Za-z0-9' '-' | sed 's/^-*//; s/-*$//').log"
  local start=$SECONDS status=0
  say "$name ..."
  "$@" >"$log" 2>&1 || status=$?
  names+=("$name"); seconds+=($((SECONDS - start)))
  if [ "$status" -ne 0 ]; then
    results+=(FAILED)
    tail -n 60 "$log" >&2
    summary
    die "the stage \"$name\" failed (exit $status; its log is $log)"
  fi
  results+=(ok)
}
summary() {
  local i passed=0 failed=0
  for i in "${!names[@]}"; do
    printf 'fresh: %-40s %6d s  %s\n' "${names[$i]}" "${seconds[$i]}" "${results[$i]}"
    if [ "${results[$i]}" = ok ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
  echo "fresh: $passed passed, $failed failed"
}

# The machine's sources, one mirror argument each, as mmdebstrap takes them.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  if [ -s "$f" ]; then sources+=("$f"); fi
done
[ ${#sources[@]} -gt 0 ] || die "this machine has no apt sources to give the root"

# apt's configuration goes in through mmdebstrap, so that the root is made
# through it too. Only configuration: auth.conf.d, which holds the sources'
# credentials, stays out.
aptopts=()
for f in /etc/apt/apt.conf /etc/apt/apt.conf.d/*; do
  if [ -f "$f" ]; then aptopts+=("--aptopt=$f"); fi
done

make_root() {
  unshare --mount --propagation private \
    mmdebstrap --variant=apt --mode=root --format=directory "${aptopts[@]}" "$SUITE" "$ROOT" "${sources[@]}"
  local d f
  for d in keyrings trusted.gpg.d preferences.d; do
    if [ -d "/etc/apt/$d" ]; then mkdir -p "$ROOT/etc/apt/$d" && cp -a "/etc/apt/$d/." "$ROOT/etc/apt/$d/"; fi
  done
  mkdir -p "$ROOT/etc/ssl/certs" "$ROOT/usr/local/share/ca-certificates"
  cp -L /etc/ssl/certs/ca-certificates.crt "$ROOT/etc/ssl/certs/"
  if [ -d /usr/local/share/ca-certificates ]; then
    cp -a /usr/local/share/ca-certificates/. "$ROOT/usr/local/share/ca-certificates/"
  fi
  # The global npm configuration, where Debian's npm in the root reads it.
  if command -v npm >/dev/null && f=$(npm config get globalconfig 2>/dev/null) && [ -f "$f" ]; then
    cp "$f" "$ROOT/etc/npmrc"
  fi
  git clone --quiet --no-hardlinks "$here" "$ROOT/src/korvane"
}

# in_root COMMAND: runs COMMAND under bash in the checkout inside the root, as
# root with a bare environment (but the CA files this machine's programs are
# told about) and the root's own cache folder.
in_root() {
  local env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
             LANG=C.UTF-8 TERM=dumb KV_JOBS="$JOBS")
  local v
  for v in SSL_CERT_FILE SSL_CERT_DIR NODE_EXTRA_CA_CERTS; do
    [ -n "${!v:-}" ] && [ -e "$ROOT${!v}" ] && env+=("$v=${!v}")
  done
  unshare --mount --pid --fork --propagation private bash -euc '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/dev/shm"
    mount -t tmpfs tmpfs "$root/tmp"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    exec chroot "$root" env -i "$@"
  ' fresh "$ROOT" "${env[@]}" bash -euc 'cd /src/korvane && '"$1"
}

# What an update of the source lists leaves when it is cut off after the
# first suite: that suite's lists and no word of a whole update. The
# sources of Dear ImGui, served by the second suite only, are fetched again.
cut_off_update='
  cache=/root/.cache/korvane
  rm -f "$cache"/apt/lists/.complete
  find "$cache"/apt/lists -maxdepth 1 -type f -name "*_dists_sid_*" -delete
  rm -rf "$cache"/src-imgui "$cache"/imgui-*
'

stage "make the Debian root" make_root
stage "./dev run" in_root './dev run && test -s build/demo-library.png'
stage "./dev windows" in_root './dev windows && test -f build/windows/launcher.exe'
stage "./dev run after a cut-off list update" in_root "$cut_off_update"' ./dev run'
for cmd in "$@"; do
  stage "./dev $cmd" in_root "./dev $cmd"
done
say "a bare Debian 12 root set itself up and built, in $SECONDS s"
summary
