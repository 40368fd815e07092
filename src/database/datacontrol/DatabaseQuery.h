// The dialect's DatabaseQuery: a non-visual object that runs one SELECT
// statement on a Database and offers the rows as list data (listDataProvider
// and listDataNotifier), so that a list box or popup menu bound to it by a
// listBinder shows them. Every "%1" of the statement stands for the text
// last given through setString (a stringBinder's destination), which runs
// the query; a push button runs it through an actionBinder (PerformAction).
// QueryComplete follows every run.
//
// The parameter enters the statement as an SQL string literal, its quotes
// doubled (DatabaseQueryStatement), never as SQL text of its own.
#pragma once
#include <stdint.h>

#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/binding/ReceiverList.h"
#include "support/records/RecordLayout.h"
#include "support/strings/String.h"

struct DatabaseQueryObject {
  RuntimeObject header;
  RuntimeObject* database;   // Database, locked
  stringStorage* sqlQuery;   // SQLQuery, locked
  uint16_t queried;          // 1 once a run has been made or tried
  uint16_t notifyHold;       // while above 0 a run tells no receivers
  RuntimeObject* result;     // ScrollableCursor of the last run, locked
  ReceiverNode* receivers;   // list-data notification receivers
  stringStorage* parameter;  // replaces "%1", locked
};
QN_ASSERT_OFFSET(DatabaseQueryObject, database, 24);
QN_ASSERT_OFFSET(DatabaseQueryObject, sqlQuery, 28);
QN_ASSERT_OFFSET(DatabaseQueryObject, queried, 32);
QN_ASSERT_OFFSET(DatabaseQueryObject, notifyHold, 34);
QN_ASSERT_OFFSET(DatabaseQueryObject, result, 36);
QN_ASSERT_OFFSET(DatabaseQueryObject, receivers, 40);
QN_ASSERT_OFFSET(DatabaseQueryObject, parameter, 44);
QN_ASSERT_SIZE(DatabaseQueryObject, 48);

ObjectDefinition* DatabaseQueryClassDefinition();
extern const ClassSpec kDatabaseQueryClass;

inline Event<void(RuntimeObject*)> DatabaseQueryQueryCompleteEvent{
    DatabaseQueryClassDefinition, "QueryComplete", "", 0};

// The statement with every "%1" replaced by the parameter as SQL text: a
// "%1" inside a quoted literal takes the parameter with its quotes
// doubled, one outside takes it as a whole quoted literal.
string DatabaseQueryStatement(const string& sql, const string& parameter);

extern "C" {
void databaseQueryDestructor(RuntimeObject* query);
int32_t databaseQueryGetCount(RuntimeObject* query);
RuntimeObject* databaseQueryGetRow(RuntimeObject* query, int32_t v);
void databaseQueryRunQuery(RuntimeObject* query);
void databaseQueryAddLDNR(RuntimeObject* query, RuntimeObject* receiver);
void databaseQueryRemoveLDNR(RuntimeObject* query, RuntimeObject* receiver);
void databaseQuerySetParameter(RuntimeObject* query, stringStorage* text);
// A database connection dialog: there is none on this platform. Create
// and Show answer 0 (no dialog, nothing entered).
int32_t DEZEVAConnectionDialogCreate();
void DEZEVAConnectionDialogAddField(int32_t dialog);
int32_t DEZEVAConnectionDialogShow(int32_t dialog);
void DEZEVAConnectionDialogDelete(int32_t dialog);
}
