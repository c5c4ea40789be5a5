#!/usr/bin/env bash
# Table tests of scripts/setup-functions.sh: which URIs the backports source
# is built from, and what set-up does about qemu.
set -u
. "$(dirname "$0")/../../scripts/setup-functions.sh"

failed=0 passed=0
check() {  # NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# uris_case NAME EXPECTED FILE:TEXT...: the sample texts are written to files
# of those names; EXPECTED is the URIs joined by spaces, or "(none)" when the
# function finds nothing and returns 1.
uris_case() {
  local name=$1 expected=$2 arg files=() out rc
  shift 2
  rm -rf "$work/case" && mkdir "$work/case"
  for arg in "$@"; do
    printf '%s\n' "${arg#*:}" >"$work/case/${arg%%:*}"
    files+=("$work/case/${arg%%:*}")
  done
  out=$(qorvix_release_uris bookworm "${files[@]}")
  rc=$?
  [ $rc -eq 0 ] || out="(none)"
  check "uris: $name" "$expected" "$(echo $out)"
}

uris_case "one-line, the release beside its updates and security" \
  "http://deb.debian.org/debian" \
  "sources.list:# deb http://old.example/debian bookworm main
deb http://deb.debian.org/debian bookworm main non-free-firmware
deb-src http://deb.debian.org/debian bookworm main
deb http://deb.debian.org/debian-security/ bookworm-security main
deb http://deb.debian.org/debian bookworm-updates main  # updates"

uris_case "deb822, the release and its updates in one entry, security in another" \
  "http://deb.debian.org/debian" \
  "debian.sources:Types: deb
# http://snapshot.example/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main"

uris_case "local mirror with options, one-line" \
  "http://mirror.corp.example:3142/debian/" \
  "local.list:deb [arch=amd64,i386 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.corp.example:3142/debian/ bookworm main contrib
deb [ arch=amd64 ] http://mirror.corp.example:3142/debian-security bookworm-security main"

uris_case "deb822 with several URIs over continuation lines, field names in any case" \
  "https://a.example/debian http://b.example/debian mirror+file:/etc/apt/mirrors/debian.list" \
  "multi.sources:types: deb deb-src
uris: https://a.example/debian
 http://b.example/debian
	mirror+file:/etc/apt/mirrors/debian.list
suites: bookworm-updates
  bookworm
components: main"

uris_case "file: and cdrom: entries left out, the network one kept, each URI once" \
  "http://deb.debian.org/debian" \
  "sources.list:deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1]/ bookworm contrib main
deb file:/srv/debian bookworm main
deb [trusted=yes] copy:/media/debian/ bookworm main
deb http://deb.debian.org/debian bookworm main" \
  "debian.sources:Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm"

uris_case "no usable entry: other releases, disabled, source-only, local only" \
  "(none)" \
  "sources.list:#deb http://deb.debian.org/debian bookworm main
deb http://deb.debian.org/debian trixie main
deb-src http://deb.debian.org/debian bookworm main
deb file:/srv/debian bookworm main" \
  "off.sources:Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Enabled: no

Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm" \
  "other.sources:Types: deb
URIs: https://packages.example/apt
Suites: nodistro
Components: main"

out=$(qorvix_release_uris bookworm "$work/absent.list")
check "uris: no sources file at all" "1:" "$?:$out"

# What the registered qemu prints with QEMU_VERSION=1, against a native start.
check "qemu version from qemu's banner" "7.2.22" "$(qorvix_qemu_version 'qemu-i386 version 7.2.22 (Debian 1:7.2+dfsg-7+deb12u18+b3)
Copyright (c) 2003-2022 Fabrice Bellard and the QEMU Project developers')"
check "qemu version when Wine ran natively" "" "$(qorvix_qemu_version 'wine-8.0 (Debian 8.0~repack-4)')"

# plan_case ENTRY WINE32 RUNNING INSTALLED EXPECTED
plan_case() {
  check "qemu plan: entry=$1 wine32=$2 running=${3:-none} installed=${4:-none}" "$5" "$(qorvix_qemu_plan "$1" "$2" "$3" "$4")"
}
plan_case no  yes ""       ""       none      # the kernel runs 32-bit code itself
plan_case no  yes ""       7.2.22   none
plan_case yes yes 10.0.2   10.0.2   none      # set up already
plan_case yes yes ""       10.0.2   none      # entry there but disabled
plan_case yes yes 7.2.22   7.2.22   none
plan_case yes yes 9.2.1    10.0.2   register  # qemu upgraded since the entry was made
plan_case yes yes 10.0.2   9.2.1    none
plan_case no  no  ""       ""       install   # entry missing, no qemu
plan_case no  no  ""       7.2.22   install   # entry missing, qemu too old
plan_case no  no  ""       8.0.0    register
plan_case no  no  ""       10.0.2   register
plan_case yes no  10.0.2   10.0.2   register  # Wine's 32-bit half fails with the entry
plan_case yes no  7.2.22   7.2.22   install

echo "setup functions: $passed passed, $failed failed"
[ $failed -eq 0 ]
