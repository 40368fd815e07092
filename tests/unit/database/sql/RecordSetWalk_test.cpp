// RecordSets held open while the table changes under them, checked against
// a model of the tables: statements (INSERT, UPDATE, DELETE, some of which
// fail half way and are undone), commits and rollbacks, and the RecordSets'
// own Update and DeleteRecord, with the block cache held to 8 blocks and
// rows long enough that blocks split. Everything goes through the entry
// points compiled code calls (Database.SQLSelect and SQLExecute, Commit,
// Rollback, RecordSet MoveNext, Edit, Update, DeleteRecord, the fields'
// StringValue).
//
// What a RecordSet returns, as the model has it: a walk over a table stands
// on the key of the row it returned last, and its next row is the first row
// of a greater key that the table holds at that moment and that the
// statement keeps. So every row that stands untouched is returned once, in
// key order; a row added ahead of the walk (or put back ahead of it by a
// rollback or an undo) is returned, one removed ahead is not, and none
// comes twice. A join walks its first table so, each of its rows with the
// matching rows of the second as they stand when it is reached. An ORDER BY
// result is the rows as they stood when it was made, sorted.
//
// MovePrevious, MoveFirst and MoveLast read the result again from its
// first row: they land on the row of that place as the tables stand then.
//
// The current row's values: the row of the key as the table holds it now,
// or, once that row is gone (deleted, or moved to another key, by another
// statement or by the RecordSet itself), the values it had when the walk
// reached it; a field set since the RecordSet moved reads as set until it
// moves on, and every such edit is written by each Update. Changing a row
// that is gone is refused (2003), and no other row changes.
//
// A join on values that are no keys (t's v against u's w) pairs the row of
// its first table it reached with each row of the second that, as the
// tables stand when the walk gets to it, holds the value that row held
// when it was reached and holds the value the row holds now (its value
// then, once it is gone): the second table is read for the value the
// first table's row gave, and each combined row the result shows keeps the
// whole condition. So an outer row whose join column is changed while the
// walk stands on it meets no row of the new value, and is never met twice.
//
// A row of a table without key columns is known by its record id, which
// an UPDATE keeps: such a row updated keeps its place, as a row of a table
// with key columns whose key stays. The model knows the rows of x by k
// (added, or given by an UPDATE, only with keys x never held).
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "database/builtin/BuiltinEngine.h"
#include "database/classes/BuiltinEngineTables.h"
#include "database/sql/SqlFixture.h"
#include "database/store/DatabaseFile.h"
#include "database/store/StreamIO.h"

using namespace sqltest;

namespace {

class Walker;

// The routes a statement takes to the engine: its own functions; its
// callback table alone, as a plug-in engine's (its own table cursors then
// serve joins without their kept plans, inline reads or in-place
// restarts); that table with no condition handed to the engine (every row
// of every table walked and judged by the front end).
enum Route { kOwnRoute, kCallbackTable, kNoPlan };

// The built-in engine's own OpenTableCursor, for the route with no plan.
RuntimeObject* (*gOpenTable)(void*, stringStorage*, ColumnNameNode*, void*);

RuntimeObject* OpenWithoutCondition(void* handle, stringStorage* table, ColumnNameNode* columns,
                                    void*) {
  return gOpenTable(handle, table, columns, nullptr);
}

class RecordSetWalkTest : public SqlDatabase {
  friend class Walker;

 protected:
  RecordSetWalkTest() : SqlDatabase("/dev/shm") {}
  void TearDown() override {
    if (builtin_) Db()->engine = builtin_;
    SqlDatabase::TearDown();
  }
  // Statements go on by the route from here on.
  void TakeRoute(Route route) {
    if (route == kOwnRoute) return;
    builtin_ = Db()->engine;
    plugin_ = *builtin_;
    if (route == kNoPlan) {
      gOpenTable = plugin_.OpenTableCursor;
      plugin_.OpenTableCursor = OpenWithoutCondition;
    }
    Db()->engine = &plugin_;
  }
  // The statement's error as "code message" ("0 " for none).
  std::string Execute(const std::string& sql) {
    databaseSQLExecute(db, string(sql.c_str()).Storage());
    return Error();
  }
  // The error of the last engine call (a RecordSet's Update or DeleteRecord
  // sets no error of the Database object's own, which a statement before
  // may have left).
  int32_t EngineError() { return Db()->engine->GetErrorCode(Db()->engineHandle); }
  void BoundCache() { SetBlockCacheLimit(BuiltinEngineOf(Db())->file, 8); }

  // The current row's values through the fields, joined by "|".
  static std::string Current(RuntimeObject* rs) {
    std::string line;
    int32_t n = cursorFieldCount(rs, 0);
    for (int32_t i = 1; i <= n; i++) {
      RuntimeObject* field = cursorGetFieldByIndex(rs, i);
      string text = string::Adopt(cursorFieldStringValueGetter(field, 0));
      RuntimeUnlockObject(field);
      if (i > 1) line += "|";
      line += text.IsEmpty() ? "" : text.CString();
    }
    return line;
  }
  static std::string Key(RuntimeObject* rs) {
    std::string row = Current(rs);
    return row.substr(0, row.find('|'));
  }
  void Set(RuntimeObject* rs, int32_t field, const std::string& value) {
    RuntimeObject* f = cursorGetFieldByIndex(rs, field);
    cursorFieldStringValueSetter(f, 0, string(value.c_str()).Storage());
    RuntimeUnlockObject(f);
  }

