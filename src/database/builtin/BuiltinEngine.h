// The state of the built-in engine for one open database: its file, the
// descriptions of its tables (read from the system tables), and the error
// of its last operation.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

class qndbFile;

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
};

struct qndbEngine {
  qndbFile* file = nullptr;
  qndbTableInfo* tables = nullptr;
  int32_t errorCode = 0;
  string errorMessage;
};

// A row names its columns in one byte.
enum : int32_t { kQndbMostColumns = 255 };

// The error codes the engine reports to the Database object.
enum : int32_t {
  kQndbTableExists = 2000,
  kQndbTableInternal = 2001,
  kQndbUnsupportedType = 2002,
  kQndbNoSuchTable = 2003,
  kQndbBlobWriteFailed = 2004,
  kQndbPrimaryKeyViolation = 2005,
  kQndbDataTooLong = 2006,
};

inline void QndbClearError(qndbEngine* engine) {
  if (!engine) return;
  engine->errorCode = 0;
  engine->errorMessage = string();
}
inline void QndbSetError(qndbEngine* engine, int32_t code, const string& message) {
  if (!engine) return;
  engine->errorCode = code;
  engine->errorMessage = message;
}
