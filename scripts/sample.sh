#!/usr/bin/env bash
# Sets the machine up, builds, and runs the sample applications
# (tests/apps/hello.c, then the window of tests/apps/window_sample.c, each
# linked into an image appended to apprunner). Without a display the window
# opens on a virtual one and is saved as build/screenshots/sample_window.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cmake --build "${BUILD_DIR:-build}" --target run_hello
cmake --build "${BUILD_DIR:-build}" --target sample_window