  // Table t of rows k = 0, 3, 6, ... below `below`, committed, texts of 20
  // to 240 bytes.
  void Fill(int below) {
    ASSERT_EQ(Execute("create table t (k integer, v integer, s varchar(250), primary key (k))"),
              "0 ");
    for (int k = 0; k < below; k += 3)
      ASSERT_EQ(Execute("insert into t (k, v, s) values (" + std::to_string(k) + ", " +
                        std::to_string(k % 7) + ", '" + std::string(20 + k * 37 % 221, 'a') +
                        "')"),
                "0 ");
    ASSERT_EQ(Execute("commit"), "0 ");
    BoundCache();
  }
  // A RecordSet over t walked to the row of the key.
  RuntimeObject* WalkTo(const std::string& sql, int key) {
    RuntimeObject* rs = Select(sql);
    while (rs && !cursorEOFGetter(rs, 0) && Key(rs) != std::to_string(key)) cursorMoveNext(rs);
    return rs;
  }

 private:
  DatabaseCallbackTable* builtin_ = nullptr;
  DatabaseCallbackTable plugin_;
};

// Rows deleted ahead of a walk, the walk's own among them, and put back by
// a rollback, with rows added ahead first so that blocks split: the walk
// goes on with the first of them.
TEST_F(RecordSetWalkTest, RowsARollbackPutsBackAheadOfTheWalkAreReturned) {
  Fill(900);
  RuntimeObject* rs = WalkTo("select * from t", 120);
  ASSERT_NE(rs, nullptr);
  for (int k = 500; k < 560; k++)
    if (k % 3) ASSERT_EQ(Execute("insert into t (k, v, s) values (" + std::to_string(k) +
                                 ", 1, '" + std::string(200, 'b') + "')"), "0 ");
  cursorMoveNext(rs);
  cursorMoveNext(rs);
  cursorMoveNext(rs);
  ASSERT_EQ(Key(rs), "129");
  ASSERT_EQ(Execute("delete from t where k > 123 and k < 146"), "0 ");
  ASSERT_EQ(Execute("rollback"), "0 ");
  EXPECT_EQ(Key(rs), "129");
  std::vector<std::string> keys;
  for (cursorMoveNext(rs); !cursorEOFGetter(rs, 0) && keys.size() < 4; cursorMoveNext(rs))
    keys.push_back(Key(rs));
  EXPECT_EQ(keys, (std::vector<std::string>{"132", "135", "138", "141"}));
  RuntimeUnlockObject(rs);
}

// A row added just ahead of the walk's row, after that row went (deleted,
// the walk having found its place again since), is the next row.
TEST_F(RecordSetWalkTest, ARowAddedJustAheadOfAGoneRowIsReturned) {
  Fill(300);
  RuntimeObject* rs = WalkTo("select k, v from t", 126);
  ASSERT_NE(rs, nullptr);
  ASSERT_EQ(Key(rs), "126");
  ASSERT_EQ(Execute("delete from t where k = 126"), "0 ");
  ASSERT_EQ(Execute("insert into t (k, v, s) values (10000, 1, 'far')"), "0 ");
  EXPECT_EQ(Current(rs), "126|0");  // as it was when the walk reached it
  ASSERT_EQ(Execute("insert into t (k, v, s) values (128, 5, 'near')"), "0 ");
  cursorMoveNext(rs);
  EXPECT_EQ(Current(rs), "128|5");
  cursorMoveNext(rs);
  EXPECT_EQ(Current(rs), "129|3");
  RuntimeUnlockObject(rs);
}

// A RecordSet whose row another statement deleted (the walk's place found
// again since, or not) or moved to another key refuses an Update or a
// DeleteRecord, and the rows after it stay as they are.
TEST_F(RecordSetWalkTest, AChangeOfAGoneRowIsRefusedAndTouchesNoOtherRow) {
  Fill(60);
  std::vector<std::string> before = Rows("select k, s, v from t");
  const char* takeAway[] = {"delete from t where k = 9", "update t set k = 1000 where k = 9"};
  for (const char* gone : takeAway) {
    for (int variant = 0; variant < 4; variant++) {
      SCOPED_TRACE(std::string(gone) + ", variant " + std::to_string(variant));
      RuntimeObject* rs = Select("select k, s, v from t where k >= 9");
      ASSERT_NE(rs, nullptr);
      ASSERT_EQ(Key(rs), "9");
      ASSERT_EQ(Execute(gone), "0 ");
      // A row added elsewhere: the walk finds its place again.
      if (variant & 1) ASSERT_EQ(Execute("insert into t (k, v, s) values (-5, 1, 'y')"), "0 ");
      if (variant & 2) {
        cursorDeleteRecord(rs);
      } else {
        cursorEdit(rs);
        Set(rs, 3, "77");
        cursorUpdate(rs);
      }
      EXPECT_EQ(EngineError(), kQndbNoSuchTable);
      cursorMoveNext(rs);
      EXPECT_EQ(Key(rs), "12");
      RuntimeUnlockObject(rs);
      std::vector<std::string> after = Rows("select k, s, v from t where k > 9 and k < 1000");
      EXPECT_EQ(after, std::vector<std::string>(before.begin() + 4, before.end()));
      ASSERT_EQ(Execute("rollback"), "0 ");
    }
  }
}

class RecordSetWalkRoutes : public RecordSetWalkTest,
                           public ::testing::WithParamInterface<Route> {};

// A join on values that are no keys, its first table's row given another
// join value while the walk stands on it (by the RecordSet's own Update
// too), and a row of the second table given the value ahead of the walk:
// the row meets no row of its new value, on every route, and the rows after
// it join as they stand.
TEST_P(RecordSetWalkRoutes, AnOuterRowWhoseJoinValueChangesIsNotMetAgain) {
  ASSERT_EQ(Execute("create table t (k integer, v integer, primary key (k))"), "0 ");
  ASSERT_EQ(Execute("create table u (k integer, w integer, primary key (k))"), "0 ");
  ASSERT_EQ(Execute("insert into t (k, v) values (1, 1), (2, 2), (3, 1)"), "0 ");
  ASSERT_EQ(Execute("insert into u (k, w) values (10, 1), (20, 2), (30, 1), (40, 2)"), "0 ");
  TakeRoute(GetParam());
  for (int own = 0; own < 2; own++) {
    SCOPED_TRACE(own ? "through the RecordSet" : "by a statement");
    RuntimeObject* rs = Select("select t.k, t.v, u.k, u.w from t, u where t.v = u.w");
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(Current(rs), "1|1|10|1");
    if (own) {
      cursorEdit(rs);
      Set(rs, 2, "2");
      cursorUpdate(rs);
      ASSERT_EQ(EngineError(), 0);
    } else {
      ASSERT_EQ(Execute("update t set v = 2 where k = 1"), "0 ");
    }
    ASSERT_EQ(Execute("update u set w = 1 where k = 40"), "0 ");
    std::vector<std::string> rows;
    for (cursorMoveNext(rs); !cursorEOFGetter(rs, 0); cursorMoveNext(rs))
      rows.push_back(Current(rs));
    RuntimeUnlockObject(rs);
    EXPECT_EQ(rows, (std::vector<std::string>{"2|2|20|2", "3|1|10|1", "3|1|30|1", "3|1|40|1"}));
    ASSERT_EQ(Execute("update t set v = 1 where k = 1"), "0 ");
    ASSERT_EQ(Execute("update u set w = 2 where k = 40"), "0 ");
  }
}

// A join's comparison of two columns keeps what the comparison of the one
// column with the other's value written as a literal keeps, on every route
// (the front end's whole numbers, SatisfiesNumber, against the engine's
// judgment of the text): numbers of every type, among them whole numbers a
// Float cannot hold and the two zeros.
TEST_P(RecordSetWalkRoutes, AJoinKeepsWhatTheOtherValueAsALiteralKeeps) {
  ASSERT_EQ(Execute("create table i (id integer, n integer, m smallint, primary key (id))"),
            "0 ");
  ASSERT_EQ(Execute("create table f (id integer, x float, d double, primary key (id))"), "0 ");
  const char* whole[] = {"0", "3", "-3", "16777216", "16777217", "16777219", "2147483647"};
  const char* numbers[] = {"0", "-0.0", "3", "3.5", "-3", "16777216", "16777217", "16777218",
                           "0.1", "2147483647", "2147483648"};
  int id = 0;
  for (const char* n : whole)
    ASSERT_EQ(Execute("insert into i (id, n, m) values (" + std::to_string(id++) + ", " + n +
                      ", " + (strlen(n) < 5 ? n : "7") + ")"),
              "0 ");
  id = 0;
  for (const char* x : numbers)
    ASSERT_EQ(Execute("insert into f (id, x, d) values (" + std::to_string(id++) + ", " + x +
                      ", " + x + ")"),
              "0 ");
  TakeRoute(GetParam());
  const char* ops[] = {"=", "<", ">", "<=", ">=", "<>"};
  size_t kept = 0;
  for (const char* inner : {"x", "d"})
    for (const char* outer : {"n", "m"})
      for (const char* op : ops) {
        std::string on = std::string("f.") + inner + " " + op + " i." + outer;
        SCOPED_TRACE(on);
        // The outer table first, then the inner: each way round.
        std::vector<std::string> joined = Rows("select i.id, f.id from i, f where " + on);
        std::vector<std::string> literal;
        for (const std::string& row : Rows(std::string("select id, ") + outer + " from i")) {
          std::string value = row.substr(row.find('|') + 1);
          for (const std::string& f :
               Rows(std::string("select id from f where ") + inner + " " + op + " " + value))
            literal.push_back(row.substr(0, row.find('|')) + "|" + f);
        }
        EXPECT_EQ(joined, literal);
        kept += joined.size();
      }
  EXPECT_GT(kept, 500u);
}

// A table without key columns joined on one of its columns is read for
// each outer row through an index of its rows by value (on the engine's
// own route): rows added since the index was made are met too.
TEST_P(RecordSetWalkRoutes, ARowAddedAheadOfAJoinOnAColumnOfAKeylessTableIsMet) {
  ASSERT_EQ(Execute("create table o (k integer, v integer, primary key (k))"), "0 ");
  ASSERT_EQ(Execute("create table x (w integer, n integer)"), "0 ");
  ASSERT_EQ(Execute("insert into o (k, v) values (1, 1), (2, 2), (3, 3), (4, 4)"), "0 ");
  ASSERT_EQ(Execute("insert into x (w, n) values (1, 10), (2, 20), (3, 30), (4, 40)"), "0 ");
  TakeRoute(GetParam());
  RuntimeObject* rs = Select("select o.k, x.n from o, x where x.w = o.v");
  ASSERT_NE(rs, nullptr);
  std::vector<std::string> rows{Current(rs)};
  cursorMoveNext(rs);
  rows.push_back(Current(rs));  // the second outer row: x started again
  ASSERT_EQ(Execute("insert into x (w, n) values (3, 31), (4, 41)"), "0 ");
  for (cursorMoveNext(rs); !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) rows.push_back(Current(rs));
  RuntimeUnlockObject(rs);
  std::sort(rows.begin() + 2, rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"1|10", "2|20", "3|30", "3|31", "4|40", "4|41"}));
}

