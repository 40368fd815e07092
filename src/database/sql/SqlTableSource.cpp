/*
 * The built-in engine, when given, decides the reader alone: db is then not looked at.
 */
#include "database/sql/SqlTableSource.h"

SqlTableSource* SqlOpenTableSource(DEZEvaDatabaseStruct* db, qndbEngine* builtin,
                                   const std::string& table, const SqlBoundCondition* condition) {
  return builtin ? SqlOpenBuiltinTable(builtin, table, condition)
                 : SqlOpenEngineTable(db, table, condition);
}
