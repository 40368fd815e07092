// The engine side of the SQL corpus (run_corpus.py): a built-in database
// file made at PATH, then one command a line on standard input, fields
// separated by tabs (in a field, "\t", "\n" and "\\" stand for themselves,
// "\N" for NULL):
//
//   execute SQL   Database.SQLExecute
//   query SQL     Database.SQLSelect
//   budget N      the sorts from now on hold N bytes of values in memory
//                 (0: the budget of --sort-budget, else their own); "ok"
//
// Statements are UTF-8. Answers: "ok" or "error CODE MESSAGE" for a
// statement; for a query "error CODE MESSAGE", or "columns NAME ..." then
// "row VALUE ..." for each row (the field's StringValue, "\N" for no value)
// and "end". A value whose getters do not agree with the conversions of a
// copy of it adds a line "mismatch COLUMN WHAT" before its row.
//
// --route chooses how the statements reach the engine:
//   builtin  the built-in engine through its own functions, every fast
//            path of the front end and of the engine's walk in use
//   plain    through a copy of its callback table, as a plug-in engine is
//            reached: the table cursors are RecordSets, so that the join's
//            restarts in place, its decided comparisons and its row index,
//            and the values read inline from a cursor's kept row, do not
//            run
//   noplan   plain, and each table opened with no condition: the engine
//            walks every row of the table with no plan (no key prefix, no
//            range), and the front end judges every joined row by the
//            whole condition
// A plug-in engine changes row by row, while the built-in engine undoes a
// statement that fails: on the plain routes each statement is bracketed
// with the built-in engine's own undo, so that every route stands on the
// same rows after it.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <iostream>
#include <string>
#include <vector>

#include "builtins/BuiltinsLayer.h"
#include "builtins/text/NumberText.h"
#include "database/builtin/Statements.h"
#include "database/classes/BuiltinEngineTables.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/FieldValue.h"
#include "database/classes/QUILDatabase.h"
#include "database/sql/SqlSorted.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); i++) {
    if (line[i] == '\t') {
      fields.emplace_back();
    } else if (line[i] == '\\' && i + 1 < line.size()) {
      char c = line[++i];
      fields.back() += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'N' ? '\0' : c;
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// A statement as compiled code hands it over: a UTF-8 string.
string Statement(const std::string& sql) {
  return string(sql.data(), (int32_t)sql.size(), kEncodingUTF8);
}

std::string Text(const string& s) { return s.IsEmpty() ? "" : std::string(s.CString(), s.Length()); }

enum class Route { kBuiltin, kPlain, kNoPlan };

// The built-in engine's own OpenTableCursor, for the noplan route.
RuntimeObject* (*gOpenTable)(void*, stringStorage*, ColumnNameNode*, void*);

RuntimeObject* OpenWithoutCondition(void* handle, stringStorage* table, ColumnNameNode* columns,
                                    void*) {
  return gOpenTable(handle, table, columns, nullptr);
}

bool SameNumber(double a, double b) { return a == b || (isnan(a) && isnan(b)); }

class Runner {
 public:
  Runner(RuntimeObject* db, Route route) : db_(db) {
    DatabaseObject* d = AsDatabase(db_);
    builtin_ = d->engine;
    engine_ = BuiltinEngineOf(d);
    if (route == Route::kBuiltin) return;
    plain_ = *builtin_;
    if (route == Route::kNoPlan) {
      gOpenTable = plain_.OpenTableCursor;
      plain_.OpenTableCursor = OpenWithoutCondition;
    }
    d->engine = &plain_;
  }
  ~Runner() { AsDatabase(db_)->engine = builtin_; }

  void Execute(const std::string& sql) {
    // The statements that change rows (COMMIT and ROLLBACK end the
    // transaction, which no statement encloses).
    std::string first = sql.substr(0, sql.find_first_of(" \t"));
    bool changes = strcasecmp(first.c_str(), "insert") == 0 ||
                   strcasecmp(first.c_str(), "update") == 0 ||
                   strcasecmp(first.c_str(), "delete") == 0;
    bool bracket = changes && AsDatabase(db_)->engine != builtin_;
    if (bracket) QndbBeginStatement(engine_);
    databaseSQLExecute(db_, Statement(sql).Storage());
    int32_t code = databaseErrorCodeGetter(db_, 0);
    if (bracket) QndbEndStatement(engine_, code != 0);
    if (code == 0) {
      printf("ok\n");
      return;
    }
    string message = string::Adopt(databaseErrorStringGetter(db_, 0));
    printf("error %d %s\n", code, Escape(Text(message)).c_str());
  }
  void Query(const std::string& sql) {
    RuntimeObject* rs = databaseSQLSelect(db_, Statement(sql).Storage());
    if (!rs) {
      string message = string::Adopt(databaseErrorStringGetter(db_, 0));
      printf("error %d %s\n", databaseErrorCodeGetter(db_, 0), Escape(Text(message)).c_str());
      return;
    }
    DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)rs;
    int32_t n = cursorFieldCount(rs, 0);
    std::string line = "columns";
    for (int32_t i = 1; i <= n; i++) {
      RuntimeObject* field = cursorGetFieldByIndex(rs, i);
      line += "\t" + Escape(Text(string::Adopt(cursorFieldNameGetter(field, 0))));
      RuntimeUnlockObject(field);
    }
    printf("%s\n", line.c_str());
    for (int rows = 0; !cursorEOFGetter(rs, 0) && rows < 100000; rows++, cursorMoveNext(rs)) {
      line = "row";
      for (int32_t i = 0; i < n; i++) {
        // The value as the result's ColumnValue hands it to any caller.
        void* data;
        uint8_t type;
        int32_t length;
        c->table->ColumnValue(c->engineCursor, i, &data, &type, &length);
        FieldValue lent;
        lent.type = type;
        if (type == kDbTypeStringRecord) lent.text = string((stringStorage*)data);
        else if (data && length > 0) lent.bytes.assign((const char*)data, (size_t)length);
        if (c->table->ReleaseValue) c->table->ReleaseValue(c->engineCursor);
        RuntimeObject* field = cursorGetFieldByIndex(rs, i + 1);
        std::string text = Text(string::Adopt(cursorFieldStringValueGetter(field, 0)));
        CheckGetters(field, c, i, lent, text);
        line += "\t" + (type == 0 ? std::string("\\N") : Escape(text));
        RuntimeUnlockObject(field);
      }
      printf("%s\n", line.c_str());
    }
    printf("end\n");
    RuntimeUnlockObject(rs);
  }

 private:
  // The getters read the value where the engine lends it (the row a table
  // cursor kept, mostly, read inline); the value as the cursor's
  // ColumnValue hands it out, copied and converted by type, is the general
  // path they must agree with.
  static void CheckGetters(RuntimeObject* field, DEZEvaCursorStruct* c, int32_t i,
                           const FieldValue& lent, const std::string& text) {
    FieldValue copy = ReadFieldValue(c, i);
    double number = EngineValueDouble(copy);
    const char* what = nullptr;
    if (copy.type != lent.type || copy.bytes != lent.bytes ||
        Text(copy.text) != Text(lent.text))
      what = "ColumnValue";
    else if (text != Text(EngineValueText(copy))) what = "StringValue";
    else if (!SameNumber(cursorFieldDoubleValueGetter(field, 0), number)) what = "DoubleValue";
    else if (cursorFieldIntegerValueGetter(field, 0) != RuntimeFloatToInt(number))
      what = "IntegerValue";
    else if (CursorFieldBooleanValueGetter(field, 0) != EngineValueBoolean(copy))
      what = "BooleanValue";
    if (what) printf("mismatch %d %s\n", i + 1, what);
  }

  RuntimeObject* db_;
  DatabaseCallbackTable* builtin_;
  qndbEngine* engine_;
  DatabaseCallbackTable plain_;
};

