// SQL text through Database.SQLSelect on a small database of the built-in
// engine, and through the condition parser and the copy of a condition an
// engine receives for one table: every statement gives a RecordSet, or nil
// with an error code of the front end (200 to 206) and a message; text
// after an accepted statement is refused; a result's rows read forward are
// what MoveLast, MovePrevious and MoveFirst land on; a condition's copy
// for an engine that applies every function holds every comparison with a
// literal.
#include <functional>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "builtins/BuiltinsLayer.h"
#include "../unit/database/StoreSamples.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/QUILDatabase.h"
#include "database/sql/SqlJoin.h"
#include "database/sql/SqlSelect.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

dbtest::TempFolder* gFolder = nullptr;
RuntimeObject* gDb = nullptr;
std::vector<string> gKeep;

DatabaseObject* Db() { return &((QUILDatabaseObject*)gDb)->database; }
stringStorage* Keep(const char* text) {
  gKeep.push_back(string(text));
  return gKeep.back().Storage();
}

void Table(const char* name, std::vector<std::pair<const char*, int32_t>> columns,
           std::vector<std::vector<const char*>> rows) {
  std::vector<ColumnDefinition> defs(columns.size());
  for (size_t i = 0; i < columns.size(); i++)
    defs[i] = {i + 1 < columns.size() ? &defs[i + 1] : nullptr, Keep(columns[i].first),
               columns[i].second, 1};
  Db()->engine->CreateTable(Db()->engineHandle, Keep(name), &defs[0], nullptr, 0);
  for (const auto& row : rows) {
    std::vector<ColumnNode> nodes(columns.size());
    for (size_t i = 0; i < columns.size(); i++)
      nodes[i] = {i + 1 < columns.size() ? &nodes[i + 1] : nullptr, Keep(columns[i].first),
                  row[i] ? Keep(row[i]) : nullptr, 0};
    Db()->engine->AddRecord(Db()->engineHandle, Keep(name), &nodes[0]);
  }
}

void SetUp() {
  RegisterBuiltinsLayer();
  gFolder = new dbtest::TempFolder("/dev/shm");
  std::string path = gFolder->File("sql.db");
  gDb = RuntimeNewObject(DefinitionRuntimeClass(QUILDatabaseOldFormatClassDefinition()));
  RuntimeObject* item = FolderItemFromPath(path.c_str());
  QUILDatabaseFolderItemSetter(gDb, 0, item);
  RuntimeUnlockObject(item);
  if (!QUILDatabaseCreateDatabaseFile(gDb)) fuzz::Fail(__FILE__, __LINE__, "no database");
  Table("t1", {{"a", 3}, {"b", 5}, {"c", 7}, {"d", 8}},
        {{"1", "x", "1.5", "2001-02-03"}, {"2", nullptr, "-2", nullptr}, {"3", "yz", nullptr, "1999-1-1"}});
  Table("t2", {{"a", 3}, {"e", 5}}, {{"1", "p"}, {"3", "q"}});
}

const char* const kWords[] = {
    "select", "from", "where", "order", "by", "group", "and", "or", "like", "not", "is",
    "null", "asc", "desc", "count", "min", "max", "sum", "avg", "upper", "lower", "t1", "t2",
    "a", "b", "c", "d", "e", "x", "*", ",", ".", "(", ")", "=", "<", ">", "<=", ">=", "<>",
    "'x'", "'%z'", "\"yz\"", "1", "2", "-2", "1.5", "'2001-02-03'", "[a]", ";", "limit",
    "having", "?", ":p", "-", "+", "1.2.3", "'caf\xC3\xA9'", "'_\xE2\x82\xAC%'"};
const size_t kWordCount = sizeof kWords / sizeof kWords[0];

std::string Row(RuntimeObject* rs) {
  DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)rs;
  std::string line;
  for (int32_t i = 0; i < cursorFieldCount(rs, 0); i++) {
    void* data;
    uint8_t type;
    int32_t length;
    c->table->ColumnValue(c->engineCursor, i, &data, &type, &length);
    line += std::to_string(type) + ":" + std::string((const char*)data, data ? length : 0) + "|";
    if (c->table->ReleaseValue) c->table->ReleaseValue(c->engineCursor);
  }
  return line;
}

