// An engine the front end reaches through the callback table of its
// Database only (a plug-in engine that takes no statement text).
#include "database/sql/SqlEngine.h"
#include "database/sql/SqlTableSource.h"
#include "database/sql/SqlValue.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

namespace {

std::string Text(const string& s) {
  return std::string(s.IsEmpty() ? "" : s.CString(), (size_t)s.Length());
}

// Passes the front end's calls to the functions in db_->engine, along with the engine's handle.
// The table and its entries may be null, so they are tested before a call: an absent write, Commit
// or Rollback does nothing, and an absent error function reads as no error. The Database object
// stays locked from construction to destruction, which keeps db_ valid in between.
class CallbackEngine : public SqlEngine {
 public:
  explicit CallbackEngine(DEZEvaDatabaseStruct* db) : db_(db) { RuntimeLockObject(&db_->header); }
  ~CallbackEngine() override { RuntimeUnlockObject(&db_->header); }

  bool TableColumns(const std::string& table, std::vector<std::string>* names,
                    SqlError* error) override;
  SqlTableSource* OpenTable(const std::string& table,
                            const SqlBoundCondition* condition) override {
    return SqlOpenEngineTable(db_, table, condition);
  }
  // Engines know upper and lower only.
  int32_t LastFunction() const override { return kSqlLastEngineFunction; }

  // The writes below return nothing and skip an absent entry silently, so this is how a caller
  // learns beforehand that the engine lacks one.
  bool Offers(Write write) const override {
    DatabaseCallbackTable* t = db_->engine;
    switch (write) {
      case kAddRecord: return t && t->AddRecord;
      case kCreateTable: return t && t->CreateTable;
      case kAddColumn: return t && t->AddColumn;
    }
    return false;
  }
  void AddRecord(const std::string& table, ColumnNode* columns) override {
    string name(table.data(), (int32_t)table.size(), kEncodingUTF8);
    if (Offers(kAddRecord)) db_->engine->AddRecord(db_->engineHandle, name.Storage(), columns);
  }
  void CreateTable(const std::string& table, ColumnDefinition* columns,
                   const uint8_t* keyPositions, int32_t keyCount) override {
    string name(table.data(), (int32_t)table.size(), kEncodingUTF8);
    if (Offers(kCreateTable))
      db_->engine->CreateTable(db_->engineHandle, name.Storage(), columns, keyPositions,
                               keyCount);
  }
  void AddColumn(const std::string& table, ColumnDefinition* column) override {
    string name(table.data(), (int32_t)table.size(), kEncodingUTF8);
    if (Offers(kAddColumn))
      db_->engine->AddColumn(db_->engineHandle, name.Storage(), column, column->allowsNull);
  }
  void Commit() override {
    if (db_->engine && db_->engine->Commit) db_->engine->Commit(db_->engineHandle);
  }
  void Rollback() override {
    if (db_->engine && db_->engine->Rollback) db_->engine->Rollback(db_->engineHandle);
  }

  // 0 stands for no error, also for an engine that cannot report any; TableColumns depends on that
  // to tell a failed read from an unknown table.
  int32_t ErrorCode() override {
    return db_->engine && db_->engine->GetErrorCode ? db_->engine->GetErrorCode(db_->engineHandle)
                                                    : 0;
  }
  std::string ErrorMessage() override {
    if (!db_->engine || !db_->engine->GetErrorMessage) return std::string();
    // Adopt takes over the string the engine returned, and Text copies its bytes out before that
    // temporary goes away.
    return Text(string::Adopt(db_->engine->GetErrorMessage(db_->engineHandle)));
  }

 private:
  DEZEvaDatabaseStruct* db_;
};

// The names are the first field of the rows of the engine's FieldSchema.
bool CallbackEngine::TableColumns(const std::string& table, std::vector<std::string>* names,
                                  SqlError* error) {
  names->clear();
  names->reserve(16);
  RuntimeObject* schema = nullptr;
  if (db_->engine && db_->engine->FieldSchema) {
    string name(table.data(), (int32_t)table.size());
    schema = db_->engine->FieldSchema(db_->engineHandle, name.Storage());
  }
  bool ok = true;
  DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)schema;
  // The loop reads before it moves, so the cursor must already stand on a row. A schema that is
  // null or at its end skips the loop and leaves names empty, which is judged further down.
  if (c && c->engineCursor && c->table && !c->eof) {
    do {
      SqlValue v = SqlReadValue(c->table, c->engineCursor, 0);
      if (v.IsNull()) {
        ok = error->Set(203, "Internal validation error");
        // Leaves the loop instead of returning, so that the schema is still unlocked below. Names
        // read before the NULL stay in the list.
        break;
      }
      names->push_back(SqlValueText(v));
    } while (c->table->MoveNext && c->table->MoveNext(c->engineCursor));
  }
  RuntimeUnlockObject(schema);
  // Columns the engine could not read are no unknown table: the engine's
  // error is the statement's.
  int32_t code = ok && names->empty() ? ErrorCode() : 0;
  if (code != 0) return error->Set(code, ErrorMessage());
  if (ok && names->empty()) return error->Set(202, "Invalid table " + table);
  return ok;
}

}  // namespace

std::shared_ptr<SqlEngine> SqlCallbackEngine(DEZEvaDatabaseStruct* db) {
  return std::make_shared<CallbackEngine>(db);
}

// A non-null builtin selects the engine's direct functions; with null the callback table of db is
// the way in. Either object keeps db locked for as long as it lives.
std::shared_ptr<SqlEngine> SqlEngineOf(DEZEvaDatabaseStruct* db, qndbEngine* builtin) {
  return builtin ? SqlBuiltinEngine(db, builtin) : SqlCallbackEngine(db);
}
