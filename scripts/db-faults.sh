#!/usr/bin/env bash
# The database's I/O-error run in full: the workload of tests/e2e/
# db_fault_worker.cpp (creates, inserts, updates, deletes, commits, a
# rollback, closes and opens through the Database class), run once for
# every N with the N-th open, read, write or sync of the database file
# failing (each kind alone and all together, once and from then on), until
# a run meets no fault. CTest's e2e.db_faults tries a few N of each; this
# tries them all. A failed check prints its kind, mode and N; it runs alone,
# every call shown, with
#   QN_DB_FAULT_TRACE=1 db_fault_worker --kinds KIND --modes MODE --only N
#
# Each runs twice: with the cache as the workload leaves it, and cold (its
# blocks given back before every statement, so that each reads the file).
#
#   scripts/db-faults.sh [KINDS [MODES]]     (open,read,write,sync,all  once,persistent)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
KINDS=${1:-open,read,write,sync,all}
MODES=${2:-once,persistent}
bash scripts/build.sh >/dev/null
TOOL=("$BUILD_DIR/tests/e2e/db_fault_worker")
# With an unknown option the tool shows its usage (status 2); a kernel that
# cannot run i386 programs refuses it, and the emulator runs it instead.
status=0
"${TOOL[@]}" --usage >/dev/null 2>&1 || status=$?
if [ "$status" != 2 ]; then TOOL=(qemu-i386 "${TOOL[@]}"); fi
failed=0
for cold in 0 1; do
  echo "db-faults: kinds $KINDS, modes $MODES, every N$([ $cold = 1 ] && echo ", cold")"
  "${TOOL[@]}" --kinds "$KINDS" --modes "$MODES" --cold $cold || failed=1
done
exit $failed
