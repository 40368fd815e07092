// The row a table cursor kept (KeptRow.h): the words it watches, taken from
// the file, and its values read through the cursor.
#include "database/builtin/KeptRow.h"

#include "database/builtin/TableCursor.h"
#include "database/store/DatabaseFile.h"

// The engine's type codes are the file's.
static_assert(kDbTypeSmallInt == QN_DB_TYPE_SMALLINT && kDbTypeInteger == QN_DB_TYPE_INTEGER &&
                  kDbTypeFloat == QN_DB_TYPE_FLOAT && kDbTypeDouble == QN_DB_TYPE_DOUBLE &&
                  kDbTypeBlob == QN_DB_TYPE_BINARY && kDbTypeLongVarChar == QN_DB_TYPE_BLOB &&
                  kDbTypeLongVarBinary == QN_DB_TYPE_LONG_BINARY,
              "type codes");

void QndbKeptRowOpened(qndbTableCursor* cursor) {
  qndbKeptRow& row = cursor->kept;
  const qndbFile* file = cursor->engine->file;
  row.cursor = cursor;
  row.columns = cursor->columns.data();
  row.columnCount = (uint32_t)cursor->columns.size();
  row.transaction = &file->currentTransaction;
  row.recordIds = &file->nextRecordId;
  row.errorCode = &file->error.code;
  row.errorMessage = &file->error.message;
  row.mustRollBack = &file->mustRollBack;
  row.reasonCode = &file->rollBackReason.code;
  QndbKeptRowDropped(&row);
}

bool QndbKeptRowRead(qndbKeptRow* row, int32_t i, const void** value, uint8_t* type,
                     int32_t* length) {
  return QndbCursorColumnValue(row->cursor, i, value, type, length);
}

void QndbKeptRowRelease(qndbKeptRow* row) { QndbCursorReleaseValue(row->cursor); }