INSTANTIATE_TEST_SUITE_P(Routes, RecordSetWalkRoutes,
                         ::testing::Values(kOwnRoute, kCallbackTable, kNoPlan));

// ---------------------------------------------------------------------------
// The generator.

struct TRow {
  int v;
  std::string s;
};

struct Tables {
  std::map<int, TRow> t;
  std::map<int, int> u;  // k -> w
  std::map<int, int> x;  // k -> w, a table without key columns
};

enum Kind {
  kWhole,      // every row of t
  kRange,      // k > a and k < b
  kBetween,    // k >= a and k <= b, written the other way round
  kFilter,     // v < c
  kJoinKeyed,  // t joined with u on the key
  kJoinIds,    // t joined with x, whose rows are ordered by record id
  kJoinRange,  // t joined with u, t's keys between a and b
  kJoinOuterU, // u joined with t: u walked, t sought for each of its rows
  kJoinValue,  // t joined with u on t's v and u's w, no key of either
  kOrdered,    // ORDER BY v, read from the sorted copy
  kKinds
};

struct Reader {
  Kind kind;
  int a = 0, b = 0, c = 0;
  RuntimeObject* rs = nullptr;
  bool atEnd = false;
  int position = 0;      // as the RecordSet counts its rows: its moves go back by it
  int key = 0;           // of the current row
  // kJoinValue: the key of the current row of u, and the value t's row
  // held when the walk reached it.
  int inner = 0, bound = 0;
  std::string reached;   // the current row as the walk reached it
  std::vector<std::string> sorted;  // kOrdered: the rows, sorted when made
  size_t at = 0;
  // The texts its fields were set to since it moved (by field, from 0):
  // they read so until it moves on, whatever Update made of them.
  std::map<int, std::string> edits;
};

