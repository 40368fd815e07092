#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# ccache in depend mode: a miss costs one compile, not a preprocessor run
# and then the compile (on a fresh machine every object is a miss).
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
# The test binaries include a precompiled GoogleTest header; ccache caches
# such compiles only when told to trust its macros and time stamps.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
