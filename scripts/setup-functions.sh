# Sourced by scripts/setup (and by its table test): the decisions of set-up,
# as functions of what they read, so that each can be tried on sample input.

# qorvix_release_sources RELEASE
# Reads apt's own view of its sources, the output of `apt-get indextargets`
# (one paragraph per downloaded index, with the fields of its source's Release
# file), and prints "ENTRY<tab>URI" for each binary package source whose
# Release file says Origin Debian and Codename RELEASE: Debian's own archive
# for RELEASE, whatever suite name the entry gives it (a vendor's repository
# on the same codename has an origin of its own). ENTRY is apt's Sourcesentry,
# FILE:N (the N-th line of a one-line file, the N-th paragraph of a .sources
# file), URI the source's URI. Each pair once, in apt's order. Sources on local
# media (file:, copy:, cdrom:) hold only what was put there, never the
# release's backports, so they are left out. Returns 1 when none is found.
qorvix_release_sources() {
  local found
  found=$(
    awk -v release="$1" '
      function flush() {
        if (f["target-of"] == "deb" && f["origin"] == "Debian" && f["codename"] == release &&
            f["sourcesentry"] != "" && f["repo-uri"] != "" && f["repo-uri"] !~ /^(file|copy|cdrom):/)
          print f["sourcesentry"] "\t" f["repo-uri"]
        split("", f)
      }
      /^[ \t]*$/ { flush(); next }
      {
        colon = index($0, ":")
        if (colon == 0) next
        value = substr($0, colon + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", value)
        f[tolower(substr($0, 1, colon - 1))] = value
      }
      END { flush() }
    ' | awk '!seen[$0]++'
  )
  [ -n "$found" ] || return 1
  printf '%s\n' "$found"
}

# qorvix_backports_text RELEASE
# Reads "ENTRY<tab>URI" lines (qorvix_release_sources) and prints the deb822
# source file for RELEASE-backports: one paragraph for each entry, with the
# entry's URIs among those read, the suite RELEASE-backports, the component
# main, and every option of the entry (Signed-By, Architectures, ...) as it
# stands in the entry's file.
qorvix_backports_text() {
  local release=$1 entry uri entries=() uris=() i
  while IFS=$'\t' read -r entry uri; do
    [ -n "$entry" ] || continue
    for i in "${!entries[@]}"; do
      if [ "${entries[$i]}" = "$entry" ]; then
        uris[$i]+=" $uri"
        continue 2
      fi
    done
    entries+=("$entry")
    uris+=("$uri")
  done
  echo "# Added by the qorvix set-up (scripts/setup) for qemu-user-static alone."
  echo "# Nothing else is taken from here: backports are never chosen on their own."
  for i in "${!entries[@]}"; do
    echo
    echo "Types: deb"
    echo "URIs: ${uris[$i]}"
    echo "Suites: $release-backports"
    echo "Components: main"
    _qorvix_entry_options "${entries[$i]}"
  done
}

# _qorvix_entry_options FILE:N: the options of that entry as deb822 fields.
_qorvix_entry_options() {
  local file=${1%:*} n=${1##*:}
  case $file in
    *.sources) _qorvix_options_deb822 "$n" <"$file" ;;
    *) _qorvix_options_one_line "$n" <"$file" ;;
  esac
}

# deb822: paragraphs of "Field: value" lines, a continuation line starts with
# white space, field names in any case, "#" starts a comment line; apt counts
# the paragraphs that hold a field. The fields of paragraph N but its types,
# URIs, suites, components and Enabled.
_qorvix_options_deb822() {
  awk -v n="$1" '
    { sub(/\r$/, "") }
    /^#/ { next }
    /^[ \t]*$/ { in_paragraph = 0; next }
    !in_paragraph { in_paragraph = 1; count++ }
    count != n { next }
    /^[ \t]/ { if (keep) print; next }
    {
      name = tolower(substr($0, 1, index($0, ":") - 1))
      keep = name !~ /^(types|uris|suites|components|enabled)$/
      if (keep) print
    }
  '
}

