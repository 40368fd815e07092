#include "database/sql/SqlFrontEnd.h"

#include <glib.h>

#include <memory>

#include "database/sql/SqlEngine.h"
#include "database/sql/SqlGroup.h"
#include "database/sql/SqlJoin.h"
#include "database/sql/SqlSorted.h"

void SqlSetError(DEZEvaDatabaseStruct* db, const SqlError& error) {
  db->errorCode = error.code;
  // A message may quote the statement (a name, a token that was not
  // understood): statements are read as UTF-8 when they are Unicode.
  const std::string& m = error.message;
  bool ascii = true;
  for (char c : m) ascii = ascii && (unsigned char)c < 0x80;
  uint32_t encoding = ascii ? kEncodingASCII
                      : g_utf8_validate(m.data(), (gssize)m.size(), nullptr) ? kEncodingUTF8
                                                                             : kEncodingUnknown;
  string message(m.data(), (int32_t)m.size(), encoding);
  StoreStringField(&db->errorMessage, message.Storage());
}

bool SqlSelectStatement(DEZEvaDatabaseStruct* db, qndbEngine* builtin, const string& statement,
                        void** handle, CursorCallbackTable** table) {
  *handle = nullptr;
  *table = nullptr;
  // Statements are read byte by byte: a UTF-16 text is read as its UTF-8.
  string bytes = IsUTF16FamilyEncoding(statement.Encoding()) ? statement.GetUTF8String() : statement;
  std::string text(bytes.IsEmpty() ? "" : bytes.CString(), (size_t)bytes.Length());
  while (!text.empty() && text.back() == ';') text.pop_back();
  std::unique_ptr<SqlSelect> select(new SqlSelect);
  SqlError error;
  if (!SqlParseSelect(text, select.get(), &error)) {
    SqlSetError(db, error);
    return false;
  }
  std::shared_ptr<SqlEngine> engine = SqlEngineOf(db, builtin);
  if (!SqlResolveColumns(*engine, select.get(), &error)) {
    SqlSetError(db, error);
    return false;
  }
  int32_t hidden = select->hiddenCount;
  int32_t visible = select->VisibleCount();
  bool grouped = select->groupBy || select->HasAggregate();
  std::vector<SqlSortKey> keys = select->keys;
  std::vector<SqlSelectColumn> columns = select->columns;
  SqlRowSource* rows = SqlOpenJoin(std::move(engine), std::move(select));
  if (grouped) {
    rows = SqlOpenGroupedBy(rows, columns, visible, keys, &error);
    hidden = 0;
  } else if (!keys.empty()) {
    rows = SqlOpenSorted(rows, keys, &error);
  }
  if (!rows) {
    SqlSetError(db, error);
    return false;
  }
  *handle = SqlNewResultCursor(rows, hidden);
  *table = SqlResultCursorTable();
  return true;
}
