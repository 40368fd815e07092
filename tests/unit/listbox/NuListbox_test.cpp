// The list box engine without a display: the selection's range algebra,
// the queries over it, the change notices, and the keys and clicks that
// change it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FailureCapture.h"
#include "PaneFixtures.h"
#include "TestNuListbox.h"

namespace {

// Rows of 16 pixels in a list of 10 rows' height: bounds 0..200 wide,
// row area from y 1 to 161 (insets 1 at the top, 2 at the bottom).
TestNuListbox* NewList(int32_t rows, bool multiple = true) {
  TestNuListbox* list = new TestNuListbox(nullptr, R(0, 0, 200, 163), multiple);
  list->AddRows(rows);
  return list;
}

// Runs the operations of a case, separated by spaces: "+r" selects row r,
// "-r" deselects it, "i5,2" inserts 2 rows at 5, "r4,2" removes rows 4 and
// 5, "a" selects all, "o3" selects row 3 alone, "s2,5" selects rows 2 to 5.
void Apply(TestNuListbox* list, const std::string& ops) {
  std::istringstream in(ops);
  std::string op;
  while (in >> op) {
    int32_t a = 0, b = 0;
    sscanf(op.c_str() + 1, "%d,%d", &a, &b);
    switch (op[0]) {
      case '+': NuListboxSetRowSelected(list, a, true); break;
      case '-': NuListboxSetRowSelected(list, a, false); break;
      case 'i': NuListboxInsertRows(list, a, b); break;
      case 'r': list->RemoveRows(a, b); break;
      case 'a': NuListboxSelectAll(list); break;
      case 'o': NuListboxSelectOnlyRow(list, a, false); break;
      case 's': NuListboxSelectRange(list, a, b); break;
    }
  }
}

TEST(NuListbox, SelectionRangeAlgebra) {
  struct Case {
    int32_t rows;
    const char* ops;
    const char* ranges;
    int32_t rowCount;
  } cases[] = {
      // Growing a range at either end; a lone row goes to the front.
      {10, "+3 +4 +2", "2+3", 10},
      {10, "+3 +4 +2 -3", "2+1 4+1", 10},
      {10, "+3 +4 +5 -3", "4+2", 10},
      {10, "+3 +4 +5 -5", "3+2", 10},
      {10, "+3 -3", "", 10},
      {10, "+7 +3", "3+1 7+1", 10},
      // Touching ranges are not merged: the first one in list order grows.
      {10, "+2 +4 +3", "3+2 2+1", 10},
      // Out of range and repeated changes change nothing.
      {10, "+10 +-1 +3 +3 -4", "3+1", 10},
      // Inserting moves ranges at or after the insertion and splits one
      // that holds it in its middle.
      {10, "s3,6 i5,2", "3+2 7+2", 12},
      {10, "s3,6 i3,2", "5+4", 12},
      {10, "s3,6 i7,2", "3+4", 12},
      {10, "s3,6 i0,1 +0", "0+1 4+4", 11},
      // Removing: the block inside a range, over its start, over its end,
      // over all of it, and before it.
      {10, "s3,6 r4,2", "3+1 4+1", 8},
      {10, "s3,6 r2,2", "2+3", 8},
      {10, "s3,6 r5,4", "3+2", 6},
      {10, "s3,6 r2,6", "", 4},
      {10, "s3,6 r0,2", "1+4", 8},
      {10, "+1 +8 r2,3", "5+1 1+1", 7},
      // Only rows that exist go: the count never drops below 0.
      {10, "s8,9 r8,50", "", 8},
      {10, "+2 r-1,3 r10,1 r3,0", "2+1", 10},
      // Selecting only one row, and everything.
      {10, "s1,3 o5", "5+1", 10},
      {10, "s1,3 o10", "", 10},
      {10, "+1 +5 a", "0+10", 10},
      {0, "a", "0+0", 0},
      // A range with one end out of the rows selects the other end.
      {10, "s12,4", "4+1", 10},
      {10, "s4,-2", "4+1", 10},
  };
  for (const Case& c : cases) {
    TestNuListbox* list = NewList(c.rows);
    Apply(list, c.ops);
    EXPECT_EQ(c.ranges, list->Ranges()) << c.ops;
    EXPECT_EQ(c.rowCount, NuListboxRowCount(list)) << c.ops;
    list->Close();
  }
}

TEST(NuListbox, QueriesWalkTheRanges) {
  TestNuListbox* list = NewList(10);
  int32_t row = -1;
  EXPECT_EQ(-1, NuListboxFirstSelectedRow(list));
  EXPECT_EQ(-1, NuListboxLastSelectedRow(list));
  EXPECT_FALSE(NuListboxNextSelectedRow(list, &row));
  Apply(list, "+7 +8 +3");
  EXPECT_EQ("3+1 7+2", list->Ranges());
  EXPECT_EQ(3, NuListboxFirstSelectedRow(list));
  EXPECT_EQ(8, NuListboxLastSelectedRow(list));
  EXPECT_EQ(3, NuListboxSelectedCount(list));
  std::vector<int32_t> walked;
  row = -1;
  while (NuListboxNextSelectedRow(list, &row)) walked.push_back(row);
  EXPECT_EQ((std::vector<int32_t>{3, 7, 8}), walked);
  EXPECT_TRUE(NuListboxRowIsSelected(list, 8));
  EXPECT_FALSE(NuListboxRowIsSelected(list, 6));
  list->Close();

  // Selecting all rows of an empty list selects nothing.
  list = NewList(0);
  NuListboxSelectAll(list);
  EXPECT_EQ(-1, NuListboxFirstSelectedRow(list));
  EXPECT_EQ(-1, NuListboxLastSelectedRow(list));
  EXPECT_EQ(0, NuListboxSelectedCount(list));
  list->Close();
}

TEST(NuListbox, EveryChangeIsAnnouncedOnceBeforeAndAfter) {
  TestNuListbox* list = NewList(10);
  auto pairs = [&](const char* ops) {
    list->log.clear();
    Apply(list, ops);
    std::string s;
    for (const std::string& e : list->log) s += (s.empty() ? "" : " ") + e;
    return s;
  };
  EXPECT_EQ("changing changed", pairs("+3"));
  EXPECT_EQ("", pairs("+3 -5 +20"));  // nothing changes
  EXPECT_EQ("changing changed changing changed", pairs("s3,5"));  // rows 4 and 5
  EXPECT_EQ("", pairs("i0,2"));
  // Removing sends one pair however many ranges it touches, none when it
  // misses the selection.
  Apply(list, "+9");
  EXPECT_EQ("changing changed", pairs("r4,6"));
  EXPECT_EQ("", pairs("r0,1"));
  EXPECT_EQ("changing changed", pairs("a"));
  EXPECT_EQ("", pairs("a"));  // already all
  list->Close();

  // A single-selection list ignores SelectAll.
  list = NewList(5, false);
  EXPECT_EQ("", pairs("a"));
  EXPECT_EQ("", list->Ranges());
  list->Close();
}

// Clicks at the left of a row's middle: rows are 16 pixels from y 1.
int32_t RowY(int32_t row) { return 1 + 16 * row + 8; }

TEST(NuListbox, ClicksSelectWithModifiers) {
  TestNuListbox* list = NewList(10);
  list->log.clear();
  list->MouseDown(10, RowY(2), 0);
  EXPECT_EQ("2+1", list->Ranges());
  EXPECT_EQ((std::vector<std::string>{"changing", "changed"}), list->log);
  EXPECT_EQ((std::vector<std::string>{"2@10,8"}), list->clicks);
  list->now += 1000;
  list->log.clear();
  list->MouseDown(10, RowY(5), 0x200);
  EXPECT_EQ(4, NuListboxSelectedCount(list));
  EXPECT_EQ(2, NuListboxFirstSelectedRow(list));
  EXPECT_EQ(5, NuListboxLastSelectedRow(list));
  EXPECT_EQ((std::vector<std::string>{"changing", "changed"}), list->log);
  EXPECT_EQ(5, list->Caret());
  // Control toggles a row.
  list->now += 1000;
  list->MouseDown(10, RowY(3), 0x1000);
  EXPECT_FALSE(NuListboxRowIsSelected(list, 3));
  list->now += 1000;
  list->MouseDown(10, RowY(3), 0x1000);
  EXPECT_TRUE(NuListboxRowIsSelected(list, 3));
  // Down leaves the last selected row alone, a second Down moves on.
  list->KeyDown(31, 0, 0);
  EXPECT_EQ("5+1", list->Ranges());
  list->KeyDown(31, 0, 0);
  EXPECT_EQ("6+1", list->Ranges());
  EXPECT_EQ(6, list->Caret());
  list->Close();
}

TEST(NuListbox, ControlClickOnTheOnlySelectedRow) {
  for (bool requires : {false, true}) {
    TestNuListbox* list = NewList(10);
    list->SetRequiresSelection(requires);
    list->MouseDown(10, RowY(4), 0);
    list->now += 1000;
    list->MouseDown(10, RowY(4), 0x1000);
    EXPECT_EQ(requires ? "4+1" : "", list->Ranges()) << requires;
    list->Close();

    // A click below the last row clears the selection, unless one is
    // required.
    list = NewList(5);
    list->SetRequiresSelection(requires);
    list->MouseDown(10, RowY(2), 0);
    list->now += 1000;
    list->log.clear();
    list->MouseDown(10, RowY(7), 0);
    EXPECT_EQ(requires ? "2+1" : "", list->Ranges()) << requires;
    EXPECT_EQ(requires ? 0u : 2u, list->log.size()) << requires;
    list->Close();
  }
}

TEST(NuListbox, DoubleClicksAndConsumedClicks) {
  TestNuListbox* list = NewList(10);
  list->MouseDown(10, RowY(1), 0);
  list->now += 399;
  list->log.clear();
  list->MouseDown(10, RowY(1), 0);
  EXPECT_EQ((std::vector<std::string>{"double"}), list->log);
  // Too late, another row, or other modifiers: no double click.
  list->now += 400;
  list->log.clear();
  list->MouseDown(10, RowY(1), 0);
  list->now += 10;
  list->MouseDown(10, RowY(2), 0);
  list->now += 10;
  list->MouseDown(10, RowY(2), 0x1000);
  for (const std::string& e : list->log) EXPECT_NE("double", e);
  // A click that the provider takes (a check box) leaves the selection.
  list->consumingRow = 7;
  list->now += 1000;
  list->log.clear();
  list->MouseDown(10, RowY(7), 0);
  EXPECT_TRUE(list->log.empty());
  EXPECT_FALSE(NuListboxRowIsSelected(list, 7));
  // Above the rows is the header's.
  list->SetHasHeading(true);
  list->MouseDown(30, 10, 0);
  EXPECT_EQ("header 30,10", list->log.back());
  list->Close();
}

TEST(NuListbox, Keys) {
  TestNuListbox* list = NewList(30);
  Apply(list, "s4,6");
  list->KeyDown(30, 0, 0);  // Up with 4 to 6 selected
  EXPECT_EQ("4+1", list->Ranges());
  EXPECT_EQ(4, list->Caret());
  list->KeyDown(30, 0x200, 0);  // Shift-Up adds the row above
  EXPECT_EQ("3+2", list->Ranges());
  list->KeyDown(4, 0, 0);  // End: the last row, scrolled to the end
  EXPECT_EQ("29+1", list->Ranges());
  EXPECT_EQ(20, NuListboxTopRow(list));
  list->KeyDown(11, 0, 0);  // Page Up from the bottom selects the top row
  EXPECT_EQ("20+1", list->Ranges());
  list->KeyDown(11, 0, 0);  // and then pages up
  EXPECT_EQ(11, NuListboxTopRow(list));
  EXPECT_EQ("11+1", list->Ranges());
  list->KeyDown(1, 0, 0);
  EXPECT_EQ("0+1", list->Ranges());
  EXPECT_EQ(0, NuListboxTopRow(list));
  EXPECT_TRUE(list->KeyDown(28, 0, 0));
  EXPECT_FALSE(list->KeyDown('a', 0, 0));
  EXPECT_FALSE(list->KeyDown(31, 0x100, 0));
  list->Close();

  // Home and End on an empty list.
  list = NewList(0);
  list->KeyDown(1, 0, 0);
  EXPECT_EQ("", list->Ranges());
  EXPECT_EQ(0, list->Caret());
  list->KeyDown(4, 0, 0);
  EXPECT_EQ("", list->Ranges());
  EXPECT_EQ(-1, list->Caret());
  EXPECT_EQ(0, NuListboxTopRow(list));
  list->Close();
}

TEST(NuListbox, GeometryAndScrollingWithoutABar) {
  TestNuListbox* list = NewList(100);
  EXPECT_EQ(10, list->VisibleRowCount());
  EXPECT_EQ(9, NuListboxLastVisibleRow(list));
  int32_t row = 0, x = 0, y = 0;
  ASSERT_TRUE(NuListboxRowAt(list, 5, 1 + 16 * 3 + 4, &row, &x, &y));
  EXPECT_EQ(3, row);
  EXPECT_EQ(5, x);
  EXPECT_EQ(4, y);
  list->log.clear();
  NuListboxScrollRowIntoView(list, 15);
  EXPECT_EQ(6, NuListboxTopRow(list));
  EXPECT_EQ((std::vector<std::string>{"scroll -96"}), list->log);
  NuListboxScrollRowIntoView(list, 8);  // already in view
  EXPECT_EQ(6, NuListboxTopRow(list));
  NuListboxScrollRowIntoView(list, 2);
  EXPECT_EQ(2, NuListboxTopRow(list));
  // The wheel scrolls by its rows, no further than the last page.
  list->MouseWheel(0, 0, 3);
  EXPECT_EQ(5, NuListboxTopRow(list));
  list->MouseWheel(0, 0, 1000);
  EXPECT_EQ(90, NuListboxTopRow(list));
  list->MouseWheel(0, 0, -1000);
  EXPECT_EQ(0, NuListboxTopRow(list));
  list->Close();
}

TEST(NuListbox, ARowHeightOfZeroOrLessNeverDivides) {
  // Without ports the measured height is not known (0 or less): rows then
  // count as 12 pixels, and no query divides by the height.
  for (int32_t height : {0, -5}) {
    TestNuListbox* list = NewList(100);
    list->defaultRowHeight = height;
    EXPECT_GT(0 + list->CountingRowHeight(), 0);
    EXPECT_EQ(160 / list->CountingRowHeight(), list->VisibleRowCount());
    EXPECT_EQ(160 / list->CountingRowHeight() - 1, NuListboxLastVisibleRow(list));
    NuListboxScrollRowIntoView(list, 50);
    EXPECT_GT(NuListboxTopRow(list), 0);
    int32_t row = 0, x = 0, y = 0;
    EXPECT_TRUE(NuListboxRowAt(list, 5, 100, &row, &x, &y));
    list->MouseWheel(0, 0, 3);
    list->Close();
  }
}

TEST(NuListbox, ANullProviderIsReported) {
  FailureCapture capture;
  struct Bare : NuListbox {
    Bare() : NuListbox(nullptr, nullptr, nullptr, 0, R(0, 0, 10, 10), true, false) {}
    void InvalidateCells(int32_t, int32_t) override {}
    void InvalidateRow(int32_t) override {}
    void ColumnAlignmentChanged(int32_t) override {}
    void RowsChanged(int32_t) override {}
    void ColumnWidthChanged(int32_t) override {}
  };
  Bare* list = new Bare();
  EXPECT_EQ(1, capture.Count("mProvider"));
  list->Close();
}

}  // namespace
