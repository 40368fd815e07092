/*
 * Groups the engine's changes into statements over one file savepoint, counting depth so that
 * nested begin and end pairs share it.
 */
#include "database/builtin/Statements.h"

#include "database/builtin/Schema.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Savepoint.h"

void QndbBeginStatement(qndbEngine* engine) {
  if (!engine || engine->statementDepth++ > 0) return;
  engine->statementFailed = false;
  engine->statementChangedSchema = false;
  BeginSavepoint(engine->file);
}

bool QndbEndStatement(qndbEngine* engine, bool failed) {
  if (!engine || engine->statementDepth <= 0) return true;
  // A failure is remembered until the depth is back at 0: an inner end that failed still returns
  // true, and the outermost end then undoes everything, even if it passes false itself.
  engine->statementFailed |= failed;
  if (--engine->statementDepth > 0) return true;
  if (!engine->statementFailed) {
    ReleaseSavepoint(engine->file);
    return true;
  }
  bool undone = false;
  bool ok = RollbackToSavepoint(engine->file, &undone);
  if (!ok)
    QndbStoreFailed(engine, kStoreRolledBack,
                    "A failed statement could not be undone; the transaction must be rolled back");
  // Tables made or changed by the statement are gone from the file: the
  // descriptions follow it.
  if (undone && !QndbSchemaFollowsFile(engine, SchemaUndo::kStatement)) ok = false;
  return ok;
}
