// Databases over the fake engine, driven through the entry points compiled
// code and plug-ins call: transactions and their text fallbacks, the
// statements the class layer writes itself, closing (its own cursors, the
// engine once), the shutdown list at quit, engines found by name, errors
// and the plug-in services.
#include <gtest/gtest.h>

#include <deque>

#include "FakeEngine.h"
#include "builtins/BuiltinsLayer.h"
#include "database/DatabaseLayer.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/DatabaseRecord.h"
#include "database/classes/DatabaseShutdownList.h"
#include "database/engine/EngineRegistry.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/classes/DefinitionConverter.h"
#include "runtime/plugins/PluginServices.h"
#include "runtime/resources/ResourceManager.h"
#include "support/records/ByteOrder.h"

namespace {

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    FakeLog().clear();
    engine = FullDatabaseTable();
    cursorTable = FullCursorTable();
    shop.label = "shop";
  }
  void TearDown() override {
    for (RuntimeObject* o : held) RuntimeUnlockObject(o);
    SetBuiltinEngineOpener(nullptr);
  }
  RuntimeObject* Hold(RuntimeObject* o) {
    held.push_back(o);
    return o;
  }
  RuntimeObject* Open(FakeDatabase* d) { return Hold(NewDatabase(d, &engine)); }
  RuntimeObject* Select(RuntimeObject* db, FakeCursor* c) {
    FakeDatabase* d = static_cast<FakeDatabase*>(DbRecord(db)->engineHandle);
    d->selects.push_back(c);
    return Hold(databaseSQLSelect(db, string("select * from t").Storage()));
  }
  static RuntimeObject* NewPlainDatabase() {
    return RuntimeNewObject(DefinitionRuntimeClass(DatabaseClassDefinition()));
  }

  // Fakes that live as long as the objects over them.
  FakeCursor* NewCursor(const char* label) {
    cursors.emplace_back();
    cursors.back().label = label;
    return &cursors.back();
  }
  FakeDatabase* NewEngine(const char* label) {
    engines.emplace_back();
    engines.back().label = label;
    return &engines.back();
  }

  DatabaseCallbackTable engine;
  CursorCallbackTable cursorTable;
  FakeDatabase shop;
  std::deque<FakeCursor> cursors;
  std::deque<FakeDatabase> engines;
  std::vector<RuntimeObject*> held;
};

TEST_F(DatabaseTest, TransactionsFallBackToStatementText) {
  RuntimeObject* db = Open(&shop);
  databaseCommit(db);
  databaseRollback(db);
  engine.Commit = engine.Rollback = nullptr;
  databaseCommit(db);
  databaseRollback(db);
  engine.DirectExecute = nullptr;
  databaseCommit(db);
  databaseRollback(db);
  EXPECT_EQ("shop: Commit; shop: Rollback; shop: DirectExecute commit; "
            "shop: DirectExecute rollback",
            FakeLogText());

  RuntimeObject* plain = Hold(NewPlainDatabase());
  databaseCommit(plain);
  EXPECT_FALSE(DatabaseConnect(plain));
  EXPECT_EQ(nullptr, databaseSQLSelect(plain, string("select 1").Storage()));
  EXPECT_EQ(nullptr, getDatabaseProperty(plain, string("x").Storage()));
}