// The row's text with the edits in place of its fields' values.
std::string WithEdits(const std::string& row, const std::map<int, std::string>& edits) {
  if (edits.empty() || row.empty()) return row;
  std::vector<std::string> fields(1);
  for (char c : row) {
    if (c == '|') fields.emplace_back();
    else fields.back() += c;
  }
  std::string line;
  for (size_t i = 0; i < fields.size(); i++) {
    auto e = edits.find((int)i);
    line += (i ? "|" : "") + (e == edits.end() ? fields[i] : e->second);
  }
  return line;
}

class Walker {
 public:
  Walker(RecordSetWalkTest* test, uint32_t seed) : test_(test), random_(seed) {}

  std::string Sql(const Reader& r) const {
    switch (r.kind) {
      case kWhole: return "select k, s, v from t";
      case kRange:
        return "select k, s, v from t where k > " + std::to_string(r.a) + " and k < " +
               std::to_string(r.b);
      case kBetween:
        return "select k, v from t where k <= " + std::to_string(r.b) + " and k >= " +
               std::to_string(r.a);
      case kFilter: return "select k, v from t where v < " + std::to_string(r.c);
      case kJoinKeyed: return "select t.k, t.v, u.w from t, u where t.k = u.k";
      case kJoinIds: return "select t.k, t.s, x.w from t, x where x.k = t.k";
      case kJoinRange:
        return "select t.k, t.v, u.w from t, u where t.k > " + std::to_string(r.a) +
               " and u.k = t.k and t.k < " + std::to_string(r.b);
      case kJoinOuterU: return "select u.k, u.w, t.v from u, t where t.k = u.k";
      case kJoinValue: {
        // Either side first (the engine gets u's column on the left either
        // way), and now and then with a range of u's keys.
        std::string on = r.c % 2 ? "u.w = t.v" : "t.v = u.w";
        if (r.c % 3 == 0) on += " and u.k < " + std::to_string(r.b);
        return "select t.k, t.v, u.k, u.w from t, u where " + on;
      }
      case kOrdered: return "select k, v from t order by v";
      default: return "";
    }
  }
  // The row of key k as reader r shows it, from the tables now; empty when
  // the reader keeps no such row.
  std::string Shown(const Reader& r, int k) const {
    auto row = model_.t.find(k);
    if (row == model_.t.end()) return "";
    const TRow& v = row->second;
    std::string ks = std::to_string(k), vs = std::to_string(v.v);
    switch (r.kind) {
      case kWhole: return ks + "|" + v.s + "|" + vs;
      case kRange: return k > r.a && k < r.b ? ks + "|" + v.s + "|" + vs : "";
      case kBetween: return k >= r.a && k <= r.b ? ks + "|" + vs : "";
      case kFilter: return v.v < r.c ? ks + "|" + vs : "";
      case kJoinKeyed:
      case kJoinRange: {
        auto u = model_.u.find(k);
        if (r.kind == kJoinRange && (k <= r.a || k >= r.b)) return "";
        return u == model_.u.end() ? "" : ks + "|" + vs + "|" + std::to_string(u->second);
      }
      case kJoinOuterU: {
        auto u = model_.u.find(k);
        return u == model_.u.end() ? "" : ks + "|" + std::to_string(u->second) + "|" + vs;
      }
      case kJoinIds: {
        auto x = model_.x.find(k);
        return x == model_.x.end() ? "" : ks + "|" + v.s + "|" + std::to_string(x->second);
      }
      default: return "";
    }
  }
  // The keys of the table reader r walks, in order.
  std::vector<int> WalkedKeys(const Reader& r, bool first, int after) const {
    std::vector<int> keys;
    auto add = [&](const auto& table) {
      for (auto it = first ? table.begin() : table.upper_bound(after); it != table.end(); ++it)
        keys.push_back(it->first);
    };
    if (r.kind == kJoinOuterU) add(model_.u);
    else add(model_.t);
    return keys;
  }
  // Reader r moved to its next row (the first when opened) in the model.
  void Advance(Reader& r, bool first) {
    r.edits.clear();
    r.position = first ? 0 : r.position + 1;
    if (r.kind == kOrdered) {
      if (!first) r.at++;
      r.atEnd = r.at >= r.sorted.size();
      if (!r.atEnd) r.reached = r.sorted[r.at];
      return;
    }
    if (r.kind == kJoinValue) return AdvanceOnValues(r, first);
    for (int k : WalkedKeys(r, first, r.key)) {
      std::string shown = Shown(r, k);
      if (shown.empty()) continue;
      r.key = k;
      r.reached = shown;
      r.atEnd = false;
      return;
    }
    r.atEnd = true;
  }
  // kJoinValue: whether u's row (key ik, value w) joins t's row reached
  // with the value bound that holds the value now.
  bool JoinsValue(const Reader& r, int ik, int w, int bound, int now) const {
    return w == bound && w == now && (r.c % 3 != 0 || ik < r.b);
  }
  static std::string ValueRow(int ok, int ik, int w) {
    std::string ws = std::to_string(w);
    return std::to_string(ok) + "|" + ws + "|" + std::to_string(ik) + "|" + ws;
  }
  // The value of the reader's current row of t: as the table holds it, or
  // as it was reached once it is gone.
  int OuterValue(const Reader& r) const {
    auto row = model_.t.find(r.key);
    return row == model_.t.end() ? r.bound : row->second.v;
  }
  void AdvanceOnValues(Reader& r, bool first) {
    r.atEnd = false;
    if (!first) {
      int now = OuterValue(r);
      for (auto u = model_.u.upper_bound(r.inner); u != model_.u.end(); ++u)
        if (JoinsValue(r, u->first, u->second, r.bound, now)) {
          r.inner = u->first;
          r.reached = ValueRow(r.key, u->first, u->second);
          return;
        }
    }
    for (auto t = first ? model_.t.begin() : model_.t.upper_bound(r.key); t != model_.t.end();
         ++t)
      for (const auto& u : model_.u)
        if (JoinsValue(r, u.first, u.second, t->second.v, t->second.v)) {
          r.key = t->first;
          r.bound = t->second.v;
          r.inner = u.first;
          r.reached = ValueRow(t->first, u.first, u.second);
          return;
        }
    r.atEnd = true;
  }

