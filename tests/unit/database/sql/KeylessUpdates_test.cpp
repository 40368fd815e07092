// The loops an application writes to change every row of a table once
// while a RecordSet reads it: for each row read, an UPDATE of that row by
// its k (or of a row the walk has not reached yet, or a second RecordSet's
// Edit and Update), then MoveNext. Every row is read exactly once and
// changed exactly once, with key columns or without: a row of a table
// without them is known by its record id, which an update keeps, so the
// row keeps its place in the walk. The rows grow with each update, so that
// leaves fill and split under the walk.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "database/sql/SqlFixture.h"

using namespace sqltest;

namespace {

class KeylessUpdatesTest : public SqlDatabase {
 protected:
  KeylessUpdatesTest() : SqlDatabase("/dev/shm") {}
  std::string Execute(const std::string& sql) {
    databaseSQLExecute(db, string(sql.c_str()).Storage());
    return Error();
  }
  static int32_t Field(RuntimeObject* rs, int32_t i) {
    RuntimeObject* field = cursorGetFieldByIndex(rs, i);
    int32_t v = cursorFieldIntegerValueGetter(field, 0);
    RuntimeUnlockObject(field);
    return v;
  }
  static void SetField(RuntimeObject* rs, int32_t i, const std::string& text) {
    RuntimeObject* field = cursorGetFieldByIndex(rs, i);
    cursorFieldStringValueSetter(field, 0, string(text.c_str()).Storage());
    RuntimeUnlockObject(field);
  }
  // The text of a row whose v is v: longer for each update.
  static std::string Text(int32_t k, int32_t v) {
    return std::string(8 + (size_t)(k % 5) * 4 + (size_t)v * 24, (char)('a' + k % 26));
  }
  void Fill(int32_t rows, bool keyed) {
    std::string columns = "k integer, v integer, s varchar(250)";
    ASSERT_EQ(
        Execute("create table " + table + " (" + columns + (keyed ? ", primary key (k))" : ")")),
        "0 ");
    for (int32_t k = 0; k < rows; k++)
      ASSERT_EQ(Execute("insert into " + table + " (k, v, s) values (" + std::to_string(k) +
                        ", 0, '" + Text(k, 0) + "')"),
                "0 ");
    ASSERT_EQ(Execute("commit"), "0 ");
  }
  std::string table = "t";
};

enum How {
  kOwnRow,     // UPDATE ... WHERE k = <the row read>
  kAhead,      // UPDATE ... WHERE k = <the row read + half the rows>, wrapping around
  kRecordSet,  // a second RecordSet on the row read: Edit, the fields set, Update
};

struct Case {
  int32_t rows;
  bool keyed;
  How how;
};

class KeylessUpdatesLoops : public KeylessUpdatesTest,
                            public ::testing::WithParamInterface<Case> {};

TEST_P(KeylessUpdatesLoops, AWalkThatUpdatesRowsMeetsEachRowOnceAndEachIsUpdatedOnce) {
  const Case& c = GetParam();
  Fill(c.rows, c.keyed);
  if (HasFatalFailure()) return;
  std::map<int32_t, int32_t> v;  // by k: the value it holds now
  for (int32_t k = 0; k < c.rows; k++) v[k] = 0;
  std::vector<int32_t> read(c.rows, 0);
  int32_t reads = 0, wrong = 0, failed = 0;
  RuntimeObject* rs = Select("select k, v from " + table);
  ASSERT_NE(rs, nullptr) << Error();
  for (; !cursorEOFGetter(rs, 0) && reads < 2 * c.rows; cursorMoveNext(rs), reads++) {
    int32_t k = Field(rs, 1);
    ASSERT_TRUE(k >= 0 && k < c.rows) << k;
    read[k]++;
    // The row as it stands now: updated already when the loop reached
    // it after its update.
    wrong += Field(rs, 2) != v[k];
    int32_t target = c.how == kAhead ? (k + c.rows / 2) % c.rows : k;
    int32_t to = v[target] + 1;
    if (c.how == kRecordSet) {
      RuntimeObject* edit =
          Select("select v, s from " + table + " where k = " + std::to_string(target));
      ASSERT_NE(edit, nullptr) << Error();
      ASSERT_FALSE(cursorEOFGetter(edit, 0));
      cursorEdit(edit);
      SetField(edit, 1, std::to_string(to));
      SetField(edit, 2, Text(target, to));
      cursorUpdate(edit);
      failed += ErrorCode() != 0;
      RuntimeUnlockObject(edit);
    } else {
      failed += Execute("update " + table + " set v = " + std::to_string(to) + ", s = '" +
                        Text(target, to) + "' where k = " + std::to_string(target)) != "0 ";
    }
    v[target] = to;
  }
  RuntimeUnlockObject(rs);
  EXPECT_EQ(reads, c.rows);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(wrong, 0);
  int32_t missed = 0, twice = 0;
  for (int32_t n : read) missed += n == 0, twice += n > 1;
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(twice, 0);
  // Every row holds v = 1 and its text, as sqlite3 leaves them.
  int32_t ones = 0;
  RuntimeObject* all = Select("select k, v, s from " + table);
  ASSERT_NE(all, nullptr);
  for (; !cursorEOFGetter(all, 0); cursorMoveNext(all)) {
    int32_t k = Field(all, 1);
    RuntimeObject* field = cursorGetFieldByIndex(all, 3);
    string s = string::Adopt(cursorFieldStringValueGetter(field, 0));
    RuntimeUnlockObject(field);
    ones += Field(all, 2) == 1 && std::string(s.IsEmpty() ? "" : s.CString()) == Text(k, 1);
  }
  RuntimeUnlockObject(all);
  EXPECT_EQ(ones, c.rows);
  ASSERT_EQ(Execute("commit"), "0 ");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const char* how[] = {"OwnRow", "Ahead", "RecordSet"};
  return std::string(info.param.keyed ? "Keyed" : "Keyless") + std::to_string(info.param.rows) +
         how[info.param.how];
}

INSTANTIATE_TEST_SUITE_P(Cases, KeylessUpdatesLoops,
                         ::testing::Values(Case{1000, false, kOwnRow}, Case{1000, false, kAhead},
                                           Case{1000, false, kRecordSet}, Case{1000, true, kAhead},
                                           Case{5000, false, kOwnRow}, Case{5000, false, kAhead}),
                         CaseName);

}  // namespace