// The budget command: the sorts hold bytes (0: the budget the runner was
// started with).
void Budget(int32_t bytes, int32_t started) {
  SqlSetSortBudget(bytes > 0 ? bytes : started);
  printf("ok\n");
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: sql_corpus_runner PATH [--sort-budget N] [--route builtin|plain|noplan] "
      "< commands\n";
  if (argc < 2) {
    fputs(usage, stderr);
    return 2;
  }
  Route route = Route::kBuiltin;
  int32_t budget = 0;
  for (int i = 2; i < argc; i += 2) {
    std::string option = argv[i];
    std::string value = i + 1 < argc ? argv[i + 1] : "";
    // --sort-budget N: the sorts hold N bytes of values in memory, so that
    // small tables already go through the run files on disk.
    if (option == "--sort-budget" && !value.empty()) {
      budget = atoi(value.c_str());
      SqlSetSortBudget(budget);
    } else if (option == "--route" && value == "builtin") {
      route = Route::kBuiltin;
    } else if (option == "--route" && value == "plain") {
      route = Route::kPlain;
    } else if (option == "--route" && value == "noplan") {
      route = Route::kNoPlan;
    } else {
      fputs(usage, stderr);
      return 2;
    }
  }
  RegisterBuiltinsLayer();
  RuntimeObject* db =
      RuntimeNewObject(DefinitionRuntimeClass(QUILDatabaseOldFormatClassDefinition()));
  RuntimeObject* item = FolderItemFromPath(argv[1]);
  QUILDatabaseFolderItemSetter(db, 0, item);
  RuntimeUnlockObject(item);
  if (!QUILDatabaseCreateDatabaseFile(db)) {
    fprintf(stderr, "sql_corpus_runner: cannot create %s\n", argv[1]);
    return 1;
  }
  {
    Runner runner(db, route);
    std::string line;
    while (std::getline(std::cin, line)) {
      std::vector<std::string> f = Split(line);
      if (f[0] == "execute" && f.size() == 2) runner.Execute(f[1]);
      else if (f[0] == "query" && f.size() == 2) runner.Query(f[1]);
      else if (f[0] == "budget" && f.size() == 2) Budget(atoi(f[1].c_str()), budget);
      else printf("error 0 unknown command\n");
      fflush(stdout);
    }
  }
  RuntimeUnlockObject(db);
  return 0;
}
