#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test. The tests run
# inside one virtual X server, so those that need a display get one; the
# tests of headless behaviour clear DISPLAY themselves.
#
# With QN_FORCE_EMULATOR=1 the build runs every i386 program through
# qemu-i386, and the tests run beneath no-i386-exec (tools/noi386), which
# makes every exec of an i386 program fail as a kernel without i386 support
# does: a test that starts one by itself, not through the emulator, fails
# here as it would on such a machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/timed.sh
timed setup bash scripts/setup.sh
timed build bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR"
beneath=()
if [ "${QN_FORCE_EMULATOR:-0}" = 1 ]; then beneath=(./host/no-i386-exec); fi
timed tests "${beneath[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 300
