/* Data-changing statements on a database file of the built-in engine, as
 * compiled code runs them: Database.SQLExecute with CREATE TABLE, INSERT,
 * UPDATE, DELETE, ALTER TABLE ADD and COMMIT; the database closed and
 * opened again, its rows read back with SQLSelect ... ORDER BY; and the
 * statements that fail, with the Database's ErrorCode and ErrorMessage,
 * those failing on a later row leaving nothing of theirs.
 * It prints what it sees; the end-to-end test compares. */
#include "QNDatabase.h"


static void Execute(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  lib_printf("%s\n", sql);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  QNPrintDatabaseError(db);
}

/* The rows of a SELECT, "(null)" for a value that is NULL. */
static void Query(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  lib_printf("%s\n", sql);
  void* rs = databaseSQLSelect(db, text);
  RuntimeUnlockString(text);
  if (!rs) {
    QNPrintDatabaseError(db);
    return;
  }
  int32_t count = QNPrintRows(rs, 100);
  lib_printf("\n  %d rows\n", count);
  RuntimeUnlockObject(rs);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* item = QNWorkingFolderItem("stock.db");
  if (!item) return;

  void* db = QNDatabaseOn(item);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Execute(db, "CREATE TABLE stock (a varchar(10) NOT NULL, qty integer, note char(8), "
              "PRIMARY KEY (a))");
  Execute(db, "INSERT INTO stock (a, qty, note) VALUES ('pear', 5, 'NULL')");
  Execute(db, "insert into stock (a, qty, note) values ('apple', 5, NULL)");
  Execute(db, "insert into stock (a, qty, note) values ('fig', 9, 'it''s')");
  Execute(db, "insert into stock (a, qty) values ('kiwi', 1)");
  Execute(db, "insert into stock (a, qty) values ('plum', 2)");
  Execute(db, "UPDATE stock SET qty = 7, note = 'ripe' WHERE a LIKE 'pl%'");
  Execute(db, "DELETE FROM stock WHERE qty < 2");
  Execute(db, "ALTER TABLE stock ADD COLUMN price double");
  Execute(db, "update stock set price = 0.5 where a = 'apple' or a = 'fig'");
  Execute(db, "commit;");
  databaseClose(db);
  RuntimeUnlockObject(db);

  lib_printf("-- closed and opened again\n");
  db = QNDatabaseOn(item);
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  Query(db, "SELECT a, qty, note, price FROM stock ORDER BY 2 DESC, a");
  Query(db, "select a from stock where note is null");
  lib_printf("-- statements that fail change nothing\n");
  Execute(db, "CREATE TABLE empty ()");
  Execute(db, "UPDATE stock SET nosuch = 1");
  Execute(db, "INSERT INTO stock (a, qty) VALUES ('lime')");
  Execute(db, "DROP TABLE stock");
  Execute(db, "ALTER TABLE stock DROP note");
  Execute(db, "ALTER TABLE stock ADD COLUMN Price integer");
  Execute(db, "CREATE TABLE twice (a integer, b integer, A char(3))");
  Execute(db, "BEGIN TRANSACTION");
  Execute(db, "insert into stock (a) values ('pear')");
  Query(db, "select count(*) from stock");
  lib_printf("-- a statement that fails on a later row changes nothing; the rows the\n"
             "-- transaction changed before it stay, and the commit keeps them\n");
  Execute(db, "insert into stock (a, qty) values ('lime', 3)");
  Execute(db, "UPDATE stock SET a = 'zz' WHERE qty > 4");
  Execute(db, "INSERT INTO stock (a, qty) VALUES ('cherry', 1), ('date', 2), ('pear', 3)");
  Execute(db, "delete from stock where trim(a) = 'lime' and qty = 3 and a = 'nothing'");
  Execute(db, "commit");
  databaseClose(db);
  RuntimeUnlockObject(db);
  lib_printf("-- closed and opened again\n");
  db = QNDatabaseOn(item);
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  Query(db, "SELECT a, qty FROM stock ORDER BY a");
  databaseClose(db);
  RuntimeUnlockObject(db);
  RuntimeUnlockObject(item);
  RuntimeExit();
}
