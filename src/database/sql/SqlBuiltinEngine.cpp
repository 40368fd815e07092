// The built-in engine as the front end reaches it: through its own
// functions (database/builtin), the same that serve its callback table.
#include <deque>

#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/Statements.h"
#include "database/sql/SqlEngine.h"
#include "database/sql/SqlTableSource.h"
#include "objects/core/RuntimeObject.h"

namespace {

string Name(const std::string& s) { return string(s.data(), (int32_t)s.size(), kEncodingUTF8); }

class BuiltinEngine : public SqlEngine {
 public:
  BuiltinEngine(DEZEvaDatabaseStruct* db, qndbEngine* engine) : db_(db), engine_(engine) {
    RuntimeLockObject(&db_->header);
  }
  ~BuiltinEngine() override { RuntimeUnlockObject(&db_->header); }

  bool TableColumns(const std::string& table, std::vector<std::string>* names,
                    SqlError* error) override {
    names->clear();
    int32_t id = DatabaseFindIndexByName(engine_, Name(table));
    qndbTableInfo* info = id >= 0 ? FindTableInfoById(engine_, id) : nullptr;
    if (!info) {
      // Tables that could not be read are no unknown table.
      if (engine_->failed) return error->Set(ErrorCode(), ErrorMessage());
      return error->Set(202, "Invalid table " + table);
    }
    // Each statement asks: the list is grown once, not column by column.
    size_t count = 0;
    for (const qndbColumnInfo* c = info->columns; c; c = c->next) count++;
    names->reserve(count);
    for (const qndbColumnInfo* c = info->columns; c; c = c->next)
      names->emplace_back(c->name.IsEmpty() ? "" : c->name.CString(), (size_t)c->name.Length());
    ReleaseTableInfo(info);
    return true;
  }
  SqlTableSource* OpenTable(const std::string& table,
                            const SqlBoundCondition* condition) override {
    return SqlOpenBuiltinTable(engine_, table, condition);
  }
  // Its filter judges every comparison as the front end does
  // (SqlSatisfies), every function of the front end's included.
  int32_t LastFunction() const override { return INT32_MAX; }
  bool FilterIsTheFrontEnds() const override { return true; }

  bool Offers(Write) const override { return true; }
  void AddRecord(const std::string& table, ColumnNode* columns) override {
    // A column whose value is NULL is left out of the row.
    std::deque<qndbColumnValue> values;
    for (ColumnNode* c = columns; c; c = c->next)
      if (c->value) values.push_back({nullptr, string(c->name), string(c->value)});
    for (size_t i = 0; i + 1 < values.size(); i++) values[i].next = &values[i + 1];
    QndbAddRecord(engine_, Name(table), values.empty() ? nullptr : &values.front());
  }
  void CreateTable(const std::string& table, ColumnDefinition* columns,
                   const uint8_t* keyPositions, int32_t keyCount) override {
    QndbCreateTable(engine_, Name(table), columns, keyPositions, keyCount);
  }
  void AddColumn(const std::string& table, ColumnDefinition* column) override {
    QndbAddColumn(engine_, Name(table), column);
  }
  void Commit() override { QndbCommit(engine_); }
  void Rollback() override { QndbRollback(engine_); }

  void BeginStatement() override { QndbBeginStatement(engine_); }
  bool EndStatement(bool failed) override { return QndbEndStatement(engine_, failed); }

  int32_t ErrorCode() override { return QndbGetErrorCode(engine_); }
  std::string ErrorMessage() override {
    string m = QndbGetErrorMessage(engine_);
    return std::string(m.IsEmpty() ? "" : m.CString(), (size_t)m.Length());
  }

 private:
  DEZEvaDatabaseStruct* db_;
  qndbEngine* engine_;
};

}  // namespace

std::shared_ptr<SqlEngine> SqlBuiltinEngine(DEZEvaDatabaseStruct* db, qndbEngine* builtin) {
  return std::make_shared<BuiltinEngine>(db, builtin);
}
