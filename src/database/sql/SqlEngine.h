// The engine of a database as the SQL front end reaches it, one route for
// every statement: the columns of its tables (SELECT's names, the columns
// an UPDATE sets), the rows of a table under a condition (SqlTableSource.h:
// a SELECT reads them; UPDATE and DELETE change and delete them there),
// the writes that are no rows of a cursor (INSERT's rows, CREATE TABLE,
// ALTER TABLE ... ADD), transactions, the engine's error, and the bracket
// of a statement. The built-in engine is reached through its own functions
// (database/builtin, SqlBuiltinEngine.cpp), any other through the callback
// table of the Database, as plug-ins fill it (SqlCallbackEngine.cpp), so
// that a statement means the same whichever engine runs it.
#pragma once
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "database/engine/BoundCondition.h"
#include "database/engine/EngineRecords.h"
#include "database/sql/SqlTokenizer.h"

class SqlTableSource;
struct qndbEngine;

class SqlEngine {
 public:
  virtual ~SqlEngine() {}

  // The table's column names in the engine's order (as "*" shows them);
  // false with 202 "Invalid table" for a table the engine does not have,
  // or with the engine's error when it could not tell.
  virtual bool TableColumns(const std::string& table, std::vector<std::string>* names,
                            SqlError* error) = 0;
  // The rows of the table that the condition (the caller's still) may
  // keep, standing before the first; null when the table does not open
  // (the engine's error, when it has one, says why).
  virtual SqlTableSource* OpenTable(const std::string& table,
                                    const SqlBoundCondition* condition) = 0;
  // The highest function code (BoundCondition.h) the engine's filter
  // applies: a comparison with a later one is left out of the conditions
  // it receives, and the front end judges it on each row.
  virtual int32_t LastFunction() const = 0;
  // Whether the rows the engine's filter keeps are exactly those the front
  // end's evaluation keeps (both judge by SqlSatisfies): a condition the
  // engine received whole need not be judged again.
  virtual bool FilterIsTheFrontEnds() const { return false; }

  enum Write { kAddRecord, kCreateTable, kAddColumn };
  // Whether the engine takes the write: without it, the statement that
  // needs it ends without effect and without error.
  virtual bool Offers(Write write) const = 0;
  virtual void AddRecord(const std::string& table, ColumnNode* columns) = 0;
  virtual void CreateTable(const std::string& table, ColumnDefinition* columns,
                           const uint8_t* keyPositions, int32_t keyCount) = 0;
  virtual void AddColumn(const std::string& table, ColumnDefinition* column) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;

  // The engine's error of its last operation (0: none).
  virtual int32_t ErrorCode() = 0;
  virtual std::string ErrorMessage() = 0;

  // A statement that may change several rows begins and ends: an engine
  // that can undo what one statement changed (the built-in one) keeps all
  // of it, or, when the statement failed, none of it, while what the
  // transaction changed before stays. Brackets nest (CREATE TABLE's holds
  // the one the engine makes for it, as for a call from outside any
  // statement): the outermost ends the statement, undoing all of it when
  // it or any inner one failed. EndStatement answers false when the undo
  // itself failed (the engine's error then says so); engines without the
  // means change row by row.
  virtual void BeginStatement() {}
  virtual bool EndStatement(bool /*failed*/) { return true; }
};

// The engine of the database: the built-in one when builtin (the engine
// serving db) is given, else db's callback table. It holds the database
// locked while it lives.
std::shared_ptr<SqlEngine> SqlEngineOf(DEZEvaDatabaseStruct* db, qndbEngine* builtin);
std::shared_ptr<SqlEngine> SqlBuiltinEngine(DEZEvaDatabaseStruct* db, qndbEngine* builtin);
std::shared_ptr<SqlEngine> SqlCallbackEngine(DEZEvaDatabaseStruct* db);

// The bracket of a statement that changes rows (SqlEngine::BeginStatement):
// at its end the statement failed when the front end's error or the
// engine's is set.
class SqlStatementScope {
 public:
  SqlStatementScope(SqlEngine& engine, const SqlError& error) : engine_(engine), error_(error) {
    engine_.BeginStatement();
  }
  ~SqlStatementScope() { engine_.EndStatement(error_.code != 0 || engine_.ErrorCode() != 0); }
  SqlStatementScope(const SqlStatementScope&) = delete;
  SqlStatementScope& operator=(const SqlStatementScope&) = delete;

 private:
  SqlEngine& engine_;
  const SqlError& error_;
};