# One-line: "deb [ options ] URI SUITE COMPONENT...", "#" starts a comment.
# The options of line N as deb822 fields: arch, lang and target (with += and
# -=) are Architectures, Languages and Targets (-Add, -Remove), lists
# separated by blanks; every other option keeps its name and value.
_qorvix_options_one_line() {
  awk -v n="$1" '
    NR != n { next }
    {
      sub(/\r$/, "")
      sub(/#.*/, "")
      if ($0 !~ /^[ \t]*deb[ \t]+\[/) exit
      from = index($0, "[")
      to = index($0, "]")
      if (to < from) exit
      count = split(substr($0, from + 1, to - from - 1), option, " ")
      for (i = 1; i <= count; i++) {
        eq = index(option[i], "=")
        if (eq < 2) continue
        key = substr(option[i], 1, eq - 1)
        value = substr(option[i], eq + 1)
        change = ""
        if (key ~ /[+-]$/) {
          change = substr(key, length(key)) == "+" ? "-Add" : "-Remove"
          key = substr(key, 1, length(key) - 1)
        }
        if (key == "arch" || key == "lang" || key == "target") {
          name = key == "arch" ? "Architectures" : key == "lang" ? "Languages" : "Targets"
          gsub(/,/, " ", value)
        } else {
          name = ""
          words = split(key, word, "-")
          for (w = 1; w <= words; w++)
            name = name (w > 1 ? "-" : "") toupper(substr(word[w], 1, 1)) substr(word[w], 2)
        }
        print name change ": " value
      }
    }
  '
}

# qorvix_backports_install RELEASE PACKAGE REASON [CHECK...]
# As root: writes the source RELEASE-backports (qorvix_backports_text, from
# the entries of Debian's own archive for RELEASE as apt knows them) into
# apt's sources.list.d as qorvix-backports.sources, says so in one line with
# REASON, updates apt's lists and installs PACKAGE from there alone:
# PACKAGE/RELEASE-backports takes that one package from backports, and the
# dependencies only backports can satisfy (-t would prefer backports for every
# package of the install). Then it runs the command CHECK, if given, which
# says in a line of its own what is wrong when it fails. When apt knows no
# such entry it adds nothing and returns 1. When the update fails or fetches
# nothing from the new source, or the install fails, or CHECK does, it prints
# the tail of apt's output (for a failing apt), takes back what it added and
# says in one line what failed, and returns 1: PACKAGE as it was before
# (_qorvix_package_back), the file as it was (removed when it added it), and
# apt's lists updated again. apt's own settings (APT_CONFIG, its Dir options)
# say whose apt state this is.
qorvix_backports_install() {
  local release=$1 package=$2 reason=$3 parts sources file kept= log failed= undone before
  shift 3
  eval "$(apt-config shell parts Dir::Etc::sourceparts/d)"
  file=${parts%/}/qorvix-backports.sources
  if ! sources=$(apt-get indextargets 2>/dev/null | qorvix_release_sources "$release"); then
    echo "setup: apt knows no source of Debian's own archive for $release (a Release file with Origin Debian and Codename $release), so $release-backports cannot be added for a newer $package; add one to apt's sources, run apt-get update and run setup again" >&2
    return 1
  fi
  before=$(_qorvix_installed_version "$package")
  log=$(mktemp)
  if [ -e "$file" ]; then
    kept=$(mktemp)
    cp -p "$file" "$kept"
  fi
  qorvix_backports_text "$release" <<<"$sources" >"$file"
  echo "setup: added $file ($release-backports from $(cut -f 2 <<<"$sources" | paste -sd ' ')), used for $package (with the packages of its version it depends on) and nothing else, because $reason"
  if ! apt-get update >"$log" 2>&1; then
    failed="apt-get update"
  elif ! apt-get indextargets --format '$(SOURCESENTRY)' 2>/dev/null | grep -qF "$file:"; then
    failed="apt-get update, which fetched nothing from $release-backports,"
  elif ! apt-get install -y --no-install-recommends "$package/$release-backports" >>"$log" 2>&1; then
    failed="apt-get install $package/$release-backports"
  elif (($#)) && ! "$@"; then
    failed="the check of $package from $release-backports"
    : >"$log"
  fi
  if [ -n "$failed" ]; then
    tail -n 30 "$log" >&2
    _qorvix_package_back "$package" "$before"
    if [ -n "$kept" ]; then
      mv "$kept" "$file"
      undone="$file is put back as it was"
    else
      rm -f "$file"
      undone="$file is removed again, so apt's sources are as before"
    fi
    if ! apt-get update >"$log" 2>&1; then
      tail -n 30 "$log" >&2
      echo "setup: apt-get update after taking $release-backports back failed; apt's lists are as they were after adding it, until the next update" >&2
    fi
    echo "setup: $failed failed; $undone" >&2
  fi
  rm -f "$log" "$kept"
  [ -z "$failed" ]
}

# _qorvix_installed_version PACKAGE: the version of PACKAGE dpkg has
# installed; nothing when it has none.
_qorvix_installed_version() {
  dpkg-query -W -f='${db:Status-Status} ${Version}\n' "$1" 2>/dev/null | sed -n 's/^installed //p' | head -n 1
}

# _qorvix_package_back PACKAGE BEFORE: after a failed step, puts PACKAGE back
# as it was, BEFORE being the version installed then (empty: none): removes
# it when none was, installs BEFORE again when apt can still get it, else says
# in one line that the version there now stays, and why. Nothing when it is
# as it was.
_qorvix_package_back() {
  local package=$1 before=$2 now log
  now=$(_qorvix_installed_version "$package")
  [ "$now" != "$before" ] || return 0
  log=$(mktemp)
  if [ -z "$before" ]; then
    if apt-get remove -y "$package" >"$log" 2>&1; then
      echo "setup: $package $now, not installed before, is removed again" >&2
    else
      tail -n 30 "$log" >&2
      echo "setup: apt-get remove $package failed, so $package $now stays" >&2
    fi
  elif apt-get install -y --allow-downgrades --no-install-recommends "$package=$before" >"$log" 2>&1; then
    echo "setup: $package $before, installed before, is put back${now:+ in place of $now}" >&2
  else
    echo "setup: ${now:+$package $now stays: }apt cannot get $package $before, installed before, any more (apt-get install $package=$before failed)" >&2
  fi
  rm -f "$log"
}

# qorvix_packages PART...: the Debian packages that PARTs need, each once.
# PART: native, asan, fuzz, bench (the native builds), win32 (the Windows
# build under Wine, in a private display with a window manager), run (the
# program under Wine, on the user's display), debian12 or debian13 (the tests
# inside a root of that release). Only win32 and run need Wine, the cross
# compiler and the display tools; a root part needs only what makes the root,
# since set-up inside the root installs the rest there. Returns 1 for an
# unknown PART.
qorvix_packages() {
  local part list=()
  local gtest=(googletest libgtest-dev)
  local wine=(g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686
              wine wine32:i386 wine64 fonts-wine locales fonts-wqy-microhei)
  for part in "$@"; do
    case $part in
      native|bench) list+=(cmake make g++ "${gtest[@]}" libbenchmark-dev) ;;
      asan) list+=(cmake make g++ "${gtest[@]}") ;;
      fuzz) list+=(cmake make clang libclang-rt-dev "${gtest[@]}") ;;
      win32) list+=(cmake make "${wine[@]}" googletest xvfb openbox x11-utils) ;;
      run) list+=(cmake make "${wine[@]}") ;;
      debian12|debian13) list+=(mmdebstrap) ;;
      *) return 1 ;;
    esac
  done
  printf '%s\n' "${list[@]}" | awk '!seen[$0]++'
}