  // Reader r moved to its row n (from 0) as the table stands, or past its
  // end (n -1: its last row): the result is read again from its first row.
  void MoveTo(Reader& r, int n) {
    r.edits.clear();
    std::vector<std::pair<int, std::string>> rows;
    std::vector<std::pair<int, int>> inner;  // kJoinValue: u's key, t's value
    if (r.kind == kOrdered) {
      for (const std::string& row : r.sorted) rows.push_back({0, row});
    } else if (r.kind == kJoinValue) {
      for (const auto& t : model_.t)
        for (const auto& u : model_.u)
          if (JoinsValue(r, u.first, u.second, t.second.v, t.second.v)) {
            rows.push_back({t.first, ValueRow(t.first, u.first, u.second)});
            inner.push_back({u.first, t.second.v});
          }
    } else {
      for (int k : WalkedKeys(r, true, 0)) {
        std::string shown = Shown(r, k);
        if (!shown.empty()) rows.push_back({k, shown});
      }
    }
    if (n < 0) n = rows.empty() ? 0 : (int)rows.size() - 1;
    r.position = n;
    r.at = (size_t)n;
    r.atEnd = (size_t)n >= rows.size();
    if (r.atEnd) return;
    r.key = rows[n].first;
    r.reached = rows[n].second;
    if (r.kind == kJoinValue) std::tie(r.inner, r.bound) = inner[n];
  }
  // The current row's values now: its row as the table holds it, or as it
  // was reached once it is gone (the join's and the sorted result's rows
  // are checked where they are reached).
  std::string Now(const Reader& r) const {
    std::string shown;
    if (r.kind == kWhole || r.kind == kRange || r.kind == kBetween || r.kind == kFilter) {
      auto row = model_.t.find(r.key);
      if (row != model_.t.end()) {
        std::string ks = std::to_string(r.key), vs = std::to_string(row->second.v);
        shown = r.kind == kWhole || r.kind == kRange ? ks + "|" + row->second.s + "|" + vs
                                                     : ks + "|" + vs;
      }
    }
    return WithEdits(shown.empty() ? r.reached : shown, r.edits);
  }

  void Open() {
    Reader r;
    r.kind = (Kind)Pick(kKinds);
    r.a = Pick(kKeys) - 20;
    r.b = r.a + 20 + Pick(kKeys / 2);
    r.c = 10 + Pick(80);
    if (r.kind == kOrdered) {
      std::vector<std::pair<std::pair<int, int>, std::string>> rows;
      for (const auto& row : model_.t)
        rows.push_back({{row.second.v, row.first},
                        std::to_string(row.first) + "|" + std::to_string(row.second.v)});
      std::sort(rows.begin(), rows.end());
      for (const auto& row : rows) r.sorted.push_back(row.second);
    }
    r.rs = test_->Select(Sql(r));
    Log("open #" + std::to_string(readers_.size()) + " " + Sql(r));
    Check(r.rs != nullptr, "SELECT failed: " + test_->Error());
    if (!r.rs) return;
    Advance(r, true);
    CheckRow(r, "opened");
    readers_.push_back(r);
  }
  void Close(size_t i) {
    Log("close #" + std::to_string(i));
    RuntimeUnlockObject(readers_[i].rs);
    readers_.erase(readers_.begin() + i);
  }
  // MovePrevious, MoveFirst and MoveLast: the result read again from its
  // first row.
  void MoveBack(Reader& r) {
    int how = Pick(3);
    Log(std::string(how == 0 ? "MovePrevious" : how == 1 ? "MoveFirst" : "MoveLast") + " #" +
        std::to_string(&r - readers_.data()));
    if (how == 0) {
      CursorMovePrev(r.rs);
      if (r.position == 0) {
        // On its first row it stays there: only its edits go.
        r.edits.clear();
        return Reread(r);
      }
      MoveTo(r, r.position - 1);
    } else if (how == 1) {
      CursorMoveFirst(r.rs);
      MoveTo(r, 0);
    } else {
      CursorMoveLast(r.rs);
      MoveTo(r, -1);
    }
    CheckRow(r, "moved back");
  }
  void MoveNext(Reader& r) {
    if (r.atEnd) return;
    Log("MoveNext #" + std::to_string(&r - readers_.data()));
    cursorMoveNext(r.rs);
    Advance(r, false);
    CheckRow(r, "MoveNext");
  }
  void CheckRow(Reader& r, const std::string& what) {
    bool eof = cursorEOFGetter(r.rs, 0);
    Check(eof == r.atEnd, what + ": " + (eof ? "at the end, expected " + r.reached
                                              : "on " + RecordSetWalkTest::Current(r.rs) +
                                                    ", expected the end"));
    if (!eof && !r.atEnd) {
      std::string got = RecordSetWalkTest::Current(r.rs);
      Check(got == r.reached, what + ": " + got + ", expected " + r.reached);
    }
    // The model goes on from where the RecordSet stands, so that one
    // difference is reported once.
    r.atEnd = eof;
    std::string got = eof ? "" : RecordSetWalkTest::Current(r.rs);
    if (!eof && got != r.reached && r.kind != kOrdered) {
      r.key = atoi(got.c_str());
      r.reached = got;
      if (r.kind == kJoinValue) {
        // "t.k|t.v|u.k|u.w"
        size_t third = got.find('|', got.find('|') + 1);
        r.inner = atoi(got.c_str() + third + 1);
        r.bound = atoi(got.c_str() + got.rfind('|') + 1);
      }
    }
  }
  void Reread(Reader& r) {
    if (r.atEnd || r.kind == kJoinKeyed || r.kind == kJoinIds || r.kind == kJoinRange ||
        r.kind == kJoinOuterU || r.kind == kJoinValue)
      return;
    std::string got = RecordSetWalkTest::Current(r.rs), expected = Now(r);
    Check(got == expected, "the current row read again: " + got + ", expected " + expected);
  }

