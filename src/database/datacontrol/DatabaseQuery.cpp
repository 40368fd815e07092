// The DatabaseQuery's entry points, and the statement its parameter fills.
#include "database/datacontrol/DatabaseQuery.h"

#include <string>

#include "database/classes/Database.h"
#include "database/classes/ScrollableCursor.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"

namespace {

DatabaseQueryObject* Fields(RuntimeObject* query) {
  return reinterpret_cast<DatabaseQueryObject*>(query);
}

void ReleaseResult(DatabaseQueryObject* q) {
  RuntimeObject* old = q->result;
  q->result = nullptr;
  if (old) RuntimeUnlockObject(old);
}

// The rows of the statement (parameter in place), copied into a new
// ScrollableCursor; null when the SELECT fails (the Database keeps the
// error).
RuntimeObject* Select(DatabaseQueryObject* q) {
  string text = DatabaseQueryStatement(string(q->sqlQuery), string(q->parameter));
  ObjectRef records = ObjectRef::Adopt(databaseSQLSelect(q->database, text.Storage()));
  if (!records.Get()) return nullptr;
  RuntimeObject* rows = RuntimeNewObject(DefinitionRuntimeClass(ScrollableCursorClassDefinition()));
  if (rows) scrollableCursorConstructor(rows, records.Get());
  return rows;
}

void Run(RuntimeObject* query) {
  DatabaseQueryObject* q = Fields(query);
  q->queried = 1;
  ReleaseResult(q);
  if (q->database && q->sqlQuery) q->result = Select(q);
}

}  // namespace

// Bytes, not characters, are scanned: a quote and "%1" are ASCII in every
// encoding the statement may have, and the parameter is spliced whole.
string DatabaseQueryStatement(const string& sql, const string& parameter) {
  std::string in(sql.IsEmpty() ? "" : sql.CString(), sql.IsEmpty() ? 0 : sql.Length());
  std::string value(parameter.IsEmpty() ? "" : parameter.CString(),
                    parameter.IsEmpty() ? 0 : parameter.Length());
  std::string doubled;
  for (char c : value) {
    doubled += c;
    if (c == '\'') doubled += '\'';
  }
  std::string out;
  bool inLiteral = false;
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%' && i + 1 < in.size() && in[i + 1] == '1') {
      out += inLiteral ? doubled : "'" + doubled + "'";
      ++i;
      continue;
    }
    // A doubled quote inside a literal is a quote of its text.
    if (c == '\'') inLiteral = !inLiteral;
    out += c;
  }
  return string(out.data(), (int32_t)out.size(), sql.IsEmpty() ? parameter.Encoding() : sql.Encoding());
}

extern "C" {

void databaseQueryDestructor(RuntimeObject* query) {
  DatabaseQueryObject* q = Fields(query);
  if (q->database) RuntimeUnlockObject(q->database);
  q->database = nullptr;
  ReleaseResult(q);
  for (stringStorage** s : {&q->sqlQuery, &q->parameter}) {
    string::Adopt(*s);
    *s = nullptr;
  }
  ReceiverListClear(&q->receivers);
}

// The first count runs the query without telling the receivers: they are
// the ones asking.
int32_t databaseQueryGetCount(RuntimeObject* query) {
  if (!query) return 0;
  DatabaseQueryObject* q = Fields(query);
  if (!q->queried) {
    ObjectRef hold(query);
    q->notifyHold++;
    Run(query);
    q->notifyHold--;
  }
  return q->result ? scrollableCursorGetCount(q->result) : 0;
}

RuntimeObject* databaseQueryGetRow(RuntimeObject* query, int32_t v) {
  DatabaseQueryObject* q = query ? Fields(query) : nullptr;
  return q && q->result ? scrollableCursorGetRow(q->result, v) : nullptr;
}

void databaseQueryRunQuery(RuntimeObject* query) {
  if (!query) return;
  ObjectRef hold(query);
  Run(query);
  DatabaseQueryObject* q = Fields(query);
  if (q->notifyHold == 0) ReceiverListListDataReload(&q->receivers);
  DatabaseQueryQueryCompleteEvent.Raise(query);
}

void databaseQueryAddLDNR(RuntimeObject* query, RuntimeObject* receiver) {
  if (query) ReceiverListAdd(&Fields(query)->receivers, receiver);
}

void databaseQueryRemoveLDNR(RuntimeObject* query, RuntimeObject* receiver) {
  if (query) ReceiverListRemove(&Fields(query)->receivers, receiver);
}

void databaseQuerySetParameter(RuntimeObject* query, stringStorage* text) {
  if (!query) return;
  StoreStringField(&Fields(query)->parameter, text);
  databaseQueryRunQuery(query);
}

int32_t DEZEVAConnectionDialogCreate() { return 0; }
void DEZEVAConnectionDialogAddField(int32_t) {}
int32_t DEZEVAConnectionDialogShow(int32_t) { return 0; }
void DEZEVAConnectionDialogDelete(int32_t) {}

}  // extern "C"
