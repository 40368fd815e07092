#!/usr/bin/env bash
# Runs every fuzz harness (tests/fuzz) for longer than the test suite does:
# SECONDS each (default 300), all at once, from SEED (default: a new one).
#
# On a machine that runs i386 programs natively they run in the sanitizer
# build (build-sanitize/, AddressSanitizer and UBSan, leak checks on), where
# every sanitizer report fails the harness. Elsewhere the sanitizers cannot
# run (LeakSanitizer and the address shadow need the native machine): the
# harnesses then run in the normal build (build/) through the emulator, and
# the script says so. --emulated-sanitizer runs the sanitizer build under the
# emulator anyway, without leak checks: for trying things, not a pass.
#
# A failed check, a fault, a sanitizer report or an input that runs longer
# than its limit saves the input in the build's fuzz-artifacts/<harness>/
# folder and fails the run; the input replays with
#   <build>/tests/fuzz/fuzz_<harness> FILE
#
#   scripts/fuzz.sh [--emulated-sanitizer] [SECONDS [SEED]]
#
# JOBS (default: the processors) limits the builds and the harnesses that
# run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

# Harnesses of pictures need a display: a virtual one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 640x480x24" bash "$0" "$@"
fi

emulated_sanitizer=0
if [ "${1:-}" = "--emulated-sanitizer" ]; then emulated_sanitizer=1; shift; fi
SECONDS_EACH=${1:-300}
SEED=${2:-$(date +%s)}
JOBS=${JOBS:-$(nproc)}

source scripts/i386-native.sh
native=$(i386_runs_natively)

RUNNER=()
if [ "$native" = 1 ] || [ "$emulated_sanitizer" = 1 ]; then
  BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
  sanitized=1
  leaks=$native
  # Every report ends the program that made it; blocks meant to live as
  # long as the process are named in lsan.supp; huge requests come back
  # null, as the runtime expects.
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=$leaks:allocator_may_return_null=1"
  # UBSan runs beside ASan with its own state: it ends through abort, whose
  # handler saves the input.
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
  if [ "$native" = 0 ]; then
    # The sanitizer takes the emulator for a 32-bit kernel and keeps its
    # shadow for the low 3 GiB only, which the emulator's own mappings
    # share: a quarantine of 16 MB, not the default 256 MB, fits beside
    # them (scripts/sanitize.sh says what the default did).
    export QEMU_RESERVED_VA=0xc0000000
    export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16"
    RUNNER=(qemu-i386)
  fi
  CONFIGURE=(-DQN_SANITIZE=ON)
else
  BUILD_DIR=${BUILD_DIR:-build}
  sanitized=0
  RUNNER=(qemu-i386)
  CONFIGURE=()
  echo "fuzz: this machine cannot run i386 programs natively, so the sanitizers cannot run;" \
       "the harnesses run in the normal build under the emulator (faults, failed checks and" \
       "hangs are caught, reads and writes out of bounds only where they fault)."
fi

bash scripts/setup.sh >/dev/null
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CONFIGURE[@]}"
fi
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target fuzz_harnesses

ARTIFACTS="$BUILD_DIR/fuzz-artifacts"
mkdir -p "$ARTIFACTS"
mapfile -t HARNESSES < <(cd "$BUILD_DIR/tests/fuzz" && ls fuzz_* | grep -E '^fuzz_[a-z_]+$' | sort)
echo "fuzz: ${#HARNESSES[@]} harnesses for $SECONDS_EACH seconds each from seed $SEED" \
     "($([ "$sanitized" = 1 ] && echo "sanitizer build" || echo "normal build"))"

# One harness: its log, then its status in NAME.status.
run_one() {
  local name=$1 status=0
  "${RUNNER[@]}" "$BUILD_DIR/tests/fuzz/fuzz_$name" --seconds "$SECONDS_EACH" --seed "$SEED" \
    --artifacts "$ARTIFACTS/$name" >"$ARTIFACTS/$name.log" 2>&1 || status=$?
  echo "$status" >"$ARTIFACTS/$name.status"
}

running=0
for harness in "${HARNESSES[@]}"; do
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "${harness#fuzz_}" &
  running=$((running + 1))
done
wait

failed=0
for harness in "${HARNESSES[@]}"; do
  name=${harness#fuzz_}
  if [ "$(cat "$ARTIFACTS/$name.status")" = 0 ]; then
    # Its memory (what the engine checked against the quarantine), then
    # its figures.
    tail -n 2 "$ARTIFACTS/$name.log"
  else
    failed=1
    echo "fuzz: $name FAILED (log: $ARTIFACTS/$name.log):"
    grep -v '^$' "$ARTIFACTS/$name.log" | tail -n 25
  fi
done
if [ "$failed" = 1 ]; then
  echo "fuzz: failures; the inputs are in $ARTIFACTS/"
  exit 1
fi
echo "fuzz: no failure"