// An engine that offers nothing but Close, and one without any table: every
// operation answers its empty result.
TEST_F(DatabaseTest, EnginesOfferingNothingAnswerEmptyResults) {
  DatabaseCallbackTable closeOnly = {};
  closeOnly.Close = FullDatabaseTable().Close;
  RuntimeObject* bare = Hold(NewDatabase(&shop, &closeOnly));
  RuntimeObject* tableless = Hold(DEZEvaDatabaseFromDBDatabase(&shop, nullptr));
  RuntimeObject* record = Hold(DatabaseRecordNew());
  setDatabaseRecordIntegerColumn(record, string("id").Storage(), 1);
  string text("t");
  for (RuntimeObject* db : {bare, tableless}) {
    databaseSQLExecute(db, text.Storage());
    EXPECT_EQ(nullptr, databaseSQLSelect(db, text.Storage()));
    databaseInsertRecord(db, text.Storage(), record);
    EXPECT_EQ(nullptr, databaseTableSchema(db));
    EXPECT_EQ(nullptr, databaseFieldSchema(db, text.Storage()));
    EXPECT_EQ(nullptr, databaseIndexSchema(db, text.Storage()));
    EXPECT_EQ(nullptr, getDatabaseProperty(db, text.Storage()));
    databaseCommit(db);
    databaseRollback(db);
    EXPECT_FALSE(databaseErrorGetter(db, 0));
    EXPECT_EQ("", Take(databaseErrorStringGetter(db, 0)));
    databaseClose(db);
  }
  EXPECT_EQ("shop: Close", FakeLogText());
}

TEST_F(DatabaseTest, InsertRecordWritesAStatementWhenTheEngineTakesNoRecords) {
  RuntimeObject* db = Open(&shop);
  RuntimeObject* record = Hold(DatabaseRecordNew());
  setDatabaseRecordIntegerColumn(record, string("id").Storage(), 5);
  setDatabaseRecordDoubleColumn(record, string("price").Storage(), -2.5);
  setDatabaseRecordColumn(record, string("name").Storage(), string("O'Hara").Storage());
  SetDatabaseRecordBooleanColumn(record, string("paid").Storage(), true);
  string people("people");
  databaseInsertRecord(db, people.Storage(), record);
  engine.AddRecord = nullptr;
  databaseInsertRecord(db, people.Storage(), record);
  RuntimeObject* empty = Hold(DatabaseRecordNew());
  databaseInsertRecord(db, string("t").Storage(), empty);
  EXPECT_EQ("shop: AddRecord people paid=true/12 name=O'Hara/5 price=-2.5/7 id=5/3; "
            "shop: DirectExecute insert into people(paid,name,price,id) values "
            "('true','O''Hara',-2.5,5); "
            "shop: DirectExecute insert into t() values ()",
            FakeLogText());
}

TEST_F(DatabaseTest, CloseClosesOnlyItsOwnCursorsThenTheEngineOnce) {
  RuntimeObject* db = Open(&shop);
  RuntimeObject* db2 = Open(NewEngine("other"));
  RuntimeObject* a = Select(db, NewCursor("mine"));
  RuntimeObject* b = Select(db2, NewCursor("theirs"));
  RuntimeObject* c = Hold(NewRecordSet(NewCursor("loose"), &cursorTable));
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(db, &CursorRecord(a)->database->header);
  EXPECT_EQ("select * from t", Str(string(CursorRecord(a)->statement)));
  FakeLog().clear();

  databaseClose(db);
  EXPECT_EQ("mine: Close; shop: Close", FakeLogText());
  EXPECT_TRUE(cursorEOFGetter(a, 0));
  EXPECT_NE(nullptr, CursorRecord(b)->engineCursor);
  EXPECT_NE(nullptr, CursorRecord(c)->engineCursor);
  EXPECT_TRUE(dbShutdownContextListsCursor(b));
  EXPECT_TRUE(dbShutdownContextListsCursor(c));
  EXPECT_FALSE(dbShutdownContextListsDatabase(db));
  EXPECT_EQ(0, DbRecord(db)->connected);

  // Closed: a second Close and the object's end call nothing; nor do the
  // calls that pass the engine's handle, which say the database is not
  // connected.
  FakeLog().clear();
  databaseClose(db);
  databaseCommit(db);
  EXPECT_EQ(kDatabaseNotConnected, databaseErrorCodeGetter(db, 0));
  EXPECT_EQ("The database is not connected", Take(databaseErrorStringGetter(db, 0)));
  EXPECT_EQ(nullptr, databaseSQLSelect(db, string("select 1").Storage()));
  RuntimeUnlockObject(db);
  held.erase(held.begin());
  EXPECT_EQ("", FakeLogText());
}

