#!/usr/bin/env bash
# Builds the benchmarks in Release (into build-bench/, or BENCH_BUILD_DIR)
# and runs every program of the "benchmarks" target, through qemu-i386 where
# the build found that i386 programs cannot run natively. Each benchmark's
# own output is shown; at the end come its comparisons, one line each:
#   ratio <name> <value>
# value = this runtime's time divided by the peer's (below 1: faster), except
# link100k: the linker's time before its chain check used a mark array
# divided by its time now (above 1: faster). Under the emulator the ratios
# are distorted (page faults and SIMD cost far more there than natively).
# Then bench/startup.py times whole processes: a console sample application
# against a plain C program and a GUI sample application against a bare
# GTK 2 program (ratios startup_console, startup_window); with
# BENCH_BASELINE_APPRUNNER=<another build's apprunner> it measures that
# runtime in the same rounds (startup_*_baseline).
# Exits non-zero when a benchmark fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# The drawing benchmark needs a display: without one, run under a virtual one.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
BUILD_DIR=${BENCH_BUILD_DIR:-build-bench}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$BUILD_DIR" --target benchmarks startup_bench --parallel "${BENCH_JOBS:-$(nproc)}"

emulator=$(cat "$BUILD_DIR/bench/emulator.txt")
ratios=()
failed=0
while IFS= read -r program; do
  [ -n "$program" ] || continue
  echo "== $(basename "$program")"
  status=0
  output=$($emulator "$program" 2>&1) || status=$?
  printf '%s\n' "$output"
  if [ "$status" -ne 0 ]; then
    echo "$(basename "$program") failed with status $status" >&2
    failed=1
  fi
  while IFS= read -r line; do
    ratios+=("$line")
  done < <(printf '%s\n' "$output" | grep -E '^ratio [A-Za-z0-9_]+ [-+0-9.eE]+$' || true)
  printf '%s\n' "$output" | grep -E '^ratio' | grep -vE '^ratio [A-Za-z0-9_]+ [-+0-9.eE]+$' |
    sed "s/^/$(basename "$program"): not a 'ratio <name> <value>' line: /" >&2 || true
done < "$BUILD_DIR/bench/benchmarks.txt"

echo "== startup"
status=0
output=$(python3 bench/startup.py --config "$BUILD_DIR/bench/startup.txt" 2>&1) || status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  echo "startup failed with status $status" >&2
  failed=1
fi
while IFS= read -r line; do
  ratios+=("$line")
done < <(printf '%s\n' "$output" | grep -E '^ratio [A-Za-z0-9_]+ [-+0-9.eE]+$' || true)

echo
echo "== ratios${emulator:+ (measured under $(basename "$emulator"))}"
printf '%s\n' "${ratios[@]}"
exit "$failed"
