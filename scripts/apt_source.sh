# Sourced by the set-up scripts: Debian source packages from newer suites,
# through a private apt configuration in the cache folder. The archive address
# is read from the machine's own apt sources, so nothing here names a host.
#
# The caller defines say and die and sets KV_CACHE.

APT_DIR="$KV_CACHE/apt"
APT_SOURCE_SUITES="trixie sid"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else die "installing Debian packages needs root or sudo (neither is here): run it once as root"
  fi
}

archive_url() {
  local url
  url=$(grep -rhoE '^(URIs:|deb(-src)?( \[[^]]*\])?) *[a-z]+://[^ ]+' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null \
        | grep -oE '[a-z]+://[^ ]+' | grep -E '/debian/?$' | head -n 1) || true
  [ -n "$url" ] || die "could not find a Debian archive address in /etc/apt"
  printf '%s' "${url%/}"
}

APT_OPTS=()
private_apt() {
  [ ${#APT_OPTS[@]} -eq 0 ] || return 0
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/parts" "$APT_DIR/cache/archives/partial"
  local url suite keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  url=$(archive_url)
  {
    for suite in $APT_SOURCE_SUITES; do echo "deb-src [signed-by=$keyring] $url $suite main"; done
    echo "deb [signed-by=$keyring] $url sid main"
  } > "$APT_DIR/sources.list"
  APT_OPTS=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o "Dir::Etc::SourceParts=$APT_DIR/parts"
            -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache"
            -o "Debug::NoDropPrivs=true" -o "APT::Sandbox::User=root")
  # A set of lists younger than a day is reused, but only when the update that
  # made it read every suite: the stamp, a copy of the sources it read, is
  # written after a whole update and removed before each one.
  local stamp="$APT_DIR/lists/.complete"
  if [ ! -f "$stamp" ] || [ -n "$(find "$stamp" -mmin +1440)" ] || ! cmp -s "$stamp" "$APT_DIR/sources.list"; then
    rm -f "$stamp"
    say "reading the source package lists"
    apt-get "${APT_OPTS[@]}" update -q >/dev/null 2>"$APT_DIR/update.log" \
      || die "could not read the source package lists (see $APT_DIR/update.log)"
    cp "$APT_DIR/sources.list" "$stamp"
  fi
}

# Downloads source package NAME at VERSION into DIR, or the newest served version
# not older than MIN when VERSION is gone. Prints the version it took. A
# complete earlier download of VERSION is reused.
fetch_source() {
  local name=$1 pin=$2 min=$3 dir=$4 v
  if [ -d "$dir/$pin" ] && ls "$dir/$pin"/*.orig.tar.* >/dev/null 2>&1; then
    printf '%s' "$pin"
    return 0
  fi
  mkdir -p "$dir"
  private_apt
  local candidates
  candidates=$( { echo "$pin"; apt-cache "${APT_OPTS[@]}" showsrc "$name" 2>/dev/null \
                 | awk '/^Version:/{print $2}' | sort -Vr; } | awk '!seen[$0]++')
  for v in $candidates; do
    dpkg --compare-versions "$v" ge "$min" || continue
    local tmp="$dir/.download.$$"
    rm -rf "$tmp"; mkdir -p "$tmp"
    if (cd "$tmp" && apt-get "${APT_OPTS[@]}" source --download-only "$name=$v" >/dev/null 2>&1); then
      rm -rf "${dir:?}/$v"
      mv "$tmp" "$dir/$v"
      [ "$v" = "$pin" ] || say "$name $pin is no longer served; using $v"
      printf '%s' "$v"
      return 0
    fi
    rm -rf "$tmp"
  done
  die "could not download the source of $name (tried: $(echo $candidates))"
}
