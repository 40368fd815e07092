#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan (-DQN_SANITIZE=ON, in
# build-sanitize/) and runs the whole test suite there; any sanitizer report
# fails the run. It needs a machine that runs i386 programs natively: under
# the emulator LeakSanitizer cannot work, so elsewhere it says so and ends
# with status 0. (--emulated runs it under the emulator anyway, without leak
# checks: for trying things, not a pass.)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}

emulated=0
if [ "${1:-}" = "--emulated" ]; then emulated=1; shift; fi

source scripts/i386-native.sh
native=$(i386_runs_natively)
if [ "$native" = 0 ] && [ "$emulated" = 0 ]; then
  echo "sanitize: this machine cannot run i386 programs natively; the sanitizer run needs" \
       "that (LeakSanitizer does not work under qemu-i386). Nothing was run."
  exit 0
fi

# Every report ends the program that made it (and so fails its test),
# the build's own tools included.
# Blocks meant to live as long as the process are named in lsan.supp.
# The runtime answers exhaustion itself: huge requests must come back null.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=$((1 - emulated)):allocator_may_return_null=1"
export ASAN_OPTIONS="$ASAN_OPTIONS:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
# Under the emulator the sanitizer takes the kernel for a 32-bit one and
# keeps its shadow for the low 3 GiB only: the emulator must not map above.
if [ "$emulated" = 1 ]; then export QEMU_RESERVED_VA=0xc0000000; fi

bash scripts/setup.sh
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQN_SANITIZE=ON
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

cd "$BUILD_DIR"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
