// The sort of SELECT results on its own: rows from a source in memory,
// sorted with budgets small enough that they go through the run files on
// disk, against the same rows sorted in memory; rows bigger than the
// budget; and the run files gone after the result, also when writing them
// fails.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "database/sql/SqlGroup.h"
#include "database/sql/SqlRowRecord.h"
#include "database/sql/SqlSorted.h"

namespace {

SqlValue Text(const std::string& s) {
  SqlValue v;
  v.type = kDbTypeText;
  v.bytes = s;
  return v;
}

SqlValue Integer(int32_t n) {
  SqlValue v;
  v.type = kDbTypeInteger;
  v.bytes.assign((const char*)&n, 4);
  return v;
}

class RowsSource : public SqlRowSource {
 public:
  RowsSource(std::vector<SqlRow> rows, int32_t columns) : rows_(std::move(rows)), columns_(columns) {}
  bool First() override { return (at_ = 0) < (int32_t)rows_.size(); }
  bool Next() override { return ++at_ < (int32_t)rows_.size(); }
  int32_t ColumnCount() override { return columns_; }
  std::string ColumnName(int32_t i) override { return "c" + std::to_string(i); }
  SqlValue Value(int32_t i) override { return rows_[at_][i]; }

 private:
  std::vector<SqlRow> rows_;
  int32_t columns_;
  int32_t at_ = -1;
};

// A value's text: "n<number>", "t<bytes>" or "-" for none.
std::string Show(const SqlValue& v) {
  double n;
  if (v.IsNull()) return "-";
  if (SqlValueNumber(v, &n)) {
    if (std::isnan(n)) return "nnan";
    char text[32];
    snprintf(text, sizeof text, "n%g", n);
    return text;
  }
  return "t" + v.bytes;
}

std::vector<std::string> Lines(SqlRowSource* rows) {
  std::vector<std::string> lines;
  for (bool ok = rows->First(); ok; ok = rows->Next()) {
    std::string line;
    for (int32_t i = 0; i < rows->ColumnCount(); i++) line += Show(rows->Value(i)) + "|";
    lines.push_back(line);
  }
  return lines;
}

// The rows sorted with the budget given (and the merges it took).
std::vector<std::string> Sorted(const std::vector<SqlRow>& rows, int32_t columns,
                                const std::vector<SqlSortKey>& keys, int32_t budget,
                                int32_t* merges) {
  SqlSetSortBudget(budget);
  SqlError error;
  SqlRowSource* sorted = SqlOpenSorted(new RowsSource(rows, columns), keys, &error, merges);
  SqlSetSortBudget(0);
  EXPECT_NE(sorted, nullptr) << error.message;
  if (!sorted) return {};
  std::vector<std::string> lines = Lines(sorted);
  // Stepping back to a row re-reads it from where it is kept.
  if (!lines.empty()) {
    EXPECT_TRUE(sorted->Seek((int32_t)lines.size() / 2));
    std::string line;
    for (int32_t i = 0; i < columns; i++) line += Show(sorted->Value(i)) + "|";
    EXPECT_EQ(line, lines[lines.size() / 2]);
  }
  delete sorted;
  return lines;
}

std::vector<SqlRow> RandomRows(int n) {
  std::mt19937 random(75);
  std::vector<SqlRow> rows;
  const char* words[] = {"apple", "Apple", "banana", "", "cherry", "date"};
  for (int i = 0; i < n; i++) {
    SqlRow row;
    // Few distinct keys, so that ties are broken by the other columns and
    // rows equal in every column (the key and word) are many.
    row.push_back(random() % 7 ? Integer((int32_t)(random() % 20)) : SqlValue());
    std::string word = words[random() % 6];
    row.push_back(Text(word + std::string(random() % 3, 'x')));
    rows.push_back(row);
  }
  return rows;
}

int OpenFiles() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return -1;
  while (readdir(d)) n++;
  closedir(d);
  return n;
}

TEST(SqlSorted, SpilledRunsGiveTheOrderOfASortInMemory) {
  std::vector<SqlRow> rows = RandomRows(600);
  struct Case {
    std::vector<SqlSortKey> keys;
  } cases[] = {{{{0, false, -1}}}, {{{0, true, -1}}}, {{{1, true, -1}, {0, false, -1}}}};
  for (const Case& c : cases) {
    int32_t merges = -1;
    std::vector<std::string> inMemory = Sorted(rows, 2, c.keys, 0, &merges);
    ASSERT_EQ(inMemory.size(), rows.size());
    EXPECT_EQ(merges, 0);
    for (int32_t budget : {1, 64, 1000}) {
      EXPECT_EQ(Sorted(rows, 2, c.keys, budget, &merges), inMemory) << budget;
      // Every spill is a merge: a budget of one byte spills before every
      // row but the first.
      EXPECT_GE(merges, budget == 1 ? 599 : budget == 64 ? 40 : 3) << budget;
    }
  }
  int32_t merges = -1;
  EXPECT_TRUE(Sorted({}, 2, {{0, false, -1}}, 1, &merges).empty());
  EXPECT_EQ(merges, 0);
}

