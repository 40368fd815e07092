#!/usr/bin/env bash
# Runs the image mutation test's mutator for longer than CTest does: mutants
# of the sample images (tests/mutation/apps.txt) for the given number of
# seconds (default 600) from a new seed (or the one given), on every
# processor. Each fault or hang left to the application is listed with the
# rule that left it there (its instruction in the image's own code, or a
# link that differs from the undamaged image's); any other ends the run
# with status 1. A failure prints its seed and index and keeps its files; it
# runs alone again with
#   image_mutants --apps build/tests/apps --seed S --only I APP...
#
#   scripts/mutate-images.sh [SECONDS [SEED]]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
SECONDS_TO_RUN=${1:-600}
SEED=${2:-$(date +%s)}
bash scripts/build.sh >/dev/null
TOOL=("$BUILD_DIR/tests/mutation/image_mutants")
# Without arguments the tool shows its usage (status 2); a kernel that cannot
# run i386 programs refuses it, and the emulator runs it instead.
status=0
"${TOOL[@]}" >/dev/null 2>&1 || status=$?
if [ "$status" != 2 ]; then TOOL=(qemu-i386 "${TOOL[@]}"); fi
mapfile -t APPS < <(grep -E '^[a-z_0-9]+$' tests/mutation/apps.txt)
echo "mutate-images: seed $SEED for $SECONDS_TO_RUN seconds"
exec "${TOOL[@]}" --apps "$BUILD_DIR/tests/apps" --seed "$SEED" --seconds "$SECONDS_TO_RUN" \
  --jobs "$(nproc)" --time-limit 20 "${APPS[@]}"
