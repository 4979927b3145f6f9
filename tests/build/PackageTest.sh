#!/usr/bin/env bash
# The Debian package as a user installs it: CPack makes it from the build,
# and it holds a stripped program with its libraries' packages as
# dependencies, the sounds and a desktop entry for /usr, the copyright,
# changelog and manual page Debian asks for, and nothing outside /usr;
# lintian reports no error or warning.
set -euo pipefail
build=$1
version=$2
work=$3
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cpack --config "$build/CPackConfig.cmake" -B "$work" -G DEB >/dev/null
deb="$work/wickmere_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || { echo "FAIL: no package at $deb" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == wickmere ]] || fail "package name $(field Package)"
[[ $(field Version) == "$version" ]] || fail "package version $(field Version), the build's is $version"
depends=$(field Depends | tr ',' '\n' | awk '{print $1}')
for dependency in libc6 libqt6widgets6 libqt6multimedia6 fonts-liberation2; do
  grep -qxF "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $(field Depends)"
done
[[ $(field Description | wc -l) -ge 3 ]] || fail "no long description: $(field Description)"

outside=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[[ -z $outside ]] || fail "files outside /usr: $outside"

root="$work/root"
dpkg-deb --extract "$deb" "$root"
file -L "$root/usr/bin/wickmere" | grep -q ', stripped' || fail "the program is not stripped: $(file "$root/usr/bin/wickmere")"
compgen -G "$root/usr/share/wickmere/sounds/*.wav" >/dev/null || fail "no sounds"

entry="$root/usr/share/applications/wickmere.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || true
[[ -z $report ]] || fail "desktop-file-validate: $report"
grep -qxF Exec=/usr/bin/wickmere "$entry" || fail "the entry does not start /usr/bin/wickmere: $(grep '^Exec=' "$entry")"
grep -qxF Path=/usr/share/wickmere/sounds "$entry" || fail "the entry does not start in the sounds: $(grep '^Path=' "$entry")"

doc="$root/usr/share/doc/wickmere"
head -1 "$doc/copyright" | grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not machine-readable"
top=$(zcat "$doc/changelog.gz" | head -1)
[[ $top == "wickmere ($version) "* ]] || fail "the changelog's latest entry is not for $version: $top"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/wickmere.1.gz" 2>&1 >/dev/null)
[[ -z $man_warnings ]] || fail "the manual page: $man_warnings"

# lintian runs as root in CI and says so; the tags are what matters.
tags=$(lintian --fail-on none "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
[[ -z $tags ]] || fail "lintian: $tags"

build_checks_done
