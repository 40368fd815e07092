/*
 * Builds a database of predictable rows through the engine, and later judges what the engine
 * answers from another file against those rows. BuildEngineSample creates the tables, fills them,
 * reads them back, deletes some rows and reads again; the difference between the two readings is
 * the set of deleted rows. Building and both later readings turn rows into text through ReadTable,
 * so the texts can be compared directly, and a change to that text form needs a newly built
 * sample. Failures are found by looking at the engine's error code after the calls.
 */
#include "DatabaseSample.h"

#include <stdio.h>
#include <string.h>

#include <deque>

#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/TableCursor.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/StoreError.h"

namespace dbmutant {

namespace {

struct ColumnShape {
  const char* name;
  int type;
  bool allowsNull;
};

struct TableShape {
  const char* name;
  std::vector<ColumnShape> columns;
  std::vector<uint8_t> key;  // indexes into columns, in key order
};

// The columns that refuse null are exactly the key columns, and RowsOf must give a value for each
// of them in every row. The log has an empty key list and so no key.
std::vector<TableShape> Shapes() {
  return {
      {"people",
       {{"name", QN_DB_TYPE_TEXT, false},
        {"id", QN_DB_TYPE_INTEGER, true},
        {"score", QN_DB_TYPE_DOUBLE, true},
        {"born", QN_DB_TYPE_DATE, true},
        {"photo", QN_DB_TYPE_BLOB, true}},
       {0}},
      {"numbers",
       {{"n", QN_DB_TYPE_INTEGER, false},
        {"f", QN_DB_TYPE_FLOAT, false},
        {"s", QN_DB_TYPE_SMALLINT, true},
        {"ok", QN_DB_TYPE_BOOLEAN, true},
        {"at", QN_DB_TYPE_TIME, true}},
       {0, 1}},
      {"log", {{"line", QN_DB_TYPE_TEXT, true}, {"data", QN_DB_TYPE_LONG_BINARY, true}}, {}},
      {"notes", {{"id", QN_DB_TYPE_INTEGER, false}, {"body", QN_DB_TYPE_TEXT, true}}, {0}},
  };
}

// Pairs of column name and value as text; a column without a value in a row is simply left out.
typedef std::vector<std::pair<std::string, std::string>> Values;

// Bytes that differ from row to row and from place to place.
std::string Filler(int seed, size_t n) {
  std::string s(n, '\0');
  uint32_t x = 2166136261u ^ (uint32_t)seed;
  for (size_t i = 0; i < n; i++) {
    x = x * 16777619u + 1013904223u;
    // The letter is taken from the top byte because the low bits of a multiply and add modulo 2^32
    // repeat after a few steps.
    s[i] = (char)('a' + (x >> 24) % 26);
  }
  return s;
}

// The rows depend on nothing but the table name, and BuildEngineSample relies on that: it calls
// this again to compare the number of rows read back. An unknown name gives no rows.
std::vector<Values> RowsOf(const std::string& table) {
  std::vector<Values> rows;
  if (table == "people") {
    for (int i = 0; i < 250; i++) {
      // 7919 and 250 have no common factor, so the 250 numbers are all different and the key stays
      // unique while the rows arrive out of key order. Row 1 gives 7919 % 250 = 169 and one x:
      // "person 169x".
      Values v = {{"name", "person " + std::to_string((i * 7919) % 250) + std::string(i % 30, 'x')},
                  {"id", std::to_string(i)},
                  {"score", std::to_string(i * 0.25)}};
      // Each fourth row has no date. The day never passes 28, so it exists in every month; row 5
      // gives 1955-6-6.
      if (i % 4) v.push_back({"born", std::to_string(1950 + i % 60) + "-" +
                                          std::to_string(1 + i % 12) + "-" +
                                          std::to_string(1 + i % 28)});
      // BLOBs of one piece and of several.
      if (i % 6 == 0) v.push_back({"photo", Filler(i, i % 12 == 0 ? 9000 + i : 40 + i)});
      rows.push_back(v);
    }
  } else if (table == "numbers") {
    for (int i = 0; i < 300; i++) {
      // n alone repeats after 101 rows, and only f makes the key unique: rows 0 and 101 both have
      // n = -50, with f = 0 and f = 25.25.
      Values v = {{"n", std::to_string((i * 37) % 101 - 50)}, {"f", std::to_string(i / 4.0)}};
      if (i % 3) v.push_back({"s", std::to_string(i - 150)});
      if (i % 5) v.push_back({"ok", i % 2 ? "true" : "false"});
      if (i % 7) v.push_back({"at", std::to_string(i % 24) + ":" + std::to_string(i % 60) + ":" +
                                        std::to_string((i * 7) % 60)});
      rows.push_back(v);
    }
  } else if (table == "log") {
    for (int i = 0; i < 300; i++) {
      Values v = {{"line", "line " + std::to_string(i) + " " + Filler(i, i % 150)}};
      // The added 1 keeps the byte string of row 0 from being empty, which ReadTable would report
      // as an emptied BLOB. The shifted seed makes its bytes start differently from the line's.
      if (i % 5 == 0) v.push_back({"data", Filler(1000 + i, 1 + i * 3)});
      rows.push_back(v);
    }
  } else if (table == "notes") {
    for (int i = 0; i < 60; i++)
      rows.push_back({{"id", std::to_string(i * 3)}, {"body", Filler(2000 + i, 500 + i * 40)}});
  }
  return rows;
}

// The row needs at least one value, because the call takes the front of the list.
bool Add(qndbEngine* engine, const std::string& table, const Values& values) {
  std::deque<qndbColumnValue> list;
  // The chain is built from the last value to the first, so that each node can point at the one
  // already made. A deque keeps its elements in place when it grows at an end, which a vector
  // would not, so these links stay good.
  for (auto it = values.rbegin(); it != values.rend(); ++it)
    list.push_front({list.empty() ? nullptr : &list.front(), string(it->first.c_str()),
                     string(it->second.data(), (int32_t)it->second.size())});
  QndbAddRecord(engine, string(table.c_str()), &list.front());
  return engine->errorCode == 0;
}

bool Create(qndbEngine* engine, const TableShape& shape) {
  // The definitions point at the storage of these strings, so the strings have to live until the
  // table is created.
  std::deque<string> names;
  std::deque<ColumnDefinition> definitions;
  for (auto it = shape.columns.rbegin(); it != shape.columns.rend(); ++it) {
    names.push_back(string(it->name));
    definitions.push_front({definitions.empty() ? nullptr : &definitions.front(),
                            names.back().Storage(), it->type, (uint8_t)(it->allowsNull ? 1 : 0)});
  }
  QndbCreateTable(engine, string(shape.name), &definitions.front(), shape.key.data(),
                  (int32_t)shape.key.size());
  return engine->errorCode == 0;
}

// Reads a table with every column: each row's text in *rows; false at an
// error of the engine (*error its code), or when a row breaks a rule that
// the callback sets (it answers false to stop).
struct RowAnswer {
  std::string text;  // empty for a row with no value at all
  // Set when a binary column answers a value of length 0. The sample writes no such value, so this
  // marks a wrong answer by itself.
  bool emptiedBlob = false;
};

template <typename Each>
bool ReadTable(qndbEngine* engine, const std::string& table, int32_t* error, Each each) {
  string star("*");
  ColumnNameNode all = {nullptr, star.Storage()};
  qndbTableCursor* cursor = QndbOpenTableCursor(engine, string(table.c_str()), &all, nullptr);
  if (!cursor) {
    *error = engine->errorCode;
    return false;
  }
  bool ok = true;
  while (ok) {
    bool more = QndbCursorMoveNext(cursor);
    // The error is looked at before the end of the table, because a false answer from the move
    // could be either, and an error taken for the end would pass as a complete reading.
    if (engine->errorCode) {
      *error = engine->errorCode;
      ok = false;
      break;
    }
    if (!more) break;
    RowAnswer row;
    for (int32_t i = 0; i < QndbCursorColumnCount(cursor); i++) {
      const void* value;
      uint8_t type;
      int32_t length;
      QndbCursorColumnValue(cursor, i, &value, &type, &length);
      // This leaves the column loop only. The check after the value's release sees the same error,
      // so a half-read row does not reach the callback.
      if (engine->errorCode) break;
      // Type 0 stands for no value and adds nothing, so a row made only of such columns has an
      // empty text, which ReadThroughEngine counts as all null.
      if (type == 0) continue;
      if ((type == QN_DB_TYPE_BINARY || type == QN_DB_TYPE_BLOB ||
           type == QN_DB_TYPE_LONG_BINARY) &&
          length == 0)
        row.emptiedBlob = true;
      string name = QndbCursorColumnName(cursor, i);
      // A value of 8 bytes in the column name becomes "name=", the type code as one byte,
      // "8:person 0" and ";". The length in front keeps data that contains ';' or '=' from making
      // two different rows look alike.
      row.text += std::string(name.CString(), (size_t)name.Length());
      row.text += '=';
      row.text += (char)type;
      row.text += std::to_string(length) + ':';
      if (length > 0) row.text.append((const char*)value, (size_t)length);
      row.text += ';';
    }
    QndbCursorReleaseValue(cursor);
    if (engine->errorCode) {
      *error = engine->errorCode;
      ok = false;
      break;
    }
    each(row);
  }
  QndbCursorClose(cursor);
  return ok;
}

// A row's text with its bytes shown as C escapes, cut to a line.
std::string Printable(const std::string& text) {
  std::string out;
  // Unsigned, so that a byte of 128 or more prints as two hex digits and not as a sign-extended
  // number. At most 120 bytes are shown, each taking up to four characters.
  for (unsigned char c : text.substr(0, 120)) {
    if (c >= 32 && c < 127) out += (char)c;
    else {
      char escape[8];
      snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
    }
  }
  return text.empty() ? "(no values)" : out;
}

}  // namespace

// After a failure ok stays false and the later steps are skipped, but control still runs down to
// the close at the end.
bool BuildEngineSample(const std::string& path, Sample* sample) {
  qndbEngine* engine = CreateSystemTables(string(path.c_str()));
  if (!engine) return false;
  bool ok = true;
  std::vector<TableShape> shapes = Shapes();
  for (const TableShape& shape : shapes) ok = ok && Create(engine, shape);
  for (const TableShape& shape : shapes)
    for (const Values& row : RowsOf(shape.name)) ok = ok && Add(engine, shape.name, row);
  QndbCommit(engine);
  ok = ok && engine->errorCode == 0;
  // The rows as the engine answers them, before and after some deletions
  // (committed, so that their records stay in the file until read again).
  TableRows written;
  int32_t error = 0;
  for (const TableShape& shape : shapes)
    ok = ok && ReadTable(engine, shape.name, &error, [&](const RowAnswer& row) {
           written[shape.name].insert(row.text);
         });
  // Takes rows 1, 4, 7 and so on in the cursor's order: 100 of the log's 300 and 83 of the 250
  // people.
  for (const char* table : {"log", "people"}) {
    string star("*");
    ColumnNameNode all = {nullptr, star.Storage()};
    qndbTableCursor* cursor = QndbOpenTableCursor(engine, string(table), &all, nullptr);
    ok = ok && cursor;
    for (int i = 0; ok && QndbCursorMoveNext(cursor); i++)
      if (i % 3 == 1) ok = QndbCursorDeleteRecord(cursor);
    QndbCursorClose(cursor);
  }
  QndbCommit(engine);
  ok = ok && engine->errorCode == 0;
  sample->live.clear();
  sample->deleted.clear();
  for (const TableShape& shape : shapes)
    ok = ok && ReadTable(engine, shape.name, &error, [&](const RowAnswer& row) {
           sample->live[shape.name].insert(row.text);
         });
  for (const auto& table : written) {
    std::multiset<std::string> gone = table.second;
    for (const std::string& row : sample->live[table.first]) {
      auto it = gone.find(row);
      // Erasing by iterator removes one copy. Erasing by value would drop all equal rows, and a
      // row written twice and deleted once would be missing from the deleted set.
      if (it != gone.end()) gone.erase(it);
    }
    sample->deleted[table.first] = gone;
  }
  // Every table read back as written; deletions in two of them.
  for (const TableShape& shape : shapes)
    ok = ok && written[shape.name].size() == RowsOf(shape.name).size();
  ok = ok && !sample->deleted["log"].empty() && !sample->deleted["people"].empty();
  // The close stands first so that it runs whatever ok says.
  return CloseBuiltinEngine(engine) && ok;
}

// A table that answers no row gets no entry in *rows, and after a failure *rows keeps what was
// read until then.
bool ReadSampleRows(const std::string& path, const Sample& sample, TableRows* rows) {
  rows->clear();
  qndbEngine* engine = OpenBuiltinDatabase(string(path.c_str()));
  if (!engine) return false;
  bool ok = true;
  int32_t error = 0;
  for (const auto& table : sample.live) {
    QndbBeginCall(engine);
    ok = ok && ReadTable(engine, table.first, &error, [&](const RowAnswer& row) {
           (*rows)[table.first].insert(row.text);
         });
  }
  return CloseBuiltinEngine(engine) && ok;
}

Reading ReadThroughEngine(const std::string& path, const Sample& sample) {
  Reading reading;
  qndbStoreError openError;
  qndbEngine* engine = OpenBuiltinDatabase(string(path.c_str()), &openError);
  if (!engine) {
    reading.openError = openError.code;
    return reading;
  }
  reading.opened = true;
  // An error in one table does not stop the reading of the next ones; the first error code is the
  // one kept.
  for (const auto& table : sample.live) {
    // A table's reading starts afresh, as an application's next call does.
    QndbBeginCall(engine);
    // A working copy from which each row met is crossed off. A row written once but answered twice
    // is therefore not found the second time, and counts as deleted or never written.
    std::multiset<std::string> due = table.second;
    std::multiset<std::string> deleted;
    auto found = sample.deleted.find(table.first);
    if (found != sample.deleted.end()) deleted = found->second;
    int32_t error = 0;
    bool whole = ReadTable(engine, table.first, &error, [&](const RowAnswer& row) {
      auto live = due.find(row.text);
      if (live != due.end()) {
        due.erase(live);
        return;
      }
      auto gone = deleted.find(row.text);
      // A deleted row that comes back is counted but not recorded as the first wrong answer,
      // unless it also has an emptied BLOB.
      if (reading.firstWrong.empty() && (row.emptiedBlob || gone == deleted.end()))
        reading.firstWrong = table.first + ": " + Printable(row.text);
      // Each row that is not live falls into one count only, in this order: emptied BLOB, no value
      // at all, deleted, never written.
      if (row.emptiedBlob) reading.emptiedBlobs++;
      else if (row.text.empty()) reading.allNull++;
      else if (gone != deleted.end()) {
        deleted.erase(gone);
        reading.deletedBack++;
      } else reading.neverWritten++;
    });
    // Rows not met before an error may be where the error stands; without
    // one (a table read to its end, or gone unnoticed) they are lost.
    if (error && !reading.error) reading.error = error;
    if (!error) reading.lost += (long)due.size();
    (void)whole;
  }
  CloseBuiltinEngine(engine);
  return reading;
}

}  // namespace dbmutant
