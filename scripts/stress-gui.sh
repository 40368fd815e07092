#!/usr/bin/env bash
# Runs chosen tests of the build again and again under load: the tests and
# two busy loops share the same two processors, so that the tests' own
# programs (the application, the emulator, Xvfb, the window manager,
# xdotool) wait for a processor as they do on a loaded machine.
#
#   scripts/stress-gui.sh [-n RUNS] [-c A,B] [-j JOBS] [-b BUILD] REGEX...
#
#   -n RUNS   how many times each run of the tests (20)
#   -c A,B    the two processors the tests and the loops share (the last
#             two of the machine); STRESS_CORES sets it too
#   -j JOBS   tests that run at once within a run (1)
#   -b BUILD  the build folder (build)
#   REGEX     CTest's -R: the tests to run ('^apps\.popup_choice$')
#
# Each run is one `ctest -R REGEX`; a run with a failure leaves its output
# in BUILD/stress/<processors>-run-N.log (streams on other processors write
# their own). At the end the script prints, for each test, how many runs it
# passed, and exits 1 when any run failed. Interrupted, it ends the tests it
# started (their displays and programs too) and the loops.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=20
jobs=1
build=build
cores=${STRESS_CORES:-}
while getopts "n:c:j:b:" option; do
  case $option in
    n) runs=$OPTARG ;;
    c) cores=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ "$#" -eq 0 ]; then
  sed -n '2,20p' "$0"
  exit 2
fi
if [ -z "$cores" ]; then
  last=$(($(nproc) - 1))
  cores="$((last > 0 ? last - 1 : 0)),$last"
fi
IFS=, read -r core_a core_b <<<"$cores"
core_b=${core_b:-$core_a}
regex=$(IFS='|'; echo "$*")
logs="$build/stress"
mkdir -p "$logs"

loops=()
tests=""
stop() {
  # The run's ctest leads a session of its own: all it started goes with it.
  if [ -n "$tests" ]; then kill -TERM -- "-$tests" 2>/dev/null; wait "$tests" 2>/dev/null; fi
  tests=""
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null; done
  loops=()
}
trap stop EXIT
trap 'exit 130' INT TERM
for core in "$core_a" "$core_b"; do
  taskset -c "$core" sh -c 'while :; do :; done' &
  loops+=($!)
done

declare -A passed failed skipped
failures=0
for run in $(seq 1 "$runs"); do
  log="$logs/$core_a,$core_b-run-$run.log"
  # In the background, so that a signal to the script is handled at once.
  (cd "$build" && exec setsid taskset -c "$core_a,$core_b" ctest -R "$regex" -j "$jobs" \
     --output-on-failure) >"$log" 2>&1 &
  tests=$!
  wait "$tests"
  tests=""
  while read -r name result; do
    if [ "$result" = Passed ]; then
      passed[$name]=$((${passed[$name]:-0} + 1))
    elif [ "$result" = Skipped ]; then
      skipped[$name]=$((${skipped[$name]:-0} + 1))
    else
      failed[$name]=$((${failed[$name]:-0} + 1))
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*[* ]*\([A-Za-z]*\).*/\1 \2/p' "$log")
  if grep -q "^100% tests passed" "$log"; then
    echo "run $run: passed"
    rm -f "$log"
  else
    echo "run $run: failures (or no tests ran), see $log"
    failures=$((failures + 1))
  fi
done
stop
echo "--- $runs runs on processors $core_a,$core_b with two busy loops"
for name in $(printf '%s\n' "${!passed[@]}" "${!failed[@]}" "${!skipped[@]}" | sort -u); do
  echo "$name: ${passed[$name]:-0} passed, ${failed[$name]:-0} failed" \
    "${skipped[$name]:+(${skipped[$name]} skipped)}"
done
[ "$failures" -eq 0 ]
