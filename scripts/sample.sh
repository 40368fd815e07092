#!/usr/bin/env bash
# Sets the machine up, builds what the samples need (apprunner, imagelink
# and the three sample applications; not the tests or benchmarks, which
# scripts/test.sh builds) and runs the sample applications
# (tests/apps/hello/hello.c, the window of tests/apps/window_sample/, then
# the form of tests/apps/form_sample/, each linked into an image appended to
# apprunner). Without a display the windows open on a virtual one and are
# saved as build/screenshots/sample_window.png and sample_form.png.
#
#   scripts/sample.sh [JOBS]      (JOBS as for scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@" apprunner imagelink app_hello app_window_sample app_form_sample
cmake --build "${BUILD_DIR:-build}" --target run_hello
cmake --build "${BUILD_DIR:-build}" --target sample_window
cmake --build "${BUILD_DIR:-build}" --target sample_form