# qorvix_qemu_version TEXT: the version in qemu's "qemu-i386 version X.Y.Z
# (...)" line within TEXT; nothing when TEXT holds none.
qorvix_qemu_version() {
  printf '%s\n' "$1" | sed -n 's/^qemu-[a-z0-9_]* version \([0-9][0-9.]*\).*/\1/p' | head -n 1
}

# The oldest qemu that starts a Wine process promptly (older ones, such as
# Debian 12's 7.2, lack MAP_FIXED_NOREPLACE and take about 90 s for each).
QORVIX_QEMU_MIN=8.0

# qorvix_version_lt A B: A is an older version than B (both non-empty).
qorvix_version_lt() {
  [ -n "$1" ] && [ -n "$2" ] && [ "$1" != "$2" ] &&
    [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | head -n 1)" = "$1" ]
}

# qorvix_wine32_state STATUS OUTPUT: how Wine's 32-bit half fared when bash
# ran it in the C locale, from bash's exit status and the output:
#   yes     it started
#   noexec  the kernel refused it: bash reports an exec format error
#           (ENOEXEC) with status 126; the kernel runs no 32-bit programs
#   no      it failed for another reason (a time-out, a broken install, ...)
qorvix_wine32_state() {
  if [ "$1" -eq 0 ]; then
    echo yes
  elif [ "$1" -eq 126 ] && printf '%s\n' "$2" | grep -q 'Exec format error'; then
    echo noexec
  else
    echo no
  fi
}

