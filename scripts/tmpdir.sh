# Sourced by the test scripts: the tests run with a temporary folder of their
# own, which must be empty again when they end, so that no test leaves files
# behind unnoticed.
tidewright_system_tmpdir=${TMPDIR:-/tmp}
tidewright_private_tmpdir=""
trap '[[ -n $tidewright_private_tmpdir ]] && rm -rf "$tidewright_private_tmpdir"' EXIT

# Points TMPDIR at a new empty folder below $1 (default: the system's
# temporary folder), open to every user as /tmp is: some tests run a process
# as another user with files in it.
private_tmpdir() {
  tidewright_private_tmpdir=$(mktemp -d -p "${1:-$tidewright_system_tmpdir}" tidewright-tests.XXXXXX)
  chmod 1777 "$tidewright_private_tmpdir"
  export TMPDIR=$tidewright_private_tmpdir
}

# Fails, listing what is left in the folder, unless it is empty; removes it
# and points TMPDIR back at the system's. $1 names what ran, for the message.
left_in_tmpdir() {
  local left
  left=$(cd "$tidewright_private_tmpdir" && find . -mindepth 1 -maxdepth 2 | sort)
  rm -rf "$tidewright_private_tmpdir"
  tidewright_private_tmpdir=""
  export TMPDIR=$tidewright_system_tmpdir
  [[ -z $left ]] && return 0
  echo "FAIL: $1 left files in the temporary folder:"
  echo "$left"
  return 1
}
