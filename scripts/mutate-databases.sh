#!/usr/bin/env bash
# Runs the database mutation test for more files than CTest does: damaged
# copies of the sample database (default 10000 of them) from a new seed (or
# the one given), on every processor. Each is read through the engine and
# compared with the rows written, then walked, changed and opened again in
# a child of its own; a signal, a hang, a refusal without an error, or a
# row never written, an emptied BLOB or a row of nulls answered without an
# error for block-level damage ends the run with status 1; the counts of
# each kind of damage are printed. A failure prints its seed and index
# and keeps its file; it runs alone again with
#   database_mutants --seed S --only I
#
#   scripts/mutate-databases.sh [COUNT [SEED]]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
COUNT=${1:-10000}
SEED=${2:-$(date +%s)}
bash scripts/build.sh >/dev/null
TOOL=("$BUILD_DIR/tests/mutation/database_mutants")
# Without arguments the tool shows its usage (status 2); a kernel that cannot
# run i386 programs refuses it, and the emulator runs it instead.
status=0
"${TOOL[@]}" >/dev/null 2>&1 || status=$?
if [ "$status" != 2 ]; then TOOL=(qemu-i386 "${TOOL[@]}"); fi
echo "mutate-databases: seed $SEED, $COUNT files"
exec "${TOOL[@]}" --seed "$SEED" --count "$COUNT" --jobs "$(nproc)" --time-limit 60
