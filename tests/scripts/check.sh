# Sourced by the script tests: check NAME EXPECTED ACTUAL counts one case and
# prints it when it fails; check_summary NAME prints the counts and returns
# nonzero when a case failed.
failed=0 passed=0
check() {
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}
check_summary() {
  echo "$1: $passed passed, $failed failed"
  [ $failed -eq 0 ]
}