SqlValue Double(double d) {
  SqlValue v;
  v.type = kDbTypeDouble;
  v.bytes.assign((const char*)&d, 8);
  return v;
}

// Texts that share their first bytes, so that bytes after the first seven
// decide, of bytes whose weights are not their order (cases, bytes above
// 127, the zero byte), beside numbers (a NaN among them) and no values: the
// sort, in memory and through the run files, gives the order of the value
// comparison itself.
TEST(SqlSorted, RowsTakeTheOrderOfTheValueComparison) {
  std::mt19937 random(63);
  const char letters[] = {'a', 'A', 'b', 'B', 'z', '\0', '\xe9', '\xc9', '-', '0'};
  std::vector<SqlRow> rows;
  for (int i = 0; i < 700; i++) {
    SqlValue key;
    switch (random() % 9) {
      case 0: break;  // no value
      case 1: key = Double(random() % 5 ? (double)(random() % 7) - 3.5 : NAN); break;
      case 2: key = Integer((int32_t)(random() % 9) - 4); break;
      default: {
        const char* heads[] = {"prefix_", "prefiX", "Pre", "pr\xe9", "", "b", "B"};
        std::string text = heads[random() % 7];
        for (size_t n = random() % 5; n > 0; n--) text += letters[random() % 10];
        key = Text(text);
      }
    }
    rows.push_back({key, Integer((int32_t)(random() % 3))});
  }
  for (bool descending : {false, true}) {
    std::vector<SqlSortKey> keys = {{0, descending, -1}};
    std::vector<SqlRow> expected = rows;
    std::stable_sort(expected.begin(), expected.end(), [&](const SqlRow& a, const SqlRow& b) {
      return SqlCompareRows(a, b, keys) < 0;
    });
    std::vector<std::string> lines;
    for (const SqlRow& row : expected) lines.push_back(Show(row[0]) + "|" + Show(row[1]) + "|");
    for (int32_t budget : {0, 300}) {
      int32_t merges = -1;
      EXPECT_EQ(Sorted(rows, 2, keys, budget, &merges), lines) << descending << " " << budget;
      EXPECT_EQ(merges > 0, budget > 0);
    }
  }
  // A NaN is a number before all others, equal to another NaN.
  EXPECT_EQ(SqlCompareValues(Double(NAN), Double(-1e300)), -1);
  EXPECT_EQ(SqlCompareValues(Double(NAN), Double(NAN)), 0);
  EXPECT_EQ(SqlCompareValues(Integer(0), Double(NAN)), 1);
  EXPECT_EQ(SqlCompareValues(SqlValue(), Double(NAN)), -1);
}

SqlValue Of(uint8_t type, const void* bytes, size_t n) {
  SqlValue v;
  v.type = type;
  v.bytes.assign((const char*)bytes, n);
  return v;
}
SqlValue Float(float f) { return Of(kDbTypeFloat, &f, 4); }
SqlValue Small(int16_t n) { return Of(kDbTypeSmallInt, &n, 2); }

// Values of every kind, among them numbers equal across their types, both
// zeros, NaNs of both signs, and a text and a BLOB of the same bytes.
std::vector<SqlValue> KindsOfValues() {
  uint64_t payload = 0xFFF0000000000123ull;  // a negative NaN with a payload
  double other;
  memcpy(&other, &payload, 8);
  const uint8_t date[6] = {0x07, 0xE8, 0, 2, 0, 29};
  return {SqlValue(),
          Double(0.0),
          Double(-0.0),
          Float(0.0f),
          Float(-0.0f),
          Integer(0),
          Small(0),
          Double(NAN),
          Double(-NAN),
          Double(other),
          Float(NAN),
          Double(1.0),
          Integer(1),
          Small(1),
          Float(1.0f),
          Double(-2.5),
          Float(-2.5f),
          Double(0.1),
          Float(0.1f),
          Text("a"),
          Text("A"),
          Text(""),
          Of(kDbTypeBlob, "a", 1),
          Of(kDbTypeDate, date, 6)};
}

// The bytes that stand for a value, which the hash grouping finds groups
// by, are equal exactly when the sort's comparison finds the values equal.
TEST(SqlSorted, ValuesOfOneIdentityAreTheValuesThatCompareEqual) {
  std::vector<SqlValue> values = KindsOfValues();
  for (size_t i = 0; i < values.size(); i++)
    for (size_t j = 0; j < values.size(); j++) {
      std::string a, b;
      SqlValueIdentity(SqlRefOf(values[i]), &a);
      SqlValueIdentity(SqlRefOf(values[j]), &b);
      EXPECT_EQ(a == b, SqlCompareValues(values[i], values[j]) == 0)
          << Show(values[i]) << " type " << (int)values[i].type << ", " << Show(values[j])
          << " type " << (int)values[j].type;
    }
}

