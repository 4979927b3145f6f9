# Shared by the install and package checks: a fresh scratch folder, failures
# counted rather than ending the script at the first, so that one run shows
# every fault. Source it after setting $work; end the script with
# build_checks_done.
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

build_checks_done() {
  rm -rf "$work"
  ((failures == 0))
}