# qorvix_wine32_probe PROGRAM: runs PROGRAM --version as a program would start
# it (directly, or through a registered qemu) and prints its state
# (qorvix_wine32_state); gives up after 30 s.
qorvix_wine32_probe() {
  local out status=0
  out=$(LC_ALL=C timeout 30 bash -c '"$0" --version' "$1" 2>&1) || status=$?
  qorvix_wine32_state "$status" "$out"
}

# qorvix_qemu_plan ENTRY WINE32 RUNNING INSTALLED
# What set-up does about running 32-bit programs through qemu:
#   ENTRY      yes when the binfmt entry qemu-i386 is registered, else no
#   WINE32     how Wine's 32-bit half fares as things are (qorvix_wine32_state)
#   RUNNING    the version of the qemu that the entry runs (empty: none)
#   INSTALLED  the version of the installed qemu-i386-static (empty: none)
# Prints one word and, after a blank, the reason in words (none has none):
#   none      nothing to do
#   refresh   Wine works, but the entry runs an older qemu than the installed
#             one: root registers the installed one again; anyone else goes on
#   register  register the installed qemu
#   install   install a newer qemu first, then register it
#   broken    Wine's 32-bit half fails, and not because the kernel refuses
#             32-bit programs: nothing is changed for it
# The machine is changed only for an exec format error, the one failure qemu
# cures.
qorvix_qemu_plan() {
  local entry=$1 wine32=$2 running=$3 installed=$4 why
  case $wine32 in
    yes)
      # A qemu upgrade leaves the entry running the old binary, which the
      # kernel opened when the entry was made.
      if [ "$entry" = yes ] && qorvix_version_lt "$running" "$installed"; then
        echo "refresh the binfmt entry qemu-i386 runs qemu $running, older than the installed $installed"
      else
        echo none
      fi
      ;;
    noexec)
      why="this kernel runs no 32-bit programs (exec format error)"
      if [ "$entry" = yes ]; then
        why+=" and the binfmt entry qemu-i386 is disabled"
      else
        why+=" and no qemu is registered for them (binfmt entry qemu-i386)"
      fi
      if [ -z "$installed" ] || qorvix_version_lt "$installed" "$QORVIX_QEMU_MIN"; then
        echo "install $why, and qemu $QORVIX_QEMU_MIN or later is needed (installed: ${installed:-none})"
      else
        echo "register $why"
      fi
      ;;
    *)
      why="Wine's 32-bit half does not start, and not because the kernel refuses 32-bit programs"
      if [ "$entry" = yes ]; then
        why+=" (it runs through the binfmt entry qemu-i386, qemu ${running:-of an unknown version}"
        if qorvix_version_lt "$running" "$QORVIX_QEMU_MIN"; then
          why+=", older than $QORVIX_QEMU_MIN: remove the entry with 'echo -1 > /proc/sys/fs/binfmt_misc/qemu-i386' and run set-up again"
        fi
        why+=")"
      fi
      echo "broken $why"
      ;;
  esac
}

# The binfmt_misc file system: its register file and a file for each entry.
QORVIX_BINFMT=/proc/sys/fs/binfmt_misc
# The entry set-up registers qemu as, and the one a newer qemu is tried as
# while the old entry still stands.
QORVIX_QEMU_ENTRY=qemu-i386
QORVIX_QEMU_TRIAL=qemu-i386-trial

# _qorvix_binfmt_has NAME: the entry NAME is registered.
_qorvix_binfmt_has() { [ -e "$QORVIX_BINFMT/$1" ]; }

# _qorvix_binfmt_add NAME: registers /usr/bin/qemu-i386-static as the entry
# NAME for 32-bit i386 programs. F opens the interpreter now, so a newer qemu
# takes the place of an old one only when registered again. A new entry goes
# to the head of the list, and the kernel tries the entries newest first.
_qorvix_binfmt_add() {
  # ELF, 32-bit, little-endian, executable or shared object, machine i386
  # (the kernel reads the \x escapes).
  printf ':%s:M::%s:%s:%s:F' "$1" \
    '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00' \
    '\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff' \
    /usr/bin/qemu-i386-static >"$QORVIX_BINFMT/register"
}