// GROUP BY gathers its groups in a hash table while they fit the sort's
// budget, else reads the runs of the sorted rows: both give the same
// groups (values that compare equal are one group: both zeros, numbers of
// several types, every NaN), in the same order, with the same aggregates.
TEST(SqlSorted, HashGroupsAndSortedRunsGiveTheSameGroups) {
  std::vector<SqlValue> values = KindsOfValues();
  std::mt19937 random(11);
  std::vector<SqlRow> rows;
  for (int i = 0; i < 500; i++)
    rows.push_back({values[random() % values.size()], Integer(i), Integer((int32_t)(random() % 50)),
                    Double((double)(random() % 9) - 4.5)});
  std::vector<SqlSelectColumn> select(4);
  select[1].name = "*";
  select[1].function = kSqlCount;
  select[2].function = kSqlSum;
  select[3].function = kSqlMax;
  std::vector<std::vector<SqlValue>> results[2];
  for (int sorted = 0; sorted < 2; sorted++) {
    SqlSetSortBudget(sorted ? 16 : 0);
    SqlError error;
    SqlRowSource* groups =
        SqlOpenGroupedBy(new RowsSource(rows, 4), select, 4, {{0, false, -1}}, &error);
    SqlSetSortBudget(0);
    ASSERT_NE(groups, nullptr) << error.message;
    for (bool ok = groups->First(); ok; ok = groups->Next()) {
      results[sorted].emplace_back();
      for (int32_t i = 0; i < 4; i++) results[sorted].back().push_back(groups->Value(i));
    }
    delete groups;
  }
  std::set<std::string> identities;
  for (const SqlValue& v : values) {
    std::string identity;
    SqlValueIdentity(SqlRefOf(v), &identity);
    identities.insert(identity);
  }
  // null, 0, NaN, 1, -2.5, 0.1 as a double and as a float, three texts (a
  // BLOB of "a" compares as the text "a"), a date.
  EXPECT_EQ(identities.size(), 11u);
  ASSERT_EQ(results[0].size(), identities.size());
  ASSERT_EQ(results[1].size(), results[0].size());
  for (size_t g = 0; g < results[0].size(); g++) {
    const std::vector<SqlValue>& hash = results[0][g];
    const std::vector<SqlValue>& runs = results[1][g];
    // The group's value is one of its rows' (either zero, say), equal to
    // the other's; the aggregates are the same bytes.
    EXPECT_EQ(SqlCompareValues(hash[0], runs[0]), 0)
        << g << ": " << Show(hash[0]) << " " << Show(runs[0]);
    for (int32_t i = 1; i < 4; i++)
      EXPECT_TRUE(hash[i].type == runs[i].type && hash[i].bytes == runs[i].bytes)
          << g << ", column " << i << ": " << Show(hash[i]) << " " << Show(runs[i]);
  }
}

TEST(SqlSorted, ARowBiggerThanTheBudgetIsKeptWhole) {
  std::string big(5000, 'm');
  std::vector<SqlRow> rows = {{Integer(3), Text(big + "3")},
                              {Integer(1), Text("a")},
                              {Integer(2), Text(big + "2")},
                              {Integer(0), Text(big)}};
  int32_t merges = 0;
  std::vector<std::string> lines = Sorted(rows, 2, {{1, true, -1}}, 100, &merges);
  EXPECT_EQ(lines, (std::vector<std::string>{"n3|t" + big + "3|", "n2|t" + big + "2|",
                                             "n0|t" + big + "|", "n1|ta|"}));
  EXPECT_GE(merges, 3);
}

TEST(SqlSorted, RunFilesAreGoneAfterTheResultAndAfterAFailure) {
  std::vector<SqlRow> rows = RandomRows(400);
  int before = OpenFiles();
  ASSERT_GT(before, 0);
  SqlSetSortBudget(100);
  SqlError error;
  SqlRowSource* sorted = SqlOpenSorted(new RowsSource(rows, 2), {{0, false, -1}}, &error);
  ASSERT_NE(sorted, nullptr);
  EXPECT_EQ(OpenFiles(), before + 2);  // the run file's data and index
  delete sorted;
  EXPECT_EQ(OpenFiles(), before);

  // Files may grow to 2 KB only: the first merges fit, a later one fails.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 2048;
  sighandler_t oldSignal = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int32_t merges = 0;
  sorted = SqlOpenSorted(new RowsSource(rows, 2), {{0, false, -1}}, &error, &merges);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  SqlSetSortBudget(0);
  EXPECT_EQ(sorted, nullptr);
  EXPECT_GT(merges, 0);
  EXPECT_EQ(error.code, 203);
  EXPECT_EQ(OpenFiles(), before);
  delete sorted;
}

}  // namespace
