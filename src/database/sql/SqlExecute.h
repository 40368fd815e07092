// The statements SQLExecute carries out for engines that take no statement
// text: COMMIT, ROLLBACK, CREATE TABLE, ALTER TABLE ... ADD, UPDATE, DELETE
// and INSERT. Each is read to its end before anything is carried out; each
// returns false with the error set, having changed nothing of what the
// statement names; DROP and every statement not listed fail with an error
// rather than doing nothing silently.
#pragma once
#include <memory>
#include <string>

#include "database/engine/EngineRecords.h"
#include "database/sql/SqlCondition.h"
#include "database/sql/SqlEngine.h"

// The most columns an INSERT names (no table has more).
const int32_t kSqlMostColumns = 255;

// The whole statement (trailing ";" allowed), carried out through the
// engine of a connected database.
bool SqlExecuteParsed(const std::shared_ptr<SqlEngine>& engine, const std::string& statement,
                      SqlError* error);

// The rest after the first token.
bool SqlUpdate(const std::shared_ptr<SqlEngine>& engine, SqlRest& rest, SqlError* error);
bool SqlDelete(const std::shared_ptr<SqlEngine>& engine, SqlRest& rest, SqlError* error);
bool SqlInsert(const std::shared_ptr<SqlEngine>& engine, SqlRest& rest, SqlError* error);
