# Sourced by scripts/setup (and by its table test): the decisions of set-up,
# as functions of what they read, so that each can be tried on sample input.

# qorvix_release_uris RELEASE FILE...
# Prints the URIs of the Debian package sources in FILEs that serve RELEASE
# itself (the suite named exactly RELEASE, binary packages, not disabled), one
# a line, each once, in the order found. FILEs ending in .sources are read in
# the deb822 format, all others in the one-line format of sources.list.
# Entries on local media (file:, copy:, cdrom:) hold only what was put there,
# never the release's backports, so they are left out. Returns 1 when no URI
# is found.
qorvix_release_uris() {
  local release=$1 file found
  shift
  found=$(
    for file in "$@"; do
      [ -r "$file" ] || continue
      case $file in
        *.sources) _qorvix_uris_deb822 "$release" <"$file" ;;
        *) _qorvix_uris_one_line "$release" <"$file" ;;
      esac
    done | grep -Ev '^(file|copy|cdrom):' | awk '!seen[$0]++'
  )
  [ -n "$found" ] || return 1
  printf '%s\n' "$found"
}

# deb822: paragraphs of "Field: value" lines, a continuation line starts with
# white space, field names in any case, "#" starts a comment line.
_qorvix_uris_deb822() {
  awk -v release="$1" '
    function flush(   n, i, s, u, ok) {
      if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
        ok = 0
        n = split(suites, s, " ")
        for (i = 1; i <= n; i++) if (s[i] == release) ok = 1
        if (ok) {
          n = split(uris, u, " ")
          for (i = 1; i <= n; i++) print u[i]
        }
      }
      types = uris = suites = enabled = field = ""
    }
    function add(value) {
      gsub(/[ \t]+/, " ", value)
      if (field == "types") types = types " " value
      else if (field == "uris") uris = uris " " value
      else if (field == "suites") suites = suites " " value
      else if (field == "enabled") enabled = enabled value
    }
    { sub(/\r$/, "") }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { add($0); next }
    {
      colon = index($0, ":")
      if (colon == 0) { field = ""; next }
      field = tolower(substr($0, 1, colon - 1))
      value = substr($0, colon + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", value)
      add(value)
    }
    END { flush() }
  '
}

# One-line: "deb [ options ] URI SUITE COMPONENT...", "#" starts a comment.
_qorvix_uris_one_line() {
  awk -v release="$1" '
    {
      sub(/\r$/, "")
      sub(/#.*/, "")
      if ($1 != "deb") next
      i = 2
      if (substr($i, 1, 1) == "[") {
        while (i <= NF && substr($i, length($i), 1) != "]") i++
        i++
      }
      if (i + 1 <= NF && $(i + 1) == release) print $i
    }
  '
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

# qorvix_qemu_plan ENTRY WINE32 RUNNING INSTALLED
# What set-up does about running 32-bit programs through qemu:
#   ENTRY      yes when the binfmt entry qemu-i386 is registered, else no
#   WINE32     yes when Wine's 32-bit half starts as things are, else no
#   RUNNING    the version of the qemu that the entry runs (empty: none)
#   INSTALLED  the version of the installed qemu-i386-static (empty: none)
# Prints one word:
#   none      nothing to do
#   register  register the installed qemu (again)
#   install   install a newer qemu first, then register it
qorvix_qemu_plan() {
  local entry=$1 wine32=$2 running=$3 installed=$4
  if [ "$wine32" = yes ]; then
    # A qemu upgrade leaves the entry running the old binary, which the
    # kernel opened when the entry was made.
    if [ "$entry" = yes ] && qorvix_version_lt "$running" "$installed"; then
      echo register
    else
      echo none
    fi
  elif [ -z "$installed" ] || qorvix_version_lt "$installed" "$QORVIX_QEMU_MIN"; then
    echo install
  else
    echo register
  fi
}
