#!/usr/bin/env bash
# `cmake --install --prefix P` writes a desktop entry that names P, whatever
# prefix the build was configured with, and one that desktop-file-validate
# accepts: the desktop starts the installed program in the folder of its
# sounds. Installs to a plain prefix, to one with a blank and a percent sign
# (both need escaping in Exec=), and under DESTDIR, which the entry must not
# name.
set -euo pipefail
build=$1
work=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# check_install ROOT PREFIX EXPECTED_EXEC: the entry installed below ROOT
# (the DESTDIR, or empty) for PREFIX starts EXPECTED_EXEC in the sounds.
check_install() {
  local root=$1 prefix=$2 exec=$3
  local entry="$root$prefix/share/applications/wickmere.desktop"
  if [[ ! -f $entry ]]; then
    fail "$prefix: no desktop entry at $entry"
    return
  fi
  local report
  report=$(desktop-file-validate "$entry" 2>&1) || true
  [[ -z $report ]] || fail "$prefix: desktop-file-validate: $report"
  local path="$prefix/share/wickmere/sounds"
  grep -qxF "Path=$path" "$entry" || fail "$prefix: expected Path=$path, got $(grep '^Path=' "$entry")"
  grep -qxF "Exec=$exec" "$entry" || fail "$prefix: expected Exec=$exec, got $(grep '^Exec=' "$entry")"
  [[ -x "$root$prefix/bin/wickmere" ]] || fail "$prefix: no program at $prefix/bin/wickmere"
  compgen -G "$root$path/*.wav" >/dev/null || fail "$prefix: no sounds in $path"
}

plain="$work/plain"
cmake --install "$build" --prefix "$plain" >/dev/null
check_install "" "$plain" "$plain/bin/wickmere"

odd="$work/with blank 100%"
cmake --install "$build" --prefix "$odd" >/dev/null
check_install "" "$odd" "\"$work/with blank 100%%/bin/wickmere\""

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/wickmere >/dev/null
check_install "$work/stage" /opt/wickmere /opt/wickmere/bin/wickmere
[[ ! -e /opt/wickmere ]] || fail "the DESTDIR install wrote outside DESTDIR"
if grep -rq "$work/stage" "$work/stage/opt/wickmere/share/applications"; then
  fail "the entry names the DESTDIR"
fi

build_checks_done