TEST_F(DatabaseTest, QuitClosesEveryCursorBeforeAnyDatabase) {
  RuntimeObject* db = Open(&shop);
  RuntimeObject* db2 = Open(NewEngine("other"));
  Select(db, NewCursor("first"));
  Select(db2, NewCursor("second"));
  FakeLog().clear();
  delete dbShutdownContextGet();  // what the runtime does at quit
  EXPECT_EQ("second: Close; first: Close; other: Close; shop: Close", FakeLogText());
  // Released later, they close nothing again.
  FakeLog().clear();
  for (RuntimeObject* o : held) RuntimeUnlockObject(o);
  held.clear();
  EXPECT_EQ("", FakeLogText());
}

RuntimeObject* gOpened = nullptr;
std::string gOpenedWith;

RuntimeObject* OpenFake(const char* data, int32_t length) {
  gOpenedWith.assign(data, (size_t)length);
  static FakeDatabase fake{"fake", {}};
  static DatabaseCallbackTable table = FullDatabaseTable();
  return gOpened = DEZEvaDatabaseFromDBDatabase(&fake, &table);
}

RuntimeObject* OpenNotADatabase(const char*, int32_t) {
  return RuntimeNewObject(DefinitionRuntimeClass(RecordSetClassDefinition()));
}

RuntimeObject* OpenBuiltin(const uint8_t* data, int32_t length) {
  return OpenFake(reinterpret_cast<const char*>(data), length);
}

TEST_F(DatabaseTest, EnginesAreFoundByName) {
  RegisterDataSource("FakeEngine", OpenFake);
  RegisterDataSource("Stranger", OpenNotADatabase);
  const uint8_t data[] = {'a', 'b', 0, 'c'};
  RuntimeObject* db = Hold(DatabaseFindEngine(string("fakeengine"), data, 4));
  ASSERT_NE(nullptr, db);
  EXPECT_EQ(std::string("ab\0c", 4), gOpenedWith);
  EXPECT_EQ(1, DbRecord(db)->connected);
  EXPECT_EQ(nullptr, DatabaseFindEngine(string("NoSuchEngine"), data, 4));
  // Something other than a Database opens nothing (and is released).
  EXPECT_EQ(nullptr, DatabaseFindEngine(string("Stranger"), data, 4));
  // The built-in engine's name in any case; none until it registers.
  EXPECT_EQ(nullptr, DatabaseFindEngine(string("dezeva"), data, 4));
  SetBuiltinEngineOpener(OpenBuiltin);
  gOpenedWith.clear();
  EXPECT_NE(nullptr, Hold(DatabaseFindEngine(string("DEZeva"), data, 2)));
  EXPECT_EQ("ab", gOpenedWith);
}

// A database that holds an engine name and connection data connects on first
// use; the engine moves over from the object its open function made.
TEST_F(DatabaseTest, ConnectsOnFirstUse) {
  RegisterDataSource("FakeEngine", OpenFake);
  RuntimeObject* db = Hold(NewPlainDatabase());
  DEZEvaDatabaseStruct* r = DbRecord(db);
  EXPECT_EQ(nullptr, databaseTableSchema(db));  // nothing to connect with
  static uint8_t data[] = {'x', 'y'};
  r->engineName = string("FakeEngine").ExtractStringStorage();
  r->connectionData = data;
  r->connectionLength = 2;
  FakeLog().clear();
  EXPECT_EQ("property v", Take(getDatabaseProperty(db, string("v").Storage())));
  EXPECT_NE(nullptr, r->engineHandle);
  EXPECT_EQ(1, r->connected);
  EXPECT_TRUE(dbShutdownContextListsDatabase(db));
  // The made object was released without closing the engine.
  EXPECT_EQ("", FakeLogText());
  databaseClose(db);
  EXPECT_EQ("fake: Close", FakeLogText());
  // Closed, it connects again from its data.
  EXPECT_TRUE(DatabaseEnsureConnected(db));
}

