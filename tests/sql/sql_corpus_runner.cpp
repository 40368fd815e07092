// The engine side of the SQL corpus (run_corpus.py): a built-in database
// file made at PATH, then one command a line on standard input, fields
// separated by tabs (in a field, "\t", "\n" and "\\" stand for themselves,
// "\N" for NULL):
//
//   execute SQL   Database.SQLExecute
//   query SQL     Database.SQLSelect
//
// Statements are UTF-8. Answers: "ok" or "error CODE MESSAGE" for a
// statement; for a query "error CODE MESSAGE", or "columns NAME ..." then
// "row VALUE ..." for each row (the field's StringValue, "\N" for no value)
// and "end".
#include <stdio.h>
#include <stdlib.h>

#include <iostream>
#include <string>
#include <vector>

#include "builtins/BuiltinsLayer.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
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

class Runner {
 public:
  explicit Runner(RuntimeObject* db) : db_(db) {}

  void Execute(const std::string& sql) {
    databaseSQLExecute(db_, Statement(sql).Storage());
    int32_t code = databaseErrorCodeGetter(db_, 0);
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
        void* data;
        uint8_t type;
        int32_t length;
        c->table->ColumnValue(c->engineCursor, i, &data, &type, &length);
        if (c->table->ReleaseValue) c->table->ReleaseValue(c->engineCursor);
        RuntimeObject* field = cursorGetFieldByIndex(rs, i + 1);
        line += "\t" + (type == 0 ? std::string("\\N")
                                  : Escape(Text(string::Adopt(
                                        cursorFieldStringValueGetter(field, 0)))));
        RuntimeUnlockObject(field);
      }
      printf("%s\n", line.c_str());
    }
    printf("end\n");
    RuntimeUnlockObject(rs);
  }

 private:
  RuntimeObject* db_;
};

}  // namespace

int main(int argc, char** argv) {
  // --sort-budget N: the sorts hold N bytes of values in memory, so that
  // small tables already go through the run files on disk.
  if (argc == 4 && std::string(argv[2]) == "--sort-budget") {
    SqlSetSortBudget(atoi(argv[3]));
    argc = 2;
  }
  if (argc != 2) {
    fprintf(stderr, "usage: sql_corpus_runner PATH [--sort-budget N] < commands\n");
    return 2;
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
  Runner runner(db);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::vector<std::string> f = Split(line);
    if (f[0] == "execute" && f.size() == 2) runner.Execute(f[1]);
    else if (f[0] == "query" && f.size() == 2) runner.Query(f[1]);
    else printf("error 0 unknown command\n");
    fflush(stdout);
  }
  RuntimeUnlockObject(db);
  return 0;
}
