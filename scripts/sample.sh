#!/usr/bin/env bash
# Sets the machine up, builds, and runs the sample applications
# (tests/apps/hello/hello.c, the window of tests/apps/window_sample/window_sample.c, then the
# form of tests/apps/form_sample/form_sample.c, each linked into an image appended to
# apprunner). Without a display the windows open on a virtual one and are
# saved as build/screenshots/sample_window.png and sample_form.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cmake --build "${BUILD_DIR:-build}" --target run_hello
cmake --build "${BUILD_DIR:-build}" --target sample_window
cmake --build "${BUILD_DIR:-build}" --target sample_form
