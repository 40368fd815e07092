#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan (-DQN_SANITIZE=ON, in
# build-sanitize/) and runs the whole test suite there; any sanitizer report
# fails the run. It needs a machine that runs i386 programs natively: under
# the emulator LeakSanitizer cannot work, so elsewhere it says so and ends
# with status 0. (--emulated runs it under the emulator anyway, without leak
# checks: for trying things, not a pass.)
#
# --ci (what .ci/run runs) builds only what a fixed part of the suite needs
# and runs that part, on any machine: natively with leak checks where i386
# programs run, else under the emulator without them (LeakSanitizer cannot
# work there). The part covers every layer within the time a CI run has
# (README.md, "Tests", says which and why): SANITIZE_SUITES below, the
# sample applications of SANITIZE_APPS, and every fuzz harness from its
# fixed seed. It prints the time of its build and of its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
# ccache in depend mode: a miss costs one compile, not a preprocessor run
# and then the compile (on a fresh machine every object is a miss).
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
# The test binaries include a precompiled GoogleTest header; ccache caches
# such compiles only when told to trust its macros and time stamps.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}

emulated=0
ci=0
if [ "${1:-}" = "--emulated" ]; then emulated=1; shift; fi
if [ "${1:-}" = "--ci" ]; then ci=1; shift; fi

source scripts/i386-native.sh
native=$(i386_runs_natively)
if [ "$ci" = 1 ] && [ "$native" = 0 ]; then emulated=1; fi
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

# The part of the suite --ci runs. Unit test suites of every layer, chosen
# for the code that handles outside bytes, memory and object lifetimes:
SANITIZE_SUITES=(
  # support
  String CString Memory EncodingConversion UtfConversion StringMap DynamicArray Sorting
  TextSearch URLEncoding DataFileTest DeclarationTokenizer
  # objects
  ExceptionTest ArrayRecord ObjectLifetime ArraySort ArrayRedim ArrayOverflow VariantConversion
  # runtime
  LinkerTest PluginDeclarationParser ImageReader GuardedMemory ResourceManager Scheduler
  # builtins
  DateTest MemoryBlock DictionaryTest StringFunctions NumberText TextEncoding Blowfish TimeSprintf
  # pane, graphics, ui
  Pane PaneDrawing BMPDecode PortPixels PictureClass Shapes Rotate DragItem MenusTest
  # controls, listbox
  StyledTextStore StyleData EditControlStyles NuListbox ColumnWidths CommonListbox
  # files, net, database
  StreamTest VHFS VFSVolume PictureFilesTest PictureTextHeader UnixItemPaths SaveInfoTest
  SocketPoll TCPSocketTest IPCSocket SerialTest
  DatabaseFile SqlTokenizer RecordsTest BlobsTest Recovery
  # the whole program
  ApplicationTest EntryPointTable Hooks
)
# Sample applications run through the sanitized apprunner, one or two for
# each family of classes (strings and arrays, objects and exceptions, files
# and volumes, sockets and serial ports, the database, pictures, controls).
SANITIZE_APPS=(
  strings arrays encodings objects exceptions variants folder_item_names stream_ends
  virtual_volumes socket_ports serial_pty database_file picture_drawing static_texts
  push_buttons binders_freed focus_target_closed
)

# Controls that end themselves from their own events (tests/e2e/test_ends_itself.py):
# one class of each kind of pane, all their events and ways of ending.
SANITIZE_ENDS_ITSELF=(PushButton EditField PopupMenu Listbox Slider Canvas TabPanel BevelButton)

source scripts/timed.sh

bash scripts/setup.sh
# --ci builds only the unit test files that define its suites (the whole
# suite builds them all).
unit_files=""
if [ "$ci" = 1 ]; then
  for suite in "${SANITIZE_SUITES[@]}"; do
    files=$(grep -rlE "^(TEST|TEST_F|TEST_P|TYPED_TEST)\($suite," tests/unit || true)
    if [ -z "$files" ]; then
      echo "sanitize: no unit test file defines the suite $suite" >&2
      exit 1
    fi
    unit_files+="$files"$'\n'
  done
  unit_files=$(echo -n "$unit_files" | xargs -n1 basename -s .cpp | sort -u | paste -sd';')
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQN_SANITIZE=ON \
  "-DQN_UNIT_TEST_FILES=$unit_files" > /dev/null

if [ "$ci" = 1 ]; then
  echo "sanitize: $([ "$native" = 1 ] && echo "natively, with leak checks" ||
    echo "under the emulator, without leak checks (LeakSanitizer cannot run there)")"
  targets=(apprunner imagelink fuzz_harnesses)
  for app in "${SANITIZE_APPS[@]}"; do targets+=("app_$app"); done
  targets+=(app_ends_itself QNControlKit)
  mapfile -t units < <(sed -n 's/^build tests\/\(unit_[a-z]*\): .*/\1/p' "$BUILD_DIR/build.ninja" | sort -u)
  targets+=("${units[@]}")
  timed "sanitize build" cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${targets[@]}"
  suites=$(IFS='|'; echo "${SANITIZE_SUITES[*]}")
  apps=$(IFS='|'; echo "${SANITIZE_APPS[*]}")
  ends=$(IFS='|'; echo "${SANITIZE_ENDS_ITSELF[*]}")
  cd "$BUILD_DIR"
  timed "sanitize tests" xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600 \
      -R "^((${suites})\.|apps\.(${apps})\$|e2e\.ends_itself\.(${ends})\$|fuzz\.)" "$@"
  exit 0
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

cd "$BUILD_DIR"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
