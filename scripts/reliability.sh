#!/usr/bin/env bash
# make reliability: the long forms of the reliability tests, under ASan, UBSan and LeakSanitizer,
# and a table of their figures. `make test` runs the same tests in their short forms.
# The parts run side by side (the monkey in PC_MONKEY_SHARDS shards of its own seed each, the
# kills at each write step one file each), so the whole takes about as long as its longest part.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/asan}
fuzzBuild=${2:-$(dirname "$build")/fuzz}
bin=$build/tests/test_reliability
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export PC_KILLS=${PC_KILLS:-200}
export PC_KILL_WRITES=${PC_KILL_WRITES:-12}
export PC_MUTANTS=${PC_MUTANTS:-400}
monkeyFrames=${PC_MONKEY_FRAMES:-1000000}
shards=${PC_MONKEY_SHARDS:-5}
fuzzSeconds=${PC_FUZZ_SECONDS:-240}

# PC_RELIABILITY_ONLY (a regular expression of part names: kills, steps, monkey, mutants,
# damaged, fuzz) runs only those parts, to run one again.
only=${PC_RELIABILITY_ONLY:-.}

part() {  # name, then the command; its output goes to $out/<name>, its time to $out/<name>.s
  local name=$1
  shift
  [[ $name =~ $only ]] || return 0
  (
    start=$SECONDS
    "$@" >"$out/$name" 2>&1
    echo $? >"$out/$name.rc"
    echo $((SECONDS - start)) >"$out/$name.s"
  ) &
}

part kills "$bin" --gtest_filter='KillTest.RandomKillsWhilePlayingLoseNothing'
for file in save.json prefs.json; do
  part "steps-$file" env PC_KILL_FILE=$file "$bin" \
    --gtest_filter='KillTest.AKillAtEveryStepOfAWriteLosesNothing'
done
for ((s = 1; s <= shards; ++s)); do
  part "monkey$s" env PC_MONKEY_FRAMES=$((monkeyFrames / shards)) PC_MONKEY_SEED=$((7 * s)) \
    "$bin" --gtest_filter='Monkey.*'
done
part mutants "$bin" --gtest_filter='ContentMutants.*'
part damaged "$build/tests/test_saves" --gtest_filter='*Damaged*'
part fuzz bash "$here/scripts/fuzz.sh" run "$fuzzBuild" "$fuzzSeconds"
wait

status=0
rows=$out/rows
: >"$rows"
for f in "$out"/*.rc; do
  [ -e "$f" ] || continue
  name=$(basename "$f" .rc)
  rc=$(cat "$f")
  if [ "$name" = fuzz ] && [ "$rc" -eq 77 ]; then
    echo "| fuzz targets | skipped: $(head -1 "$out/fuzz") | |" >>"$rows"
    continue
  fi
  if [ "$rc" -ne 0 ]; then
    status=1
    echo "FAILED: $name (see below)"
    grep -E "Failure|Error|ERROR|FAILED" -A6 "$out/$name" | head -40
  fi
  if [ "$name" = damaged ]; then
    cases=$(grep -c '^\[       OK \]' "$out/damaged")
    failed=$(grep -c '^\[  FAILED  \]' "$out/damaged")
    echo "| damaged-file table, save.json and prefs.json (unreadable, wrong type, unknown key, range, cut short, not a file) | cases $cases, failed $failed | $(cat "$out/damaged.s") s |" >>"$rows"
    continue
  fi
  if [ "$name" = fuzz ]; then
    grep '^RELIABILITY |' "$out/fuzz" | sed 's/^RELIABILITY //' >>"$rows"
    continue
  fi
  # Rows the tests print end with their figures; the time of the part is added here.
  grep '^RELIABILITY |' "$out/$name" | sed "s/^RELIABILITY //; s/ | [0-9]* s |\$/ |/; s/|\$/| $(cat "$out/$name.s") s |/" >>"$rows"
done

echo
echo "| test | figures | time |"
echo "|---|---|---|"
sort "$rows"
# The monkey's shards, summed.
grep '^| monkey' "$rows" | awk -F'|' '
  { split($3, w, ","); for (i in w) { n = split(w[i], p, " ");
      for (j = 1; j <= n; ++j) if (p[j] ~ /^[0-9]+$/) { key = p[1]; sum[key] += p[j]; break } } }
  END { printf "| monkey, all shards | frames %d, scene loads %d, pinches %d, trips home %d, promises broken %d | |\n",
        sum["frames"], sum["scene"], sum["pinches"], sum["trips"], sum["promises"] }'
leaks=$(cat "$out"/* 2>/dev/null | grep -c "LeakSanitizer" || true)
echo "| LeakSanitizer over all of it | reports $leaks | |"
[ "$leaks" -eq 0 ] || status=1
exit $status
