#!/usr/bin/env bash
# The libFuzzer targets of tests/fuzz: built by clang++ in their own build folder, each run over
# its seed corpus (tests/fuzz/corpus/<target>) and then on inputs of its own making.
#   scripts/fuzz.sh build DIR        configures and builds the targets in DIR (JOBS jobs)
#   scripts/fuzz.sh run DIR SECONDS  runs each target for SECONDS; prints one table row each
# Without clang++ (or the targets) it says so and exits with 77, which the test run counts as
# skipped. A crash is kept in the run's folder and named in the output; its input belongs in the
# target's corpus once it is mended.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:?build or run}
dir=${2:?the fuzz build folder}
targets=(content save prefs automation)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz targets skipped: clang++ is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

if [ "$mode" = build ]; then
  cmake -S "$here" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DPLACECARDS_TESTS=OFF -DPLACECARDS_FUZZ=ON >/dev/null || exit 1
  cmake --build "$dir" -j"${JOBS:-4}" $(printf -- '--target fuzz_%s ' "${targets[@]}") || exit 1
  exit 0
fi

seconds=${3:?seconds per target}
for t in "${targets[@]}"; do
  if [ ! -x "$dir/tests/fuzz/fuzz_$t" ]; then
    echo "fuzz targets skipped: $dir/tests/fuzz/fuzz_$t is not built (scripts/fuzz.sh build $dir)"
    exit 77
  fi
done

status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Leaks are errors too; an input may take at most 10 s and 2 GB.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/new" "$work/$t/crashes"
  start=$SECONDS
  # New inputs go to a scratch folder; the seed corpus stays as it is in the repository.
  "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$t/crashes/" \
    "$work/$t/new" "$here/tests/fuzz/corpus/$t" >"$work/$t/log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t/log" | grep -o '[0-9]*$')
  seeds=$(ls "$here/tests/fuzz/corpus/$t" | wc -l)
  found=$(ls "$work/$t/new" | wc -l)
  crashes=$(ls "$work/$t/crashes" | wc -l)
  if [ $rc -ne 0 ] || [ "$crashes" -ne 0 ]; then
    status=1
    echo "FAILED: fuzz_$t (exit $rc)"
    grep -E "ERROR|SUMMARY|Test unit written|==[0-9]+==" "$work/$t/log" | head -20
    mkdir -p "$here/build/fuzz-crashes"
    cp "$work/$t/crashes/"* "$here/build/fuzz-crashes/" 2>/dev/null &&
      echo "the input is kept in $here/build/fuzz-crashes/"
  fi
  echo "RELIABILITY | fuzz: $t | seeds $seeds, inputs run ${runs:-0}, new inputs $found, crashes $crashes | $((SECONDS - start)) s |"
done
exit $status
