#include "database/sql/SqlFrontEnd.h"

#include <glib.h>

#include <algorithm>
#include <memory>

#include "database/sql/SqlEngine.h"
#include "database/sql/SqlGroup.h"
#include "database/sql/SqlJoin.h"
#include "database/sql/SqlSorted.h"

namespace {

// A sort key on a column the select list shows already (ORDER BY b after
// SELECT id, b) sorts on that column: its hidden column, the same value
// read and held a second time for every row, goes. The order is the same:
// rows equal on every key are equal in that column too, where the hidden
// column would have been compared last.
void DropHiddenCopies(SqlSelect* select) {
  int32_t visible = select->VisibleCount();
  std::vector<SqlSelectColumn>& columns = select->columns;
  std::vector<int32_t> copyOf(select->hiddenCount, -1);
  bool any = false;
  for (int32_t h = 0; h < select->hiddenCount; h++) {
    const SqlSelectColumn& c = columns[visible + h];
    if (c.function != kSqlNoAggregate) continue;
    for (int32_t i = 0; i < visible && copyOf[h] < 0; i++)
      if (columns[i].function == kSqlNoAggregate && columns[i].name == c.name &&
          columns[i].resolvedTable == c.resolvedTable)
        copyOf[h] = i;
    any = any || copyOf[h] >= 0;
  }
  if (!any) return;
  // The hidden columns kept, renumbered in their order.
  std::vector<int32_t> kept(select->hiddenCount, -1);
  int32_t count = 0;
  for (int32_t h = 0; h < select->hiddenCount; h++)
    if (copyOf[h] < 0) {
      if (count != h) columns[visible + count] = columns[visible + h];
      kept[h] = count++;
    }
  columns.resize((size_t)(visible + count));
  select->hiddenCount = count;
  for (SqlSortKey& key : select->keys) {
    if (key.hidden < 0) continue;
    int32_t h = key.hidden;
    key.hidden = kept[h];
    key.index = copyOf[h] >= 0 ? copyOf[h] : visible + kept[h];
  }
}

}  // namespace

void SqlSetError(DEZEvaDatabaseStruct* db, const SqlError& error) {
  db->errorCode = error.code;
  // A message may quote the statement (a name, a token that was not
  // understood): statements are read as UTF-8 when they are Unicode. A NUL
  // read from the statement is shown as "?": a message is shown as a C
  // text, which would end at it, position and all.
  std::string m = error.message;
  std::replace(m.begin(), m.end(), '\0', '?');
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
  bool grouped = select->groupBy || select->HasAggregate();
  if (!grouped) DropHiddenCopies(select.get());
  int32_t hidden = select->hiddenCount;
  int32_t visible = select->VisibleCount();
  std::vector<SqlSortKey> keys = select->keys;
  // The groups need the select list after the join has taken the
  // statement; a plain result does not.
  std::vector<SqlSelectColumn> columns;
  if (grouped) columns = select->columns;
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
