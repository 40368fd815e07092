// A statement of the application changes everything it names or nothing:
// what the engine changes between QndbBeginStatement and QndbEndStatement
// is undone when the statement failed (a savepoint of the file's
// transaction, store/Savepoint.h), while what the transaction changed
// before it stays. Statements nest (a CREATE TABLE is one of its own,
// called from an SQL statement or not): the outermost ends it, undoing
// the whole when it or any inner one failed.
#pragma once

#include "database/builtin/BuiltinEngine.h"

void QndbBeginStatement(qndbEngine* engine);
// False when the undo failed: the engine's error then says so, and the
// transaction must be rolled back.
bool QndbEndStatement(qndbEngine* engine, bool failed);

// A statement of the engine's own, failed when the engine's error is set
// at its end.
class QndbStatement {
 public:
  explicit QndbStatement(qndbEngine* engine) : engine_(engine) { QndbBeginStatement(engine_); }
  ~QndbStatement() { QndbEndStatement(engine_, engine_->errorCode != 0); }
  QndbStatement(const QndbStatement&) = delete;
  QndbStatement& operator=(const QndbStatement&) = delete;

 private:
  qndbEngine* engine_;
};