# _qorvix_binfmt_remove NAME: removes the entry NAME.
_qorvix_binfmt_remove() { echo -1 >"$QORVIX_BINFMT/$1"; }

# _qorvix_qemu_try NAME WINE32: registers the installed qemu as the entry NAME
# and checks that Wine's 32-bit half WINE32 starts through it
# (qorvix_wine32_probe); when it does not, removes NAME again. Says in one line
# what failed and returns 1 then.
_qorvix_qemu_try() {
  local name=$1 wine32=$2
  if ! _qorvix_binfmt_add "$name"; then
    echo "setup: registering the installed qemu as the binfmt entry $name failed" >&2
    return 1
  fi
  [ "$(qorvix_wine32_probe "$wine32")" != yes ] || return 0
  if _qorvix_binfmt_remove "$name"; then
    echo "setup: Wine's 32-bit half does not start with the installed qemu registered as $name, so that entry is removed again" >&2
  else
    echo "setup: Wine's 32-bit half does not start with the installed qemu registered as $name, and removing that entry failed: remove it with 'echo -1 > $QORVIX_BINFMT/$name'" >&2
  fi
  return 1
}

# qorvix_qemu_register WINE32
# As root: registers the installed qemu as the binfmt entry qemu-i386 and
# checks that Wine's 32-bit half WINE32 starts through it. With no entry
# qemu-i386 there, that is all (when Wine does not start, the entry is
# removed again). With one there (an older qemu, or disabled), never a working
# entry is removed before another has been seen to work: the installed qemu
# is registered first as qemu-i386-trial, ahead of the old entry, and tried;
# only then does the old qemu-i386 go, a new one is registered and tried, and
# the trial entry goes last. A failing step says what failed and which entry
# is left, and it returns 1:
#   the trial entry not registered, or Wine does not start through it: the
#     trial entry removed again, the old qemu-i386 as it was
#   the old qemu-i386 not removed: the trial entry removed again
#   the new qemu-i386 not registered, or Wine does not start through it: the
#     trial entry, which works, stays (until the next boot)
#   the trial entry not removed at the end: it stays beside qemu-i386, the
#     same qemu (until the next boot)
qorvix_qemu_register() {
  local wine32=$1 entry=$QORVIX_QEMU_ENTRY trial=$QORVIX_QEMU_TRIAL
  if ! _qorvix_binfmt_has "$entry"; then
    _qorvix_qemu_try "$entry" "$wine32"
    return
  fi
  if ! _qorvix_qemu_try "$trial" "$wine32"; then
    echo "setup: the binfmt entry $entry is left as it was" >&2
    return 1
  fi
  if ! _qorvix_binfmt_remove "$entry"; then
    if _qorvix_binfmt_remove "$trial"; then
      echo "setup: removing the old binfmt entry $entry failed, so $trial is removed again and $entry left as it was" >&2
    else
      echo "setup: removing the old binfmt entry $entry failed, and so did removing $trial, which runs the installed qemu: both stay (until the next boot)" >&2
    fi
    return 1
  fi
  if ! _qorvix_qemu_try "$entry" "$wine32"; then
    echo "setup: Wine's 32-bit half runs through the installed qemu as the binfmt entry $trial, which stays (until the next boot)" >&2
    return 1
  fi
  if ! _qorvix_binfmt_remove "$trial"; then
    echo "setup: removing the binfmt entry $trial failed; it runs the same qemu as $entry and stays beside it (until the next boot)" >&2
    return 1
  fi
}

# qorvix_sudo_user: under sudo run by another user (root, with SUDO_USER
# naming an existing user other than root), prints that user; else returns 1.
# Plain root, as CI runs, is no such case.
qorvix_sudo_user() {
  [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ] &&
    id -u "$SUDO_USER" >/dev/null 2>&1 || return 1
  echo "$SUDO_USER"
}

# qorvix_run_as USER COMMAND...: goes on as USER (its HOME, no sudo variables)
# in COMMAND, in place of this shell: once set-up has run as root, building,
# testing and running go on as the user who ran sudo, so that nothing in the
# checkout becomes root's.
qorvix_run_as() {
  local user=$1
  shift
  exec runuser -u "$user" -- env -u SUDO_USER -u SUDO_UID -u SUDO_GID -u SUDO_COMMAND "$@"
}