  // Update and DeleteRecord of the current row through the RecordSet.
  bool OwnChanges(const Reader& r) const {
    // (kWhole and kRange show k, s, v; kBetween and kFilter k, v.)
    return !r.atEnd && (r.kind == kWhole || r.kind == kRange || r.kind == kBetween ||
                        r.kind == kFilter);
  }
  void OwnUpdate(Reader& r) {
    if (!OwnChanges(r)) return;
    bool texts = r.kind == kWhole || r.kind == kRange;
    int v = Pick(100);
    std::string s = Text();
    Log("Update #" + std::to_string(&r - readers_.data()) + " v=" + std::to_string(v));
    cursorEdit(r.rs);
    test_->Set(r.rs, texts ? 3 : 2, std::to_string(v));
    r.edits[texts ? 2 : 1] = std::to_string(v);
    if (texts && Pick(2)) {
      test_->Set(r.rs, 2, s);
      r.edits[1] = s;
    }
    // Now and then the row goes to a key behind the walk (one ahead, the
    // walk would pass over: a cursor does not meet a row it moved again).
    if (Pick(5) == 0 && r.key > 0) {
      std::string k = std::to_string(r.key - 1 - Pick(std::min(r.key, 40)));
      Log("  and k=" + k);
      test_->Set(r.rs, 1, k);
      r.edits[0] = k;
    }
    cursorUpdate(r.rs);
    // Every edit since the RecordSet moved is written, those an Update
    // before wrote too (the edits stay until it moves).
    auto row = model_.t.find(r.key);
    auto key = r.edits.find(0);
    int to = key == r.edits.end() ? r.key : atoi(key->second.c_str());
    int32_t expected = row == model_.t.end() ? kQndbNoSuchTable
                       : to != r.key && model_.t.count(to) ? kQndbPrimaryKeyViolation
                                                            : 0;
    Check(test_->EngineError() == expected,
          "Update of " + std::to_string(r.key) + ": " + std::to_string(test_->EngineError()));
    if (expected) return;
    TRow changed = row->second;
    for (const auto& e : r.edits) {
      if (e.first == 0) continue;
      if (texts && e.first == 1) changed.s = e.second;
      else changed.v = atoi(e.second.c_str());
    }
    model_.t.erase(row);
    model_.t[to] = changed;
  }
  void OwnDelete(Reader& r) {
    if (!OwnChanges(r)) return;
    Log("DeleteRecord #" + std::to_string(&r - readers_.data()));
    cursorDeleteRecord(r.rs);
    auto row = model_.t.find(r.key);
    int32_t expected = row == model_.t.end() ? kQndbNoSuchTable : 0;
    Check(test_->EngineError() == expected, "DeleteRecord of " + std::to_string(r.key) + ": " +
                                                std::to_string(test_->EngineError()));
    if (row != model_.t.end()) model_.t.erase(row);
  }