TEST_F(DatabaseTest, ErrorsComeFromTheClassLayerFirstThenTheEngine) {
  RuntimeObject* db = Open(&shop);
  EXPECT_TRUE(databaseErrorGetter(db, 0));
  EXPECT_EQ(77, databaseErrorCodeGetter(db, 0));
  EXPECT_EQ("engine trouble", Take(databaseErrorStringGetter(db, 0)));
  QUILDatabaseSetError(db, 201, "Invalid column name");
  EXPECT_EQ(201, databaseErrorCodeGetter(db, 0));
  EXPECT_EQ("Invalid column name", Take(databaseErrorStringGetter(db, 0)));
  databaseSQLExecute(db, string("anything").Storage());  // clears the stored error
  EXPECT_EQ(77, databaseErrorCodeGetter(db, 0));
  engine.GetErrorCode = nullptr;
  engine.GetErrorMessage = nullptr;
  EXPECT_FALSE(databaseErrorGetter(db, 0));
  EXPECT_EQ("", Take(databaseErrorStringGetter(db, 0)));
}

// The class layer's own calls after a call of the application (a
// DataControl running its query again after a refused delete) keep the
// error that call left, wherever it was: in the class layer, or in an
// engine that forgets it on its next call.
int32_t gEngineCode = 0;

class DatabaseErrorTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    gEngineCode = 0;
    engine.GetErrorCode = [](void*) { return gEngineCode; };
    engine.GetErrorMessage = [](void*) {
      return gEngineCode ? string("row locked").ExtractStringStorage() : nullptr;
    };
    db = Open(&shop);
  }
  // A call of the class layer's own that begins afresh.
  void Select() { RuntimeUnlockObject(databaseSQLSelect(db, string("select").Storage())); }
  RuntimeObject* db = nullptr;
};

TEST_F(DatabaseErrorTest, AKeeperGivesBackTheErrorItFound) {
  // The class layer's error, which a SELECT clears.
  QUILDatabaseSetError(db, 209, "The rows of this RecordSet cannot be deleted");
  {
    DatabaseErrorKeeper keep(db);
    Select();
    EXPECT_EQ(0, databaseErrorCodeGetter(db, 0));
  }
  EXPECT_EQ(209, databaseErrorCodeGetter(db, 0));
  EXPECT_EQ("The rows of this RecordSet cannot be deleted", Take(databaseErrorStringGetter(db, 0)));

  // The engine's, forgotten by the engine meanwhile: the class layer holds
  // it until the next statement.
  DatabaseForgetError(db);
  EXPECT_EQ(0, databaseErrorCodeGetter(db, 0));
  gEngineCode = 5;
  {
    DatabaseErrorKeeper keep(db);
    gEngineCode = 0;
    Select();
  }
  EXPECT_EQ(5, databaseErrorCodeGetter(db, 0));
  EXPECT_EQ("row locked", Take(databaseErrorStringGetter(db, 0)));
  databaseSQLExecute(db, string("anything").Storage());
  EXPECT_EQ(0, databaseErrorCodeGetter(db, 0));

  // The engine's, which it still holds: nothing is copied, and when the
  // engine forgets it later it is gone.
  gEngineCode = 5;
  { DatabaseErrorKeeper keep(db); }
  EXPECT_EQ(0, DbRecord(db)->errorCode);
  gEngineCode = 0;
  EXPECT_FALSE(databaseErrorGetter(db, 0));

  // None before: the error of the calls made meanwhile stays; one before
  // wins over a later one.
  {
    DatabaseErrorKeeper keep(db);
    QUILDatabaseSetError(db, 208, "Mismatched INSERT columns");
  }
  EXPECT_EQ(208, databaseErrorCodeGetter(db, 0));
  {
    DatabaseErrorKeeper keep(db);
    QUILDatabaseSetError(db, 200, "Expecting 'FROM'");
  }
  EXPECT_EQ("Mismatched INSERT columns", Take(databaseErrorStringGetter(db, 0)));

  // Nil, or an object that is no Database, changes nothing.
  { DatabaseErrorKeeper nothing(nullptr); }
  DatabaseForgetError(nullptr);
  DatabaseCall none(nullptr);
  EXPECT_FALSE(none.Failed());
}

