// The engine side of the SQL corpus (run_corpus.py): a built-in database
// file made at PATH, then one command a line on standard input, fields
// separated by tabs (in a field, "\t", "\n" and "\\" stand for themselves,
// "\N" for NULL):
//
//   create TABLE COLUMN TYPE ...   CreateTable with the type codes
//   insert TABLE COLUMN VALUE ...  AddRecord ("\N": the column is left out)
//   query SQL                      Database.SQLSelect
//
// Answers: "ok" or "error CODE MESSAGE" for create and insert; for a query
// "error CODE MESSAGE", or "columns NAME ..." then "row VALUE ..." for each
// row (the field's StringValue, "\N" for no value) and "end".
#include <stdio.h>
#include <stdlib.h>

#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "builtins/BuiltinsLayer.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/QUILDatabase.h"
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

bool IsNull(const std::string& field) { return field.size() == 1 && field[0] == '\0'; }

std::string Text(const string& s) { return s.IsEmpty() ? "" : std::string(s.CString(), s.Length()); }

class Runner {
 public:
  explicit Runner(RuntimeObject* db) : db_(db), rec_(&((QUILDatabaseObject*)db)->database) {}

  void Create(const std::vector<std::string>& f) {
    std::vector<ColumnDefinition> defs((f.size() - 2) / 2);
    for (size_t i = 0; i < defs.size(); i++)
      defs[i] = {i + 1 < defs.size() ? &defs[i + 1] : nullptr, Keep(f[2 + 2 * i]),
                 atoi(f[3 + 2 * i].c_str()), 1};
    rec_->engine->CreateTable(rec_->engineHandle, Keep(f[1]), defs.empty() ? nullptr : &defs[0],
                              nullptr, 0);
    EngineAnswer();
  }
  void Insert(const std::vector<std::string>& f) {
    std::vector<ColumnNode> nodes((f.size() - 2) / 2);
    for (size_t i = 0; i < nodes.size(); i++)
      nodes[i] = {i + 1 < nodes.size() ? &nodes[i + 1] : nullptr, Keep(f[2 + 2 * i]),
                  IsNull(f[3 + 2 * i]) ? nullptr : Keep(f[3 + 2 * i]), 0};
    rec_->engine->AddRecord(rec_->engineHandle, Keep(f[1]), nodes.empty() ? nullptr : &nodes[0]);
    EngineAnswer();
  }
  void Query(const std::string& sql) {
    RuntimeObject* rs = databaseSQLSelect(db_, string(sql.c_str()).Storage());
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
  stringStorage* Keep(const std::string& text) {
    keep_.push_back(string(text.data(), (int32_t)text.size()));
    return keep_.back().Storage();
  }
  void EngineAnswer() {
    int32_t code = rec_->engine->GetErrorCode(rec_->engineHandle);
    if (code == 0) {
      printf("ok\n");
      return;
    }
    string message = string::Adopt(rec_->engine->GetErrorMessage(rec_->engineHandle));
    printf("error %d %s\n", code, Escape(Text(message)).c_str());
  }

  RuntimeObject* db_;
  DEZEvaDatabaseStruct* rec_;
  std::deque<string> keep_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: sql_corpus_runner PATH < commands\n");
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
    if (f[0] == "create" && f.size() >= 2) runner.Create(f);
    else if (f[0] == "insert" && f.size() >= 2) runner.Insert(f);
    else if (f[0] == "query" && f.size() == 2) runner.Query(f[1]);
    else printf("error 0 unknown command\n");
    fflush(stdout);
  }
  RuntimeUnlockObject(db);
  return 0;
}
