#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan (-DQN_SANITIZE=ON, in
# build-sanitize/) and runs the whole test suite there; any sanitizer report
# fails the run. It needs a machine that runs i386 programs natively: under
# the emulator LeakSanitizer cannot work, so elsewhere it says so and ends
# with status 0. (--emulated runs it under the emulator anyway, without leak
# checks: for trying things, not a pass.)
#
# --ci is what .ci/run runs, and prints the time of its build and of its
# tests. Natively it is the whole suite with leak checks, as without it.
# Under the emulator (or with QN_FORCE_EMULATOR=1) it builds and runs a part
# of the suite, without leak checks (LeakSanitizer cannot work there): every
# fuzz harness from its fixed seed, the unit test suites of SANITIZE_SUITES
# and the sample applications of SANITIZE_APPS (README.md, "Tests", says
# which and why). The part is sized for the machine: all of it on
# SANITIZE_FULL_CORES (4) processors or more, else a share of each list in
# proportion to the processors (CI_CORES, default nproc), taken evenly along
# the list so that every layer keeps some; what is left out is printed.
# With QN_FORCE_EMULATOR=1 the tests run beneath no-i386-exec, as
# scripts/test.sh runs them.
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
# Natively CI runs the whole suite: the part is only for the emulator.
if [ "$ci" = 1 ] && [ "$native" = 1 ]; then
  ci=0
  echo "sanitize: natively, with leak checks: the whole suite"
fi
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
# That space also holds the emulator's own mappings, and the sanitizer's
# default quarantine of freed blocks (256 MB) filled it: fuzz.dbengine
# ended in "CHECK failed ... AddrIsInMem" after about 1,000 of its 1,500
# runs at 277 MB resident. With 16 MB it ends at about 85 MB; each fuzz
# harness checks that its memory grows no further than its quarantine
# explains (tests/fuzz/FuzzMemory.h).
if [ "$emulated" = 1 ]; then
  export QEMU_RESERVED_VA=0xc0000000
  export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16"
fi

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
  DebuggerPairedLink
  # builtins
  DateTest MemoryBlock DictionaryTest StringFunctions NumberText TextEncoding Blowfish TimeSprintf
  # pane, graphics, ui
  Pane PaneDrawing BMPDecode PortPixels PictureClass Shapes Rotate DragItem MenusTest
  # controls, listbox
  StyledTextStore StyleData EditControlStyles NuListbox ColumnWidths CommonListbox
  # files, net, database
  StreamTest VHFS VFSVolume PictureFilesTest PictureTextHeader UnixItemPaths SaveInfoTest
  SocketPoll TCPSocketTest UDPSocketTest IPCSocket SerialTest
  DatabaseFile SqlTokenizer RecordsTest BlobsTest Recovery JournalTest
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
SANITIZE_ENDS_ITSELF=(PushButton EditField PopupMenu Slider Canvas TabPanel BevelButton)
# The list boxes' cases run whatever the share: a list owns the most panes
# of its own (scroll bars, heading buttons, cell editor), and they must go
# with it from every event, its making included.
SANITIZE_ENDS_ITSELF_ALWAYS=(Listbox ListboxScrolled)

source scripts/timed.sh
beneath=()
if [ "${QN_FORCE_EMULATOR:-0}" = 1 ]; then beneath=(./host/no-i386-exec); fi

# The share of a list that --ci runs with CORES processors: every entry on
# SANITIZE_FULL_CORES or more, else ceil(n * CORES / SANITIZE_FULL_CORES)
# of them, spread evenly along the list (entry i when i * share mod n is
# below share). Prints each entry on a line, those left out after a "-".
# Measured from a clean clone under the emulator on 8 processors, without
# ccache: the normal build 681 s of processor time and its tests 538 s, the
# sanitizer build of the whole part 1244 s and its tests 355 s; about 24
# minutes on 2 processors for all of it. From 4 processors on all of it
# runs; on 2 half of each list, on 1 a quarter.
SANITIZE_FULL_CORES=${SANITIZE_FULL_CORES:-4}
CORES=${CI_CORES:-$(nproc)}
LEFT_OUT=()
share_of() {
  local n=$# share=$# i
  local -a all=("$@")
  if [ "$CORES" -lt "$SANITIZE_FULL_CORES" ]; then
    share=$(( (n * CORES + SANITIZE_FULL_CORES - 1) / SANITIZE_FULL_CORES ))
  fi
  for ((i = 0; i < n; i++)); do
    if [ $(( i * share % n )) -lt "$share" ]; then printf "%s\n" "${all[$i]}"; else printf -- "-%s\n" "${all[$i]}"; fi
  done
}
# Splits share_of's lines into the array named $1 and LEFT_OUT.
take_share() {
  local name=$1 line
  shift
  local -a chosen=()
  while IFS= read -r line; do
    if [ "${line:0:1}" = "-" ]; then LEFT_OUT+=("${line:1}"); else chosen+=("$line"); fi
  done < <(share_of "$@")
  eval "$name=(\"\${chosen[@]}\")"
}

bash scripts/setup.sh
if [ "$ci" = 1 ] && [ "$emulated" = 1 ]; then
  take_share SANITIZE_SUITES "${SANITIZE_SUITES[@]}"
  take_share SANITIZE_APPS "${SANITIZE_APPS[@]}"
  take_share SANITIZE_ENDS_ITSELF "${SANITIZE_ENDS_ITSELF[@]}"
fi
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
  "-DQN_FORCE_EMULATOR=$([ "${QN_FORCE_EMULATOR:-0}" = 1 ] && echo ON || echo OFF)" \
  "-DQN_UNIT_TEST_FILES=$unit_files" > /dev/null

if [ "$ci" = 1 ]; then
  echo "sanitize: under the emulator, without leak checks (LeakSanitizer cannot run there);" \
       "the part for $CORES processors (all of it from $SANITIZE_FULL_CORES)"
  if [ "${#LEFT_OUT[@]}" -gt 0 ]; then
    echo "sanitize: left out on $CORES processors: ${LEFT_OUT[*]}"
  fi
  targets=(apprunner imagelink fuzz_harnesses no_i386_exec)
  for app in "${SANITIZE_APPS[@]}"; do targets+=("app_$app"); done
  targets+=(app_ends_itself QNControlKit)
  mapfile -t units < <(sed -n 's/^build tests\/\(unit_[a-z]*\): .*/\1/p' "$BUILD_DIR/build.ninja" | sort -u)
  targets+=("${units[@]}")
  timed "sanitize build" cmake --build "$BUILD_DIR" --parallel "$CORES" --target "${targets[@]}"
  suites=$(IFS='|'; echo "${SANITIZE_SUITES[*]}")
  apps=$(IFS='|'; echo "${SANITIZE_APPS[*]}")
  all_ends=("${SANITIZE_ENDS_ITSELF[@]}" "${SANITIZE_ENDS_ITSELF_ALWAYS[@]}")
  ends=$(IFS='|'; echo "${all_ends[*]}")
  cd "$BUILD_DIR"
  timed "sanitize tests" "${beneath[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --output-on-failure --parallel "$CORES" --timeout 600 \
      -R "^((${suites})\.|apps\.(${apps})\$|e2e\.ends_itself\.(${ends})(\.[0-9]+)?\$|fuzz\.)" "$@"
  exit 0
fi
timed "sanitize build" cmake --build "$BUILD_DIR" --parallel "$CORES"

cd "$BUILD_DIR"
timed "sanitize tests" "${beneath[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$CORES" --timeout 600 "$@"
