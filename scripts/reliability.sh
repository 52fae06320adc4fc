#!/usr/bin/env bash
# make reliability: the long forms of the reliability tests, under ASan, UBSan and LeakSanitizer,
# and a table of their figures. `make test` runs the same tests in their short forms.
set -uo pipefail
build=${1:-build/asan}
bin=$build/tests/test_reliability
out=$(mktemp)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export PC_KILLS=${PC_KILLS:-200}
export PC_KILL_WRITES=${PC_KILL_WRITES:-30}
export PC_MONKEY_FRAMES=${PC_MONKEY_FRAMES:-1000000}
export PC_MUTANTS=${PC_MUTANTS:-400}
status=0
run() {  # name, gtest filter
  local start=$SECONDS
  if ! "$bin" --gtest_filter="$2" >"$out.$1" 2>&1; then
    status=1
    echo "FAILED: $1 (see below)"; grep -E "Failure|Error|ERROR" -A6 "$out.$1" | head -40
  fi
  grep '^RELIABILITY |' "$out.$1" | sed "s/^RELIABILITY //; s/|\$/| $((SECONDS - start)) s |/" >>"$out"
}
run kills 'KillTest.*'
run monkey 'Monkey.*'
run mutants 'ContentMutants.*'
"$build/tests/test_saves" --gtest_filter='Saves/DamagedSave.*' >"$out.damaged2" 2>&1 || status=1
cases=$(grep -c '^\[       OK \]' "$out.damaged2")
failed=$(grep -c '^\[  FAILED  \]' "$out.damaged2")
echo "| damaged-save table (items: unreadable, wrong type, unknown key, range, not a file) | cases $cases, failed $failed | |" >>"$out"
echo
echo "| test | figures | time |"
echo "|---|---|---|"
cat "$out"
leaks=$(cat "$out".* | grep -c "LeakSanitizer" || true)
echo "| LeakSanitizer over all of it | reports $leaks | |"
rm -f "$out" "$out".*
exit $status
