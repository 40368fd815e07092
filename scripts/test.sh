#!/usr/bin/env bash
# Sets the machine up, builds everything and runs every test. The tests run
# inside one virtual X server, so those that need a display get one; the
# tests of headless behaviour clear DISPLAY themselves.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/timed.sh
timed setup bash scripts/setup.sh
timed build bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR"
timed tests xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 300
