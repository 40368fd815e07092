// Where a RecordSet of the built-in engine stands after the backward moves:
// EOF follows the cursor back onto a row after MoveFirst, MoveLast and
// MovePrevious, so a result read to its end can be read again; an empty
// result stays at EOF; BOF stays what the result's emptiness made it.
#include "database/sql/SqlFixture.h"

using namespace sqltest;

namespace {

class ResultMovesTest : public SqlDatabase {
 protected:
  void SetUp() override {
    SqlDatabase::SetUp();
    Table("t", {{"id", 3}, {"name", 5}}, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"9", "z"}});
    Table("e", {{"id", 3}, {"name", 5}});
  }
};

// The moves of a case, one letter each: n MoveNext, p MovePrevious,
// f MoveFirst, l MoveLast.
void Move(RuntimeObject* rs, const char* moves) {
  for (const char* m = moves; *m; m++) {
    if (*m == 'n') cursorMoveNext(rs);
    if (*m == 'p') CursorMovePrev(rs);
    if (*m == 'f') CursorMoveFirst(rs);
    if (*m == 'l') CursorMoveLast(rs);
  }
}

struct MoveCase {
  const char* moves;
  int row;  // the row it stands on, from 0; -1 at EOF
};

TEST_F(ResultMovesTest, EofFollowsTheCursorBackOntoARow) {
  // Three rows as a filtered, a sorted and a grouped result.
  const char* threeRows[] = {"select id, name from t where id < 5",
                             "select id, name from t where id < 5 order by id",
                             "select name, count(*) from t where id < 5 group by name"};
  const MoveCase cases[] = {
      {"", 0},      {"nnn", -1},     {"nnnf", 0}, {"nnnl", 2}, {"nnnp", 2},
      {"nnnpp", 1}, {"nnnfn", 1},    {"nnnfnnn", -1}, {"lnp", 2},  {"ln", -1},
      {"p", 0},     {"nnnlnf", 0},
  };
  for (const char* sql : threeRows) {
    std::vector<std::string> rows = Rows(sql);
    ASSERT_EQ(rows.size(), 3u) << sql;
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(std::string(sql) + " moves \"" + c.moves + "\"");
      RuntimeObject* rs = Select(sql);
      ASSERT_NE(rs, nullptr) << Error();
      Move(rs, c.moves);
      EXPECT_EQ(cursorEOFGetter(rs, 0), c.row < 0);
      EXPECT_FALSE(cursorBOFGetter(rs, 0));
      if (c.row >= 0) EXPECT_EQ(CurrentRow(rs), rows[c.row]);
      RuntimeUnlockObject(rs);
    }
  }
}

TEST_F(ResultMovesTest, AnEmptyResultStaysAtItsEnd) {
  const char* empty[] = {"select id, name from e", "select id, name from t where id > 9",
                         "select name from e order by name"};
  const char* moves[] = {"", "f", "l", "p", "nf", "nl", "np", "fplnf"};
  for (const char* sql : empty)
    for (const char* m : moves) {
      SCOPED_TRACE(std::string(sql) + " moves \"" + m + "\"");
      RuntimeObject* rs = Select(sql);
      ASSERT_NE(rs, nullptr) << Error();
      Move(rs, m);
      EXPECT_TRUE(cursorEOFGetter(rs, 0));
      EXPECT_TRUE(cursorBOFGetter(rs, 0));
      RuntimeUnlockObject(rs);
    }
}

}  // namespace