TEST_F(DatabaseErrorTest, ACallKeepsItsFirstErrorThroughTheStepsAfterIt) {
  // It begins with no error of the class layer's.
  QUILDatabaseSetError(db, 200, "Expecting 'FROM'");
  DatabaseCall call(db);
  EXPECT_EQ(0, databaseErrorCodeGetter(db, 0));
  call.Step();
  EXPECT_FALSE(call.Failed());

  // A step the engine refused; the steps after it forget it, or fail too.
  gEngineCode = 5;
  EXPECT_TRUE(call.Failed());
  gEngineCode = 0;
  Select();
  call.Step();
  EXPECT_EQ(5, databaseErrorCodeGetter(db, 0));
  EXPECT_EQ("row locked", Take(databaseErrorStringGetter(db, 0)));
  QUILDatabaseSetError(db, 208, "Mismatched INSERT columns");
  call.Step();
  EXPECT_EQ(5, databaseErrorCodeGetter(db, 0));
  EXPECT_TRUE(call.Failed());
}

// An engine of a plug-in keeps its error until its own next call: one left
// from before the call is not the call's, and a step that succeeded is
// not reported as failed when the engine forgets it.
TEST_F(DatabaseErrorTest, AnEngineErrorFromBeforeTheCallIsNotItsFailure) {
  gEngineCode = 5;
  DatabaseCall call(db);
  call.Step();
  EXPECT_FALSE(call.Failed());
  gEngineCode = 0;
  Select();
  call.Step();
  EXPECT_FALSE(databaseErrorGetter(db, 0));
  // Once the engine has forgotten it, the same error is a new one.
  gEngineCode = 5;
  EXPECT_TRUE(call.Failed());
  gEngineCode = 0;
  call.Step();
  EXPECT_EQ(5, databaseErrorCodeGetter(db, 0));
}

// A cursor without UpdateRow writes its edits through its database: one
// UPDATE per table and condition, columns the engine cannot locate left out.
TEST_F(DatabaseTest, CursorUpdateThroughTheDatabase) {
  cursorTable.UpdateRow = nullptr;
  FakeCursor& rows = *NewCursor("rows");
  rows.names = {"a", "b", "c", "d"};
  rows.rows = {{Text("1"), Text("2"), Text("3"), Text("4")}};
  rows.updateTexts = {"t!a", "t!b", "", "u!d"};
  rows.updateConditions = {"id=1", "id=1", "", "k='x'"};
  RuntimeObject* db = Open(&shop);
  RuntimeObject* rs = Hold(NewRecordSet(&rows, &cursorTable));
  CursorSetOrigin(rs, db, string("select * from t"));
  cursorEdit(rs);
  const char* names[] = {"a", "b", "c", "d"};
  const char* values[] = {"x'y", nullptr, "z", "w"};
  for (int i = 0; i < 4; ++i) {
    RuntimeObject* f = cursorGetFieldByName(rs, string(names[i]).Storage());
    databaseCursorFieldSetString(f, values[i] ? string(values[i]).Storage() : nullptr);
    RuntimeUnlockObject(f);
  }
  engine.UpdateFields = nullptr;
  FakeLog().clear();
  cursorUpdate(rs);
  EXPECT_EQ("shop: DirectExecute UPDATE [u] SET [d] = 'w' WHERE k='x'; "
            "shop: DirectExecute UPDATE [t] SET [a] = 'x''y', [b] = NULL WHERE id=1",
            FakeLogText());

  engine.UpdateFields = FullDatabaseTable().UpdateFields;
  cursorEdit(rs);
  RuntimeObject* f = cursorGetFieldByName(rs, string("a").Storage());
  databaseCursorFieldSetString(f, string("q").Storage());
  RuntimeUnlockObject(f);
  FakeLog().clear();
  cursorUpdate(rs);
  // The earlier edits stay until the cursor moves.
  EXPECT_EQ("shop: UpdateFields t!a|id=1|q t!b|id=1|NULL u!d|k='x'|w", FakeLogText());
}

