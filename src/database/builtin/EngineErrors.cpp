// The errors of the built-in engine: refusals of its own, and failures of
// its file, which the store reports and which no later step may hide.
#include "database/builtin/BuiltinEngine.h"
#include "database/builtin/Schema.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Tree.h"

const char kQndbRowsUnreadable[] = "The database file is damaged: a table's rows cannot be read";

void QndbBeginCall(qndbEngine* engine) {
  if (!engine) return;
  engine->failed = false;
  engine->errorCode = 0;
  if (!engine->errorMessage.IsEmpty()) engine->errorMessage = string();
  ClearStoreError(engine->file);
  // Between calls no tree is in the middle of an operation: the cache may
  // be brought back under its bound (a large transaction writes blocks out).
  // A transaction that must roll back writes nothing out: its changes are
  // refused with the reason until then.
  if (engine->file && !engine->file->mustRollBack && !TrimBlockCache(engine->file))
    QndbStoreFailed(engine, kStoreWriteFailed, "Unable to write the database file");
  QndbSchemaFollowsFile(engine, SchemaUndo::kNone);
}

void QndbClearError(qndbEngine* engine) {
  if (!engine || engine->failed) return;
  engine->errorCode = 0;
  // Asked before every restart of a join's inner table: mostly nothing to let go.
  if (!engine->errorMessage.IsEmpty()) engine->errorMessage = string();
  ClearStoreError(engine->file);
}

void QndbSetError(qndbEngine* engine, int32_t code, const string& message) {
  if (!engine || engine->failed) return;
  engine->errorCode = code;
  engine->errorMessage = message;
}

bool QndbStoreFailed(qndbEngine* engine, int32_t fallbackCode, const char* fallback) {
  if (!engine || engine->failed) return false;
  const qndbStoreError& error = StoreError(engine->file);
  if (error.code == kStoreDuplicateKey || error.code == kStoreTooLong) {
    QndbSetError(engine, error.code, string(error.message.c_str()));
    return false;
  }
  // A refusal this step made already says why it stopped.
  if (!error.code && engine->errorCode) return false;
  engine->errorCode = error.code ? error.code : fallbackCode;
  engine->errorMessage = string(error.code ? error.message.c_str() : fallback);
  engine->failed = true;
  return false;
}

bool QndbRefusesChanges(qndbEngine* engine) {
  if (!engine || !engine->file || !engine->file->readOnly) return false;
  if (!engine->failed) {
    engine->errorCode = kStoreReadOnly;
    engine->errorMessage = string("The database file is read-only");
    engine->failed = true;
  }
  return true;
}

void QndbWatchFile(qndbEngine* engine) {
  if (engine && !engine->failed) ClearStoreError(engine->file);
}

bool QndbStepFailed(qndbEngine* engine, qndbTree* tree, const char* what) {
  if (!engine) return false;
  if (!(tree && tree->Failed()) && StoreError(engine->file).code == 0) return false;
  QndbStoreFailed(engine, kStoreDamaged, what);
  return true;
}