  // A statement, and its error: none where the model took the change,
  // 2005 where a key it would give is taken (nothing changed then).
  void Statement(const std::string& sql, bool ok, const Tables& after) {
    std::string error = test_->Execute(sql);
    Log(sql.substr(0, 90) + " -> " + error);
    Check(error == (ok ? "0 " : "2005 Insert failed: primary key violation") ||
              (!ok && error == "2005 Update failed: primary key violation"),
          sql + ": " + error);
    if (ok) model_ = after;
    statements_++;
  }
  // The join columns of the rows a join on values stands on, or of rows
  // just ahead of them or behind: t's v (the first table's) and u's w, to
  // values that join.
  void ChangeJoinColumn() {
    Tables after = model_;
    std::string v = std::to_string(Pick(11));
    const Reader* on = nullptr;
    for (const Reader& r : readers_)
      if (r.kind == kJoinValue && !r.atEnd && (!on || Pick(2))) on = &r;
    int k = Pick(kKeys), near = 3 * (Pick(5) - 2);
    switch (Pick(4)) {
      case 0:  // t's row the join stands on, or one next to it
      case 1: {
        if (on) k = on->key + (Pick(2) ? 0 : near);
        if (after.t.count(k)) after.t[k].v = std::stoi(v);
        return Statement("update t set v = " + v + " where k = " + std::to_string(k), true,
                         after);
      }
      case 2: {  // rows of t around it
        if (on) k = on->key - 6;
        std::string range =
            " where k > " + std::to_string(k) + " and k < " + std::to_string(k + 13);
        for (auto it = after.t.upper_bound(k); it != after.t.end() && it->first < k + 13; ++it)
          it->second.v = std::stoi(v);
        return Statement("update t set v = " + v + range, true, after);
      }
      default: {  // u's row the join stands on, or one next to it
        if (on) k = on->inner + (Pick(2) ? 0 : near);
        if (after.u.count(k)) after.u[k] = std::stoi(v);
        return Statement("update u set w = " + v + " where k = " + std::to_string(k), true,
                         after);
      }
    }
  }
  void Change() {
    if (Pick(5) == 0) return ChangeJoinColumn();
    Tables after = model_;
    int k = Pick(kKeys), k2 = Pick(kKeys), width = 1 + Pick(30);
    std::string ks = std::to_string(k), v = std::to_string(Pick(100)), s = Text();
    std::string range = " where k > " + ks + " and k < " + std::to_string(k + width);
    switch (Pick(15)) {
      case 0:
      case 1: {  // one row, or two of which the second may fail
        bool ok = !model_.t.count(k);
        after.t[k] = {std::stoi(v), s};
        std::string sql = "insert into t (k, v, s) values (" + ks + ", " + v + ", '" + s + "')";
        if (Pick(3) == 0 && !partialFailures_) {
          ok = ok && !after.t.count(k2);
          after.t[k2] = {7, "second"};
          sql += ", (" + std::to_string(k2) + ", 7, 'second')";
        }
        return Statement(sql, ok, after);
      }
      case 2: {
        for (auto it = after.t.upper_bound(k); it != after.t.end() && it->first < k + width; ++it)
          it->second = {std::stoi(v), s};
        return Statement("update t set v = " + v + ", s = '" + s + "'" + range, true, after);
      }
      case 3: {
        int c = Pick(100);
        for (auto& row : after.t)
          if (row.second.v < c) row.second.v = std::stoi(v);
        return Statement("update t set v = " + v + " where v < " + std::to_string(c), true,
                         after);
      }
      case 4: {  // a row to another key: fails where the key is taken
        std::vector<int> moved;
        for (auto it = after.t.upper_bound(k); it != after.t.end() && it->first < k + width; ++it)
          moved.push_back(it->first);
        bool ok = moved.empty() ||
                  (moved.size() == 1 && (k2 == moved[0] || !after.t.count(k2)));
        if (partialFailures_ && moved.size() > 1) return;
        if (moved.size() == 1) {
          TRow row = after.t[moved[0]];
          after.t.erase(moved[0]);
          after.t[k2] = row;
        }
        return Statement("update t set k = " + std::to_string(k2) + range, ok, after);
      }
      case 5:
      case 6: {
        after.t.erase(after.t.upper_bound(k), after.t.lower_bound(k + width));
        return Statement("delete from t" + range, true, after);
      }
      case 7: {
        after.t.erase(k);
        return Statement("delete from t where k = " + ks, true, after);
      }
      case 8: {
        bool ok = !model_.u.count(k);
        after.u[k] = std::stoi(v);
        return Statement("insert into u (k, w) values (" + ks + ", " + v + ")", ok, after);
      }
      case 9: {
        after.u.erase(after.u.upper_bound(k), after.u.lower_bound(k + width));
        return Statement("delete from u" + range, true, after);
      }
      case 10: {
        // A key x never held: its rows are told apart by their record ids
        // alone, and one row of a key joins each row of t at most once.
        if (xKeys_.count(k)) return;
        xKeys_.insert(k);
        after.x[k] = std::stoi(v);
        return Statement("insert into x (k, w) values (" + ks + ", " + v + ")", true, after);
      }
      case 11: {
        after.x.erase(after.x.upper_bound(k), after.x.lower_bound(k + width));
        return Statement("delete from x" + range, true, after);
      }
      case 13: {
        for (auto it = after.u.upper_bound(k); it != after.u.end() && it->first < k + width; ++it)
          it->second = std::stoi(v);
        return Statement("update u set w = " + v + range, true, after);
      }
      case 14: return ChangeKeyless(after, k, k2, width, v);
      case 12: {  // a statement a failed read stops half way: undone whole
        if (partialFailures_) return;
        after.t.erase(after.t.upper_bound(k), after.t.lower_bound(k + 3 * width));
        qndb::FaultPlan plan;
        plan.kinds = qndb::kFaultRead;
        plan.failAt = 1 + Pick(4);
        qndb::SetFaultPlan(plan);
        std::string sql =
            "delete from t where k > " + ks + " and k < " + std::to_string(k + 3 * width);
        std::string error = test_->Execute(sql);
        qndb::ClearFaultPlan();
        Log(sql + " (a read fails) -> " + error);
        Check(error == "0 " || error.substr(0, 5) == "2013 ", sql + ": " + error);
        if (error == "0 ") model_ = after;
        statements_++;
        // Where the failed read kept blocks of the transaction from being
        // written out, the transaction must be rolled back (every change is
        // refused until then, with that reason).
        if (engine_->file->mustRollBack) Rollback();
        return;
      }
    }
  }
  // An UPDATE of x, the table without key columns: of w over a range of
  // k, or of one row's k to a key x never held.
  void ChangeKeyless(Tables& after, int k, int k2, int width, const std::string& v) {
    if (Pick(2) == 0) {
      for (auto it = after.x.upper_bound(k); it != after.x.end() && it->first < k + width; ++it)
        it->second = std::stoi(v);
      return Statement("update x set w = " + v + " where k > " + std::to_string(k) +
                           " and k < " + std::to_string(k + width),
                       true, after);
    }
    auto row = after.x.lower_bound(k);
    if (row == after.x.end() || xKeys_.count(k2)) return;
    xKeys_.insert(k2);
    std::string from = std::to_string(row->first);
    after.x[k2] = row->second;
    after.x.erase(row->first);
    return Statement("update x set k = " + std::to_string(k2) + " where k = " + from, true, after);
  }
  void Commit() {
    Log("commit");
    if (Pick(2)) databaseCommit(test_->db);
    else test_->Execute("commit");
    Check(test_->EngineError() == 0, "commit: " + test_->Error());
    committed_ = model_;
  }
  void Rollback() {
    Log("rollback");
    if (Pick(2)) databaseRollback(test_->db);
    else test_->Execute("rollback");
    Check(test_->EngineError() == 0, "rollback: " + test_->Error());
    model_ = committed_;
  }

