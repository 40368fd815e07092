#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache).
#
#   scripts/build.sh [JOBS] [TARGET...]
#
# JOBS (the argument, else the JOBS variable, else the number of
# processors) is how many compiles run at once: fewer on a machine that
# others share. TARGETs build only those CMake targets (and what they
# need); without any, everything (the runtime, tools, tests, benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  JOBS=$1
  shift
fi
if [ "$JOBS" -lt 1 ]; then
  echo "build: the job count must be at least 1" >&2
  exit 2
fi
# ccache in depend mode: a miss costs one compile, not a preprocessor run
# and then the compile (on a fresh machine every object is a miss).
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
# The test binaries include a precompiled GoogleTest header; ccache caches
# such compiles only when told to trust its macros and time stamps.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
# QN_FORCE_EMULATOR=1: every i386 program through qemu-i386 (README.md). A
# build folder configured the other way is configured again.
force=$([ "${QN_FORCE_EMULATOR:-0}" = 1 ] && echo ON || echo OFF)
if [ ! -f "$BUILD_DIR/build.ninja" ] ||
   ! grep -qx "QN_FORCE_EMULATOR:BOOL=$force" "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DQN_FORCE_EMULATOR=$force"
fi
targets=()
if [ "$#" -gt 0 ]; then targets=(--target "$@"); fi
cmake --build "$BUILD_DIR" --parallel "$JOBS" "${targets[@]}"
