#!/usr/bin/env bash
# Sets the machine up, builds, and runs the sample application
# (tests/apps/hello.c, linked into an image appended to apprunner).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cmake --build "${BUILD_DIR:-build}" --target run_hello