void CheckSelect(const std::string& sql) {
  // Statements of many tables would only multiply rows.
  SqlSelect parsed;
  SqlError ignored;
  SqlParseSelect(sql, &parsed, &ignored);
  if (parsed.tables.size() > 3) return;
  RuntimeObject* rs = databaseSQLSelect(gDb, string(sql.data(), (int32_t)sql.size()).Storage());
  int32_t code = databaseErrorCodeGetter(gDb, 0);
  fuzz::Feature(1, (uint32_t)code);
  if (!rs) {
    FUZZ_CHECK(code >= 200 && code <= 206, "nil without a front-end error: " + std::to_string(code));
    string message = string::Adopt(databaseErrorStringGetter(gDb, 0));
    FUZZ_CHECK(!message.IsEmpty(), "an error without a message");
    return;
  }
  FUZZ_CHECK(code == 0, "a result with error " + std::to_string(code));
  // A statement is read to its end: a token after one that was taken is
  // refused, never ignored.
  std::string longer = sql + " ?";
  RuntimeObject* more =
      databaseSQLSelect(gDb, string(longer.data(), (int32_t)longer.size()).Storage());
  int32_t moreCode = databaseErrorCodeGetter(gDb, 0);
  FUZZ_CHECK(!more && (moreCode == 200 || moreCode == 201),
             "text after an accepted statement was ignored (" + std::to_string(moreCode) + ")");
  RuntimeUnlockObject(more);
  FUZZ_CHECK(cursorFieldCount(rs, 0) >= 0 && cursorFieldCount(rs, 0) <= kSqlMaxColumns,
             "column count out of bounds");
  std::vector<std::string> rows;
  for (; !cursorEOFGetter(rs, 0) && rows.size() < 200; cursorMoveNext(rs)) rows.push_back(Row(rs));
  fuzz::Feature(2, (uint32_t)rows.size());
  if (rows.size() >= 2 && rows.size() < 200) {
    CursorMoveLast(rs);
    FUZZ_CHECK(Row(rs) == rows.back(), "MoveLast is not on the last row");
    CursorMovePrev(rs);
    FUZZ_CHECK(Row(rs) == rows[rows.size() - 2], "MovePrevious is not on the row before");
    CursorMoveFirst(rs);
    FUZZ_CHECK(Row(rs) == rows[0], "MoveFirst is not on the first row");
  }
  RuntimeUnlockObject(rs);
}

bool NoValue(void*, int32_t, int32_t, SqlValue*) { return false; }

int CountComparisons(const SqlCondition* node) {
  int n = 0;
  for (; node && node->IsConnective(); node = node->right) n += CountComparisons(node->left);
  return n + (node ? 1 : 0);
}

int CountBound(const SqlBoundCondition* node) {
  int n = 0;
  for (; node && (node->op == kSqlAnd || node->op == kSqlOr); node = node->right)
    n += CountBound(node->left);
  return n + (node ? 1 : 0);
}

// A condition as it would be over one table t holding every column it
// names: the copy for an engine that applies every function keeps every
// comparison with a literal; one for an engine that knows fewer functions
// keeps no more. A qualifier names the table it qualifies ("x.b" or
// "upper(x).b" is a column of x, not of t, and a copy for t rightly leaves
// it out): every qualifier is taken as the name the condition gives t, as
// an alias would, so that qualified comparisons are checked as strictly.
void CheckCondition(const std::string& text) {
  SqlRest rest(text);
  SqlSelect select;
  SqlError error;
  if (!SqlParseCondition(rest, &select.condition, &error)) {
    FUZZ_CHECK(error.code == 200 || error.code == 201, "condition error " + std::to_string(error.code));
    return;
  }
  select.tables = {{"t", "t"}};
  int literals = 0;
  std::function<void(SqlCondition*)> place = [&](SqlCondition* n) {
    for (; n; n = n->right) {
      if (n->IsConnective()) {
        place(n->left);
        continue;
      }
      if (!n->columnTable.empty()) n->columnTable = "t";
      if (!n->valueTable.empty()) n->valueTable = "t";
      n->columnTableResolved = "t";
      n->valueTableResolved = "t";
      n->columnIndex = n->valueIndex = 0;
      literals += !n->valueIsColumn;
      break;
    }
  };
  place(select.condition);
  SqlBoundCondition* all = SqlBindCondition(select, 0, INT32_MAX, NoValue, nullptr);
  SqlBoundCondition* some = SqlBindCondition(select, 0, kSqlLastEngineFunction, NoValue, nullptr);
  if (literals == CountComparisons(select.condition))
    FUZZ_CHECK(CountBound(all) == literals, "a copy lost a comparison");
  FUZZ_CHECK(CountBound(some) <= CountBound(all), "a copy for fewer functions holds more");
  fuzz::Feature(3, (uint32_t)CountBound(all));
  SqlBoundConditionFree(all);
  SqlBoundConditionFree(some);
}

void Run(fuzz::Reader& in) {
  std::string text = in.Text(400);
  if (in.Bool()) CheckCondition(text);
  else CheckSelect(text);
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  std::string text;
  uint32_t n = 1 + random.Below(24);
  if (random.OneIn(2)) text = "select ";
  for (uint32_t i = 0; i < n; i++) text += std::string(kWords[random.Below(kWordCount)]) + " ";
  w.Text(text);
  w.Bool(random.OneIn(3));
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_sql";
  h.setUp = SetUp;
  h.generate = Generate;
  h.run = Run;
  const char* seeds[] = {
      "select * from t1, t2 where t1.a = t2.a or b like 'x%' order by 2 desc",
      "select b, count(*), avg(c), min(a) from t1 group by b",
      "select t1.a, e from t1 x, t2 where x.a <= t2.a and upper(b) is not null",
      "select count(*) from t1 order by d", "a = 1 and b = c or upper(d) not like '%'",
      "a = 1 or upper(d) .ot like '%'\x01 and b =0"};
  for (const char* s : seeds) {
    fuzz::Writer w;
    w.Text(s);
    w.Bool(s[0] == 'a');
    h.seeds.push_back(w.Bytes());
  }
  for (const char* word : kWords) h.dictionary.push_back(std::string(word) + " ");
  return fuzz::Main(argc, argv, h);
}
