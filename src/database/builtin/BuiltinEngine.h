// The state of the built-in engine for one open database: its file, the
// descriptions of its tables (read from the system tables), and the error
// of its last operation.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

class qndbFile;
class qndbTree;

struct qndbColumnInfo {
  qndbColumnInfo* next = nullptr;
  int32_t index = 0;
  string name;
  bool allowNull = true;
  uint32_t type = 0;
};

struct qndbTableInfo {
  qndbTableInfo* next = nullptr;
  int32_t useCount = 1;
  string name;
  int32_t id = 0;
  qndbColumnInfo* columns = nullptr;
  // keyColumn[p - 1] is the column index at primary-key position p.
  uint8_t keyColumn[255] = {};
  uint32_t keyCount = 0;
  // The type of each column by its index, 0 for an index no column has:
  // columns are added, never dropped, so a row's entry for any other index
  // is damage.
  uint8_t columnType[256] = {};
};

struct qndbEngine {
  qndbFile* file = nullptr;
  qndbTableInfo* tables = nullptr;
  // Descriptions of tables a rollback took away, kept for the cursors that
  // may hold them until the engine closes.
  qndbTableInfo* forgotten = nullptr;
  int32_t errorCode = 0;
  string errorMessage;
  // The error is a failure of the file (a read or write the system refused,
  // damage, a read-only file): it stays through the rest of the call that
  // met it, whatever later steps clear, until the next call begins.
  bool failed = false;
  // The descriptions as a kept copy of the system tables (Schema.h,
  // QndbSchemaFollowsFile): they must be read again (a reload failed), and
  // whether the open transaction changed them.
  bool schemaStale = false;
  bool transactionChangedSchema = false;
  // The statement under way (Statements.h): how deep they nest, whether
  // one failed, whether one changed the descriptions.
  int32_t statementDepth = 0;
  bool statementFailed = false;
  bool statementChangedSchema = false;
};

// A row names its columns in one byte.
enum : int32_t { kQndbMostColumns = 255 };

// The error codes the engine reports to the Database object (the store's,
// from 2009, come through as they are: database/store/StoreError.h).
enum : int32_t {
  // A column name the table (or the list that makes it) has already,
  // compared without regard to case: the SQL front end's code for a name
  // given twice, so that the refusal reads alike whoever makes it.
  kQndbDuplicateColumn = 201,
  kQndbTableExists = 2000,
  kQndbTableInternal = 2001,
  kQndbUnsupportedType = 2002,
  kQndbNoSuchTable = 2003,
  kQndbBlobWriteFailed = 2004,
  kQndbPrimaryKeyViolation = 2005,
  kQndbDataTooLong = 2006,
};

// A call of the application begins: every error goes, a failure too, and
// descriptions that a rollback left unread are read again (a failure when
// they cannot be).
void QndbBeginCall(qndbEngine* engine);
// A step begins: the refusal of an earlier step goes, a failure stays.
void QndbClearError(qndbEngine* engine);
// A refusal (not over a failure).
void QndbSetError(qndbEngine* engine, int32_t code, const string& message);
// After a store operation answered false: the file's error becomes the
// engine's (a failure, unless it is the store's refusal of a duplicate key
// or a long record); when the file has none, a refusal the step set stays,
// else fallbackCode with its message is the failure. Answers false, for
// the caller to return.
bool QndbStoreFailed(qndbEngine* engine, int32_t fallbackCode, const char* fallback);
// True, with the error set, when the engine's file may not be changed.
bool QndbRefusesChanges(qndbEngine* engine);
// A step of a cursor begins: the file's error is one left from an earlier
// step (reported then, or a refusal), and goes, unless a failure stands.
void QndbWatchFile(qndbEngine* engine);
// Whether the step met a failure of the file (the tree failed, or a read
// such as a BLOB's did): the engine then has it, what as the fallback.
bool QndbStepFailed(qndbEngine* engine, qndbTree* tree, const char* what);
extern const char kQndbRowsUnreadable[];
