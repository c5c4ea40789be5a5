#!/usr/bin/env bash
# Table tests of scripts/setup-functions.sh: which of apt's sources the
# backports source is made from and what it keeps of them, its roll-back
# against a private apt state, what set-up does about qemu, and which packages
# each part asks for.
set -u
. "$(dirname "$0")/../../scripts/setup-functions.sh"

. "$(dirname "$0")/check.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# apt's view of its sources: target ENTRY URI ORIGIN CODENAME SUITE [TYPE]
# prints one paragraph of `apt-get indextargets` for a downloaded Packages
# index of that source (TYPE: deb, or deb-src for a Sources index).
target() {
  local type=${6:-deb} id=Packages
  [ "$type" = deb ] || id=Sources
  cat <<PARAGRAPH
MetaKey: main/binary-amd64/$id
ShortDesc: $id
Description: ${2%/} $5/main amd64 $id
URI: ${2}dists/$5/main/binary-amd64/$id
Filename: /var/lib/apt/lists/sample_dists_$5_main_binary-amd64_$id.lz4
Optional: no
KeepCompressed: yes
Codename: $4
Label: $3
Origin: $3
Suite: $5
Trusted: yes
Version: 12.15
Architecture: amd64
Base-URI: ${2}dists/$5/
Component: main
Created-By: $id
Identifier: $id
Release: $5
Repo-URI: $2
Site: ${2%/}
Sourcesentry: $1
Target-Of: $type

PARAGRAPH
}

# sources_case NAME EXPECTED PARAGRAPHS: EXPECTED is the "ENTRY URI" pairs
# joined by "; ", or "(none)" when the function finds none and returns 1.
sources_case() {
  local out
  out=$(printf '%s' "$3" | qorvix_release_sources bookworm) || out="(none)"
  check "sources: $1" "$2" "$(printf '%s\n' "$out" | tr '\t' ' ' | paste -sd ';' | sed 's/;/; /g')"
}

sources_case "Debian's archive, beside its updates and security, a vendor on the same codename and backports" \
  "/etc/apt/sources.list.d/debian.sources:1 http://deb.example.org/debian/" \
  "$(target /etc/apt/sources.list.d/debian.sources:1 http://deb.example.org/debian/ Debian bookworm oldstable
     target /etc/apt/sources.list.d/debian.sources:1 http://deb.example.org/debian/ Debian bookworm-updates oldstable-updates
     target /etc/apt/sources.list.d/debian.sources:2 http://deb.example.org/debian-security/ Debian bookworm-security oldstable-security
     target /etc/apt/sources.list.d/wine.sources:1 https://vendor.example.com/wine/debian/ "Wine Vendor" bookworm bookworm
     target /etc/apt/sources.list.d/engine.list:1 https://vendor.example.com/engine/ Engine bookworm stable
     target /etc/apt/sources.list.d/qorvix-backports.sources:1 http://deb.example.org/debian/ "Debian Backports" bookworm-backports oldstable-backports)"

sources_case "a suite named stable serves the release, each index of it counted once" \
  "/etc/apt/sources.list:3 http://mirror.example.org/debian/" \
  "$(target /etc/apt/sources.list:3 http://mirror.example.org/debian/ Debian bookworm stable
     target /etc/apt/sources.list:3 http://mirror.example.org/debian/ Debian bookworm stable
     target /etc/apt/sources.list:4 http://mirror.example.org/debian/ Debian bookworm stable deb-src)"

sources_case "a local mirror and the archive, several entries and URIs; local media left out" \
  "/etc/apt/sources.list.d/local.list:2 http://mirror.corp.example:3142/debian/; /etc/apt/sources.list.d/multi.sources:1 https://a.example.org/debian/; /etc/apt/sources.list.d/multi.sources:1 mirror+file:/etc/apt/mirrors/debian.list/" \
  "$(target /etc/apt/sources.list.d/local.list:2 http://mirror.corp.example:3142/debian/ Debian bookworm bookworm
     target /etc/apt/sources.list.d/multi.sources:1 https://a.example.org/debian/ Debian bookworm bookworm
     target /etc/apt/sources.list.d/multi.sources:1 mirror+file:/etc/apt/mirrors/debian.list/ Debian bookworm bookworm
     target /etc/apt/sources.list:1 file:/srv/debian/ Debian bookworm bookworm
     target /etc/apt/sources.list:2 cdrom:[Debian_GNU/Linux_12]/ Debian bookworm bookworm)"

