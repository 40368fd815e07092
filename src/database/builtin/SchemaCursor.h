// The schema cursors of the built-in engine: the list of tables (one
// column, "TableName") and the list of one table's columns ("ColumnName",
// "FieldType", "IsPrimary", "NotNull", "Length"), read from the system
// tables in their key order (by name).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/builtin/BuiltinEngine.h"

class qndbTree;

struct qndbSchemaColumn {
  const char* name;
  uint32_t column;  // in the system table
  int32_t kind;     // what the value is made of (SchemaCursor.cpp)
};

// The first word of a schema cursor, which no table cursor begins with:
// the two kinds share one callback table.
enum : uint32_t { kQndbSchemaCursorMark = 0x53434845u };

struct qndbSchemaCursor {
  uint32_t mark = kQndbSchemaCursorMark;
  qndbEngine* engine = nullptr;
  qndbTree* tree = nullptr;  // null once the rows are exhausted
  std::vector<qndbSchemaColumn> columns;
  // The key prefix of the rows read (empty: every row), and the scratch
  // for the current row's key.
  std::string prefix;
  std::string key;
  bool pinned = false;
  uint8_t flag = 0;      // a boolean value handed out
  int16_t small = 0;     // a smallint value handed out
  int32_t integer = 0;   // an integer value handed out
};

qndbSchemaCursor* QndbTableSchema(qndbEngine* engine);
// Null when the engine has no table of the name.
qndbSchemaCursor* QndbFieldSchema(qndbEngine* engine, const string& table);
bool QndbSchemaMoveNext(qndbSchemaCursor* cursor);
int32_t QndbSchemaColumnCount(qndbSchemaCursor* cursor);
const char* QndbSchemaColumnName(qndbSchemaCursor* cursor, int32_t i);
// Valid until ReleaseValue or the next move.
void QndbSchemaColumnValue(qndbSchemaCursor* cursor, int32_t i, const void** value, uint8_t* type,
                           int32_t* length);
void QndbSchemaReleaseValue(qndbSchemaCursor* cursor);
void QndbSchemaClose(qndbSchemaCursor* cursor);
