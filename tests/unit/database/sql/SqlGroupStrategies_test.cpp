// GROUP BY's two strategies hold each other: the groups found by hash
// and put in the order a sort gives them, while the sort's budget holds
// them, and every row sorted (spilled to run files past a small budget)
// with the groups read as runs. Each group shows its plain columns from
// its first row in the sort's order (the sort keys, then every column),
// whatever order the rows came in.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "database/sql/SqlFixture.h"
#include "database/sql/SqlSorted.h"

using namespace sqltest;

namespace {

class SqlGroupStrategies : public SqlDatabase {
 protected:
  void TearDown() override {
    SqlSetSortBudget(kSqlSortBudget);
    SqlDatabase::TearDown();
  }
};

TEST_F(SqlGroupStrategies, HashedGroupsAreTheSortedRuns) {
  std::vector<Column> columns = {{"k", kDbTypeText},    {"name", kDbTypeText},
                                 {"n", kDbTypeInteger}, {"d", kDbTypeDouble},
                                 {"s", kDbTypeSmallInt}};
  std::vector<Row> rows;
  std::deque<std::string> texts;  // the rows' values, held while they are added
  auto text = [&](const std::string& t) { return texts.emplace_back(t).c_str(); };
  // Rows of each group come in an order that is not the sort's: the
  // names fall, the numbers jump about; NULLs in every column.
  const char* kinds[] = {"b", "a", "c", nullptr, "a", "b"};
  const char* names[] = {"zed", "yak", "Xu", "wren", "vole", nullptr, "Apple", "apple", "b"};
  for (int i = 0; i < 60; i++)
    rows.push_back({kinds[i % 6], names[(i * 5) % 9],
                    i % 10 == 9 ? nullptr : text(std::to_string((i * 37) % 11 - 5)),
                    i % 8 == 7 ? nullptr : text(std::to_string((i * 13) % 7) + ".5"),
                    text(std::to_string(i % 4))});
  Table("g", columns, rows);
  const char* queries[] = {
      "select k, name, count(*) from g group by k",
      "select k, name, n, sum(d) from g group by k",
      "select name, k, min(n), max(d) from g group by name",
      "select n, k, name, avg(d) from g group by n",
      "select s, name, count(*) from g order by s desc",
      "select k, name, count(*) from g order by k desc, name",
      "select d, name, k from g group by d",
      "select k, name, count(*) from g where n > 0 group by k",
  };
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    SqlSetSortBudget(kSqlSortBudget);
    std::vector<std::string> hashed = Rows(sql);
    SqlSetSortBudget(16);
    std::vector<std::string> runs = Rows(sql);
    EXPECT_EQ(hashed, runs);
    EXPECT_GT(hashed.size(), 2u) << (hashed.empty() ? "" : hashed[0]);
  }
}

}  // namespace