sources_case "none: another release under stable, a vendor only, source packages only" \
  "(none)" \
  "$(target /etc/apt/sources.list:1 http://deb.example.org/debian/ Debian trixie stable
     target /etc/apt/sources.list:2 https://vendor.example.com/apt/ Vendor bookworm bookworm
     target /etc/apt/sources.list:3 http://deb.example.org/debian/ Debian bookworm bookworm deb-src)"

out=$(qorvix_release_sources bookworm </dev/null)
check "sources: apt knows no source at all (no lists yet)" "1:" "$?:$out"

# text_case NAME EXPECTED "ENTRY URI"... with the sample files in $work/etc:
# the file qorvix_backports_text writes for those sources.
mkdir -p "$work/etc"
cat >"$work/etc/debian.sources" <<'SOURCES'
# The release and its updates.
Types: deb deb-src
URIs: http://deb.example.org/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
architectures: amd64
 i386

# not a paragraph apt counts

Types: deb
URIs: https://vendor.example.com/wine
Suites: bookworm
Components: main

Enabled: yes
Types: deb
URIs: http://a.example.org/debian
  http://b.example.org/debian
Suites: stable
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPJnHtx2JdPcJQ==
 -----END PGP PUBLIC KEY BLOCK-----
Check-Valid-Until: no
SOURCES
cat >"$work/etc/sources.list" <<'LIST'
# deb http://old.example.org/debian bookworm main
deb [ arch=amd64,i386 signed-by=/usr/share/keyrings/mirror.gpg lang-=de trusted=yes ] http://mirror.example.org/debian/ bookworm main # the mirror
deb http://plain.example.org/debian stable main
LIST
header="# Added by the qorvix set-up (scripts/setup) for qemu-user-static alone.
# Nothing else is taken from here: backports are never chosen on their own."
text_case() {
  local name=$1 expected=$2 line
  shift 2
  check "backports file: $name" "$expected" \
    "$(for line in "$@"; do printf '%s\t%s\n' "$work/etc/${line%% *}" "${line#* }"; done | qorvix_backports_text bookworm)"
}
text_case "a deb822 entry keeps its options, continuation lines among them" "$header

Types: deb
URIs: http://deb.example.org/debian/
Suites: bookworm-backports
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
architectures: amd64
 i386" "debian.sources:1 http://deb.example.org/debian/"
text_case "the third paragraph apt counts: its two URIs in one entry, its inline key" "$header

Types: deb
URIs: http://a.example.org/debian/ http://b.example.org/debian/
Suites: bookworm-backports
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPJnHtx2JdPcJQ==
 -----END PGP PUBLIC KEY BLOCK-----
Check-Valid-Until: no" "debian.sources:3 http://a.example.org/debian/" "debian.sources:3 http://b.example.org/debian/"
text_case "one-line entries: the options as fields, none for a plain line" "$header

Types: deb
URIs: http://mirror.example.org/debian/
Suites: bookworm-backports
Components: main
Architectures: amd64 i386
Signed-By: /usr/share/keyrings/mirror.gpg
Languages-Remove: de
Trusted: yes

Types: deb
URIs: http://plain.example.org/debian/
Suites: bookworm-backports
Components: main" "sources.list:2 http://mirror.example.org/debian/" "sources.list:3 http://plain.example.org/debian/"

# The source as set-up adds it, against a private apt state (apt's Dir,
# through APT_CONFIG): never the machine's own. Its one source is Debian's
# archive at an unreachable example.org address, known to apt from a Release
# file put in its lists, so that the update of the added source fails.
apt_state=$work/apt
mkdir -p "$apt_state"/etc/apt/{sources.list.d,apt.conf.d,preferences.d,trusted.gpg.d} \
  "$apt_state"/var/lib/apt/lists/partial "$apt_state"/var/cache/apt/archives/partial "$apt_state"/var/lib/dpkg
: >"$apt_state/var/lib/dpkg/status"
cat >"$apt_state/apt.conf" <<CONF
Dir "$apt_state/";
Dir::State::status "$apt_state/var/lib/dpkg/status";
APT::Sandbox::User "root";
Acquire::Retries "0";
CONF
echo 'deb [arch=amd64 trusted=yes] http://archive.example.org/debian stable main' >"$apt_state/etc/apt/sources.list"
lists=$apt_state/var/lib/apt/lists
release_file() {  # ORIGIN CODENAME SUITE
  printf 'Origin: %s\nLabel: %s\nSuite: %s\nCodename: %s\nArchitectures: amd64\nComponents: main\n' "$1" "$1" "$3" "$2"
}
release_file Debian bookworm stable >"$lists/archive.example.org_debian_dists_stable_Release"
: >"$lists/archive.example.org_debian_dists_stable_main_binary-amd64_Packages"
added=$apt_state/etc/apt/sources.list.d/qorvix-backports.sources
apt_view() { apt-get indextargets --no-release-info --format '$(SOURCESENTRY) $(URI)' 2>&1 | sort; }
export APT_CONFIG=$apt_state/apt.conf
before=$(apt_view)
out=$(qorvix_backports_install bookworm qemu-user-static "a test" 2>&1)
check "roll-back: a failing update returns 1" "1" "$?"
check "roll-back: the added file is gone" "no" "$([ -e "$added" ] && echo yes || echo no)"
check "roll-back: apt's sources as before" "$before" "$(apt_view)"
check "roll-back: one line says what failed" \
  "setup: apt-get update, which fetched nothing from bookworm-backports, failed; $added is removed again, so apt's sources are as before" \
  "$(printf '%s\n' "$out" | tail -n 1)"

echo "# kept" >"$added"
qorvix_backports_install bookworm qemu-user-static "a test" >/dev/null 2>&1
check "roll-back: a file that was there is put back as it was" "# kept" "$(cat "$added")"
rm -f "$added"

# An install that goes through, against the same private state, with
# stand-ins for what would change the machine: apt-get update fetches the
# backports lists while the added file is there and drops them once it is
# gone; apt-get install and remove change $work/dpkg, the installed version of
# the one package dpkg-query knows. The install from backports gives 1:9.2
# (it fails when INSTALL is fails); apt can get the versions in AVAILABLE.
# The rest is apt's own.
backports_lists() { ls "$lists" | grep -c backports; }
apt-get() {
  case $1 in
    update)
      if [ -e "$added" ]; then
        release_file "Debian Backports" bookworm-backports bookworm-backports >"$lists/archive.example.org_debian_dists_bookworm-backports_Release"
        : >"$lists/archive.example.org_debian_dists_bookworm-backports_main_binary-amd64_Packages"
      else
        rm -f "$lists"/*backports*
      fi
      ;;
    install)
      local last=${*: -1}
      case $last in
        */bookworm-backports) [ "$INSTALL" = ok ] && echo 1:9.2 >"$work/dpkg" ;;
        *=*) printf '%s\n' $AVAILABLE | grep -qxF "${last#*=}" && echo "${last#*=}" >"$work/dpkg" ;;
        *) return 100 ;;
      esac
      ;;
    remove) : >"$work/dpkg" ;;
    *) command apt-get "$@" ;;
  esac
}
dpkg-query() {  # -W -f=FORMAT PACKAGE: ${Version} and the status fields
  local format=${2#-f=} version
  version=$(cat "$work/dpkg")
  [ -n "$version" ] || return 1
  format=${format//'${Version}'/$version}
  format=${format//'${db:Status-Status}'/installed}
  format=${format//'${Status}'/install ok installed}
  printf "$format"
}

# backports_case NAME BEFORE INSTALL CHECK AVAILABLE EXPECTED: with BEFORE
# installed (- for none), installs from backports and runs CHECK after it;
# EXPECTED is "STATUS | the version installed then | the added file there |
# backports lists"; what it says is left in $work/said.
backports_case() {
  local status
  INSTALL=$3 AVAILABLE=$5
  if [ "$2" = - ]; then : >"$work/dpkg"; else echo "$2" >"$work/dpkg"; fi
  qorvix_backports_install bookworm qemu-user-static "a test" "$4" >"$work/said" 2>&1
  status=$?
  check "backports install: $1" "$6" \
    "$status | $(cat "$work/dpkg") | $([ -e "$added" ] && echo yes || echo no) | $(backports_lists)"
  rm -f "$added" "$lists"/*backports*
}
backports_case "the check passes: the source and the package stay" \
  -      ok    true  ""           "0 | 1:9.2 | yes | 2"
backports_case "the check fails, none was installed: the package removed again" \
  -      ok    false ""           "1 |  | no | 0"
check "backports install: the last line says what failed and what is taken back" \
  "setup: the check of qemu-user-static from bookworm-backports failed; $added is removed again, so apt's sources are as before" \
  "$(tail -n 1 "$work/said")"
backports_case "the check fails: the version before put back" \
  1:7.2  ok    false "1:7.2 1:9.2" "1 | 1:7.2 | no | 0"
backports_case "the check fails, apt has the version before no more: the new one stays" \
  1:7.2  ok    false "1:9.2"      "1 | 1:9.2 | no | 0"
check "backports install: the new version that stays is named, and why" yes \
  "$(grep -q 'qemu-user-static 1:9.2 stays' "$work/said" && echo yes)"
backports_case "the install fails: the package untouched, the lists updated again" \
  1:7.2  fails true  "1:7.2"      "1 | 1:7.2 | no | 0"
unset -f apt-get dpkg-query

# Written as apt knows its sources; run again with the file in place (and
# its backports known to apt), it writes the same file.
first=$(apt-get indextargets | qorvix_release_sources bookworm | qorvix_backports_text bookworm)
printf '%s\n' "$first" >"$added"
release_file "Debian Backports" bookworm-backports bookworm-backports >"$lists/archive.example.org_debian_dists_bookworm-backports_Release"
: >"$lists/archive.example.org_debian_dists_bookworm-backports_main_binary-amd64_Packages"
check "backports file: apt reads it" \
  "$added:1 http://archive.example.org/debian/dists/bookworm-backports/main/binary-amd64/Packages" \
  "$(apt-get indextargets --format '$(SOURCESENTRY) $(URI)' 'Identifier: Packages' 2>&1 | grep -F "$added")"
check "backports file: run twice, the same file" "$first" \
  "$(apt-get indextargets | qorvix_release_sources bookworm | qorvix_backports_text bookworm)"

rm -f "$added" "$lists"/*_*
out=$(qorvix_backports_install bookworm qemu-user-static "a test" 2>&1)
check "roll-back: no Debian source known to apt, nothing added" "1:no" "$?:$([ -e "$added" ] && echo yes || echo no)"
unset APT_CONFIG

# What the registered qemu prints with QEMU_VERSION=1, against a native start.
check "qemu version from qemu's banner" "7.2.22" "$(qorvix_qemu_version 'qemu-i386 version 7.2.22 (Debian 1:7.2+dfsg-7+deb12u18+b3)
Copyright (c) 2003-2022 Fabrice Bellard and the QEMU Project developers')"
check "qemu version when Wine ran natively" "" "$(qorvix_qemu_version 'wine-8.0 (Debian 8.0~repack-4)')"

# How Wine's 32-bit half fared, from bash's status and output: only an exec
# format error (the kernel refusing 32-bit programs) is a case for qemu.
state_case() {  # NAME STATUS OUTPUT EXPECTED
  check "wine32 state: $1" "$4" "$(qorvix_wine32_state "$2" "$3")"
}
state_case "started" 0 "wine-8.0 (Debian 8.0~repack-4)" yes
state_case "exec format error" 126 "bash: line 1: /usr/lib/wine/wine: cannot execute binary file: Exec format error" noexec
state_case "not executable" 126 "bash: line 1: /usr/lib/wine/wine: Permission denied" no
state_case "time-out" 124 "" no
state_case "not installed" 127 "bash: line 1: /usr/lib/wine/wine: No such file or directory" no
state_case "a broken install" 1 "wine: could not load kernel32.dll, status c0000135" no

# The same, probing programs this kernel runs, refuses or that fail: a copy of
# true with an ELF machine number no kernel knows is refused with ENOEXEC.
cp "$(type -P true)" "$work/true-refused"
printf '\xef\xbe' | dd of="$work/true-refused" bs=1 seek=18 conv=notrunc 2>/dev/null
printf '#!/bin/sh\necho "wine: broken"\nexit 3\n' >"$work/fails"
chmod +x "$work/fails"
check "wine32 probe: a program the kernel runs" yes "$(qorvix_wine32_probe "$(type -P true)")"
check "wine32 probe: a program the kernel refuses" noexec "$(qorvix_wine32_probe "$work/true-refused")"
check "wine32 probe: a program that fails" no "$(qorvix_wine32_probe "$work/fails")"

# The line that registers qemu, written to a register file in a directory
# that stands for binfmt_misc: the magic and mask of a 32-bit i386 ELF program
# as the kernel reads them (\x escapes), the flag F.
mkdir "$work/binfmt_misc"
(QORVIX_BINFMT=$work/binfmt_misc; _qorvix_binfmt_add qemu-i386)
check "binfmt: the register line" \
  ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
  "$(cat "$work/binfmt_misc/register")"

# The registration against a binfmt_misc of stand-ins: $work/entries holds
# the entries, newest first, a line "NAME QEMU" each, QEMU being old (what
# the entry there before runs) or new (the installed qemu). Wine starts through
# the newest entry when its qemu works: old when OLD is works (not disabled),
# new when NEW is works. Each write and each probe is a step of $work/steps,
# and the step named FAIL fails; after each write $work/working gets the
# number of entries whose qemu works, so that it shows whether the machine was
# ever left without one.
binfmt_step() {  # LABEL: logs a step; fails when it is the one to fail
  echo "$1" >>"$work/steps"
  [ "$1" != "$FAIL" ]
}
count_working() {
  awk -v old="$OLD" -v new="$NEW" '($2 == "old" && old == "works") || ($2 == "new" && new == "works")' \
    "$work/entries" | wc -l >>"$work/working"
}
_qorvix_binfmt_has() { grep -q "^$1 " "$work/entries"; }
_qorvix_binfmt_add() {
  local status=0
  if binfmt_step "add $1" && ! _qorvix_binfmt_has "$1"; then
    { echo "$1 new"; cat "$work/entries"; } >"$work/entries.new"
    mv "$work/entries.new" "$work/entries"
  else
    status=1
  fi
  count_working
  return $status
}
_qorvix_binfmt_remove() {
  local status=0
  if binfmt_step "remove $1" && _qorvix_binfmt_has "$1"; then
    sed -i "/^$1 /d" "$work/entries"
  else
    status=1
  fi
  count_working
  return $status
}
qorvix_wine32_probe() {
  local newest qemu
  read -r newest qemu <"$work/entries" || newest=none
  binfmt_step "probe $newest" || { echo no; return; }
  case $newest:$qemu:$OLD:$NEW in
    none:*) echo noexec ;;
    *:old:works:*|*:new:*:works) echo yes ;;
    *) echo noexec ;;
  esac
}

# register_case OLD NEW FAIL EXPECTED: OLD is works (a refresh), disabled or
# none (a first registration), NEW works or broken, FAIL the step that fails
# (- for none); EXPECTED is "STATUS | the entries at the end | the number of
# working entries at the start and after each write".
register_case() {
  local status
  OLD=$1 NEW=$2 FAIL=$3
  : >"$work/steps"
  if [ "$OLD" = none ]; then : >"$work/entries"; else echo "qemu-i386 old" >"$work/entries"; fi
  : >"$work/working"
  count_working
  qorvix_qemu_register /usr/lib/wine/wine 2>"$work/said"
  status=$?
  check "qemu registration: old entry $1, new qemu $2, failing: $3" "$4" \
    "$status | $(paste -sd , "$work/entries" | sed 's/,/, /g') | $(paste -sd ' ' "$work/working")"
}
# A refresh: the old entry stays until the new qemu has started Wine under a
# name of its own; the new qemu-i386 is in place before that one goes.
register_case works works -                         "0 | qemu-i386 new | 1 2 1 2 1"
register_case works works "add qemu-i386-trial"     "1 | qemu-i386 old | 1 1"
register_case works broken -                        "1 | qemu-i386 old | 1 1 1"
register_case works works "probe qemu-i386-trial"   "1 | qemu-i386 old | 1 2 1"
register_case works works "remove qemu-i386"        "1 | qemu-i386 old | 1 2 2 1"
register_case works works "add qemu-i386"           "1 | qemu-i386-trial new | 1 2 1 1"
check "qemu registration: a trial entry that stays is named" yes \
  "$(tail -n 1 "$work/said" | grep -q 'qemu-i386-trial' && echo yes)"
register_case works works "probe qemu-i386"         "1 | qemu-i386-trial new | 1 2 1 2 1"
register_case works works "remove qemu-i386-trial"  "1 | qemu-i386 new, qemu-i386-trial new | 1 2 1 2 2"
# A first registration, and one in place of a disabled entry.
register_case none works -                          "0 | qemu-i386 new | 0 1"
register_case none broken -                         "1 |  | 0 0 0"
register_case none works "add qemu-i386"            "1 |  | 0 0"
register_case disabled works -                      "0 | qemu-i386 new | 0 1 1 2 1"
register_case disabled broken -                     "1 | qemu-i386 old | 0 0 0"
unset -f _qorvix_binfmt_has _qorvix_binfmt_add _qorvix_binfmt_remove qorvix_wine32_probe

# plan_case ENTRY WINE32 RUNNING INSTALLED EXPECTED: EXPECTED is the plan's
# first word.
plan_case() {
  local out
  out=$(qorvix_qemu_plan "$1" "$2" "$3" "$4")
  check "qemu plan: entry=$1 wine32=$2 running=${3:-none} installed=${4:-none}" "$5" "${out%% *}"
}
plan_case no  yes    ""     ""     none      # the kernel runs 32-bit code itself
plan_case no  yes    ""     7.2.22 none
plan_case yes yes    10.0.2 10.0.2 none      # set up already
plan_case yes yes    ""     10.0.2 none      # entry there but disabled
plan_case yes yes    7.2.22 7.2.22 none
plan_case yes yes    9.2.1  10.0.2 refresh   # qemu upgraded since the entry was made
plan_case yes yes    10.0.2 9.2.1  none
plan_case no  noexec ""     ""     install   # entry missing, no qemu
plan_case no  noexec ""     7.2.22 install   # entry missing, qemu too old
plan_case no  noexec ""     8.0.0  register
plan_case no  noexec ""     10.0.2 register
plan_case yes noexec ""     10.0.2 register  # entry disabled
plan_case yes noexec ""     7.2.22 install
plan_case no  no     ""     ""     broken    # a time-out or a broken install: qemu cures neither
plan_case no  no     ""     10.0.2 broken
plan_case yes no     10.0.2 10.0.2 broken    # fails with the entry: registering it again cures nothing
plan_case yes no     7.2.22 7.2.22 broken

# The one line comes with the plan.
check "qemu plan, its reason: refresh" \
  "refresh the binfmt entry qemu-i386 runs qemu 9.2.1, older than the installed 10.0.2" \
  "$(qorvix_qemu_plan yes yes 9.2.1 10.0.2)"
check "qemu plan, its reason: install" \
  "install this kernel runs no 32-bit programs (exec format error) and no qemu is registered for them (binfmt entry qemu-i386), and qemu 8.0 or later is needed (installed: 7.2.22)" \
  "$(qorvix_qemu_plan no noexec "" 7.2.22)"
check "qemu plan, its reason: broken through an old qemu" \
  "broken Wine's 32-bit half does not start, and not because the kernel refuses 32-bit programs (it runs through the binfmt entry qemu-i386, qemu 7.2.22, older than 8.0: remove the entry with 'echo -1 > /proc/sys/fs/binfmt_misc/qemu-i386' and run set-up again)" \
  "$(qorvix_qemu_plan yes no 7.2.22 7.2.22)"

# Each part asks for its own packages: Wine, the cross compiler, the display
# tools and qemu only for win32 and run; all parts together, all of them.
check "packages: the native parts need no Wine, mingw, display or qemu" "" \
  "$(qorvix_packages native asan fuzz bench | grep -E 'wine|mingw|xvfb|openbox|x11|qemu|locales|fonts')"
check "packages: win32 and run need Wine's 32-bit half and the cross compiler" "2 2" \
  "$(qorvix_packages win32 | grep -cxE 'wine32:i386|g\+\+-mingw-w64-i686') $(qorvix_packages run | grep -cxE 'wine32:i386|g\+\+-mingw-w64-i686')"
check "packages: all parts" \
  "binutils-mingw-w64-i686 clang cmake fonts-wine fonts-wqy-microhei g++ g++-mingw-w64-i686 googletest libbenchmark-dev libclang-rt-dev libgtest-dev locales make mingw-w64-i686-dev openbox wine wine32:i386 wine64 x11-utils xvfb" \
  "$(qorvix_packages native asan win32 fuzz bench | sort | paste -sd ' ')"
check "packages: a root part needs only what makes the root" "mmdebstrap" "$(qorvix_packages debian12 debian13)"
qorvix_packages native nonsense >/dev/null
check "packages: an unknown part" 1 "$?"

check_summary "setup functions"