  void Setup() {
    ASSERT_EQ(test_->Execute("create table t (k integer, v integer, s varchar(250), "
                             "primary key (k))"),
              "0 ");
    ASSERT_EQ(test_->Execute("create table u (k integer, w integer, primary key (k))"), "0 ");
    ASSERT_EQ(test_->Execute("create table x (k integer, w integer)"), "0 ");
    for (int k = 0; k < kKeys; k += 3) {
      TRow row{Pick(100), Text()};
      model_.t[k] = row;
      ASSERT_EQ(test_->Execute("insert into t (k, v, s) values (" + std::to_string(k) + ", " +
                               std::to_string(row.v) + ", '" + row.s + "')"),
                "0 ");
      if (Pick(2)) {
        model_.u[k] = k % 11;
        ASSERT_EQ(test_->Execute("insert into u (k, w) values (" + std::to_string(k) + ", " +
                                 std::to_string(k % 11) + ")"),
                  "0 ");
      }
      if (Pick(3) == 0) {
        model_.x[k] = k % 13;
        xKeys_.insert(k);
        ASSERT_EQ(test_->Execute("insert into x (k, w) values (" + std::to_string(k) + ", " +
                                 std::to_string(k % 13) + ")"),
                  "0 ");
      }
    }
    ASSERT_EQ(test_->Execute("commit"), "0 ");
    committed_ = model_;
    test_->BoundCache();
    engine_ = BuiltinEngineOf(test_->Db());
  }

  // Runs the commands; the first differences are reported with the steps
  // that led to them.
  void Run(int commands) {
    for (step_ = 0; step_ < commands && failures_ < 5; step_++) {
      // An engine reached through its callback table alone clears its own
      // errors, and trims its cache, as each call of the application
      // begins (the Database class does so for the built-in engine).
      if (test_->Db()->engine != BuiltinEngineTable())
        BuiltinEngineBeginCall(test_->Db()->engineHandle);
      if (readers_.size() < 2 || (readers_.size() < 4 && Pick(20) == 0)) Open();
      size_t i = Pick((int)readers_.size());
      if (readers_.empty()) continue;
      Reader& r = readers_[i];
      int what = Pick(100);
      if (what < 43) MoveNext(r);
      else if (what < 45) MoveBack(r);
      else if (what < 50) Reread(r);
      else if (what < 54) OwnUpdate(r);
      else if (what < 56) OwnDelete(r);
      else if (what < 88) Change();
      else if (what < 92) Commit();
      else if (what < 95) Rollback();
      else if (what < 98 || r.atEnd) Close(i);
      if (what >= 56 && what < 95) {
        // After a change the readers' current rows are read again.
        for (Reader& other : readers_) Reread(other);
      }
    }
    while (!readers_.empty()) {
      // Each is read to its end.
      for (int n = 0; n < 2 * kKeys && !readers_.back().atEnd; n++) MoveNext(readers_.back());
      Close(readers_.size() - 1);
    }
  }
  int statements() const { return statements_; }
  // The engine cannot undo a statement that fails half way (one reached
  // through its callback table): no statement does.
  void NoPartialFailures() { partialFailures_ = true; }

 private:
  static const int kKeys = 600;
  int Pick(int n) { return n <= 1 ? 0 : (int)(random_() % (uint32_t)n); }
  std::string Text() {
    std::string s(20 + Pick(221), 'a' + (char)Pick(26));
    s[0] = 'A' + (char)Pick(26);
    return s;
  }
  void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::string steps;
    if (failures_++ < 3)
      for (size_t i = log_.size() > 25 ? log_.size() - 25 : 0; i < log_.size(); i++)
        steps += "\n  " + log_[i];
    ADD_FAILURE() << "step " << step_ << ": " << what << steps;
  }
  void Log(const std::string& what) {
    log_.push_back(std::to_string(step_) + ": " + what);
    if (log_.size() > 100) log_.erase(log_.begin(), log_.begin() + 50);
  }

  RecordSetWalkTest* test_;
  qndbEngine* engine_ = nullptr;
  std::mt19937 random_;
  Tables model_, committed_;
  std::set<int> xKeys_;
  std::vector<Reader> readers_;
  std::vector<std::string> log_;
  int step_ = 0;
  int failures_ = 0;
  int statements_ = 0;
  bool partialFailures_ = false;
};

class RecordSetWalkSeeds : public RecordSetWalkTest,
                           public ::testing::WithParamInterface<std::tuple<uint32_t, Route>> {};

TEST_P(RecordSetWalkSeeds, EveryRowStandingIsReturnedOnceInKeyOrder) {
  Walker walker(this, std::get<0>(GetParam()));
  walker.Setup();
  if (HasFatalFailure()) return;
  Route route = std::get<1>(GetParam());
  TakeRoute(route);
  if (route != kOwnRoute) walker.NoPartialFailures();
  walker.Run(2000);
  EXPECT_GT(walker.statements(), 300);
}

// Seeds 1 to 8, or those QN_WALK_SEEDS names ("FIRST-LAST", for a longer
// run by hand).
std::vector<uint32_t> WalkSeeds() {
  uint32_t first = 1, last = 8;
  if (const char* range = getenv("QN_WALK_SEEDS")) {
    char* end;
    first = (uint32_t)strtoul(range, &end, 10);
    last = *end == '-' ? (uint32_t)strtoul(end + 1, nullptr, 10) : first;
  }
  std::vector<uint32_t> seeds;
  for (uint32_t seed = first; seed <= last && seeds.size() < 100000; seed++) seeds.push_back(seed);
  return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecordSetWalkSeeds,
                         ::testing::Combine(::testing::ValuesIn(WalkSeeds()),
                                            ::testing::Values(kOwnRoute, kCallbackTable,
                                                              kNoPlan)));

}  // namespace