TEST_F(DatabaseTest, PluginServices) {
  RuntimeObject* db = Hold(NewPlainDatabase());
  stringSetter(db, offsetof(DEZEvaDatabaseStruct, password), string("secret").Storage());
  int32_t before = DbRecord(db)->password->mRefCount;
  stringStorage* p1 = QUILGetDBPassword(db);
  stringStorage* p2 = QUILGetDBPassword(db);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(before + 2, p1->mRefCount);
  RuntimeUnlockString(p1);
  RuntimeUnlockString(p2);
  EXPECT_EQ(nullptr, QUILGetDBHost(db));

  QUILSetDBIsConnected(db, 2);
  EXPECT_EQ(1, DbRecord(db)->connected);
  QUILSetDBIsConnected(db, 0);
  EXPECT_EQ(0, DbRecord(db)->connected);

  EXPECT_EQ(1, QUILConstructDBDatabase(db, &shop, &engine));
  EXPECT_EQ(1, QUILConstructDBDatabase(db, &shop, &engine));  // listed once
  EXPECT_EQ(&shop, QUILGetDBFromDEZEvaDatabase(db));
  EXPECT_EQ(1, DbRecord(db)->connected);
  EXPECT_TRUE(dbShutdownContextListsDatabase(db));
  databaseClose(db);
  EXPECT_FALSE(dbShutdownContextListsDatabase(db));
  EXPECT_EQ("shop: Close", FakeLogText());

  RuntimeObject* notADatabase = Hold(DatabaseRecordNew());
  EXPECT_EQ(0, QUILConstructDBDatabase(notADatabase, &shop, &engine));
  EXPECT_EQ(nullptr, QUILGetDBUserName(nullptr));

  int32_t flagged[2] = {4, -1};
  PluginRegisterDBCursor(flagged);
  EXPECT_EQ(0, flagged[1]);
  DatabaseCallbackTable marked = engine;
  marked.flag = 9;
  PluginRegisterDBEngine(&marked);
  EXPECT_EQ(0, marked.flag);
}

// A DBAS resource names an engine and its connection data; lengths that run
// past the resource open nothing.
TEST_F(DatabaseTest, DatabasesOfResources) {
  RegisterDatabaseLayer();
  RegisterDataSource("FakeEngine", OpenFake);
  auto resource = [](uint32_t nameLength, const std::string& name, uint32_t dataLength,
                     const std::string& data) {
    std::string r(4, 0);
    StoreLittle32((uint8_t*)&r[0], nameLength);
    r += name;
    std::string length(4, 0);
    StoreLittle32((uint8_t*)&length[0], dataLength);
    return r + length + data;
  };
  static std::string good = resource(10, "FakeEngine", 3, "abc");
  static std::string longName = resource(99, "FakeEngine", 3, "abc");
  static std::string longData = resource(10, "FakeEngine", 4, "abc");
  TheResourceManager()->Add(kResourceDatabase, 701, (const uint8_t*)good.data(),
                            (uint32_t)good.size(), 0);
  TheResourceManager()->Add(kResourceDatabase, 702, (const uint8_t*)longName.data(),
                            (uint32_t)longName.size(), 0);
  TheResourceManager()->Add(kResourceDatabase, 703, (const uint8_t*)longData.data(),
                            (uint32_t)longData.size(), 0);
  gOpenedWith.clear();
  EXPECT_NE(nullptr, Hold(RuntimeGetDatabaseFromResource(701)));
  EXPECT_EQ("abc", gOpenedWith);
  EXPECT_EQ(nullptr, RuntimeGetDatabaseFromResource(702));
  EXPECT_EQ(nullptr, RuntimeGetDatabaseFromResource(703));
  EXPECT_EQ(nullptr, RuntimeGetDatabaseFromResource(704));
}

}  // namespace
