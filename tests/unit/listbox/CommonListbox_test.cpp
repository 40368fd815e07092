// The list box core without a display: headings, alignments and the fields
// every list starts with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFixtures.h"
#include "TestListbox.h"

namespace {

// The empty case is answered first, so CString is only called on a string that has text.
std::string Text(const string& s) { return s.IsEmpty() ? "" : s.CString(); }

TEST(CommonListbox, ANewListHasOneColumnAsWideAsItself) {
  TestListbox* list = new TestListbox(nullptr, R(10, 20, 210, 120));
  EXPECT_EQ(1, list->ColumnCount());
  // The starting width is the full 210 - 10 = 200, with no border taken off, while GetBounds below
  // answers a rectangle one pixel further in on each side.
  EXPECT_EQ(200, list->Column(0).actualWidth);
  EXPECT_FALSE(list->HasHeading());
  EXPECT_EQ(nullptr, list->FirstHeader());
  EXPECT_EQ(0.0, list->TotalStarWeight());
  QN::Rect within;
  list->GetBounds(&within);
  EXPECT_EQ("11,21,209,119", Edges(within));
  // The loop covers the whole table, not just the one counted column: slots beyond the count must
  // hold usable defaults too. A maximum of -1 means no limit.
  for (int32_t c = 0; c < kListboxMaxColumns; ++c) {
    EXPECT_EQ(1, list->SortDirection(c));
    EXPECT_EQ("0", Text(list->Column(c).minWidthExpression));
    EXPECT_EQ("-1", Text(list->Column(c).maxWidthExpression));
    EXPECT_EQ(-1, list->Column(c).maxWidth);
  }
  list->Close();
}

TEST(CommonListbox, HeadingsComeFromTheTextOrTheColumnsNumber) {
  TestListbox* list = new TestListbox(nullptr, R(0, 0, 300, 100));
  list->SetColumnCount(3);
  // Index 3 lies past the three counted columns (0 to 2) but is accepted, since a single heading
  // is bounded by the table and not by the column count.
  CommonListboxSetHeading(list, 3, string(""));
  EXPECT_EQ("3", Text(list->Heading(3)));
  CommonListboxSetHeading(list, 63, string("Last"));
  EXPECT_EQ("Last", Text(list->Heading(63)));
  // All headings from the first line's tab-separated fields; a missing or
  // empty field gives the number.
  CommonListboxSetHeading(list, -1, string("A\t\tC\tD\rE\tF"));
  EXPECT_EQ("A", Text(list->Heading(0)));
  EXPECT_EQ("1", Text(list->Heading(1)));
  EXPECT_EQ("C", Text(list->Heading(2)));
  EXPECT_EQ("3", Text(list->Heading(3)));  // beyond the column count: unchanged
  list->SetColumnCount(2);
  CommonListboxSetHeading(list, -1, string("Name\tSize\rsecond\tline"));
  EXPECT_EQ("Name", Text(list->Heading(0)));
  EXPECT_EQ("Size", Text(list->Heading(1)));
  // One field for two columns: column 1 doesn't keep "Size" but falls back to its number.
  CommonListboxSetHeading(list, -1, string("Only"));
  EXPECT_EQ("Only", Text(list->Heading(0)));
  EXPECT_EQ("1", Text(list->Heading(1)));
  // Outside -1 to 63: ignored.
  CommonListboxSetHeading(list, 64, string("x"));
  CommonListboxSetHeading(list, -2, string("x"));
  EXPECT_EQ("Only", Text(list->Heading(0)));
  list->Close();
}

TEST(CommonListbox, AlignmentsAreKeptForColumnsOfTheTable) {
  TestListbox* list = new TestListbox(nullptr, R(0, 0, 300, 100));
  // Sets alignment 2 and offset 7 together; the next two calls replace one value each, and the 3
  // must survive the offset call that follows it.
  CommonListboxSetColumnAlignment(list, 5, 2, 7);
  CommonListboxSetColumnAlignmentOnly(list, 5, 3);
  CommonListboxSetColumnAlignmentOffset(list, 5, -4);
  EXPECT_EQ(3, list->Column(5).alignment);
  EXPECT_EQ(-4, list->Column(5).alignmentOffset);
  for (int32_t bad : {64, 100, -1}) {
    CommonListboxSetColumnAlignment(list, bad, 1, 1);
    CommonListboxSetColumnAlignmentOnly(list, bad, 1);
    CommonListboxSetColumnAlignmentOffset(list, bad, 1);
  }
  // The exact match also proves that the nine calls with a bad index logged nothing.
  EXPECT_EQ((std::vector<std::string>{"alignment 5", "alignment 5", "alignment 5"}), list->log);
  list->Close();
}

TEST(CommonListbox, TheColumnCountStaysWithinTheTable) {
  TestListbox* list = new TestListbox(nullptr, R(0, 0, 300, 100));
  list->SetColumnCount(65);
  EXPECT_EQ(kListboxMaxColumns, list->ColumnCount());
  list->SetColumnCount(-3);
  EXPECT_EQ(0, list->ColumnCount());
  // No column: no layout, no header.
  CommonListboxUpdateColumnWidths(list);
  CommonListboxBuildHeader(list);
  EXPECT_FALSE(list->HasHeading());
  // Building with no columns leaves the changed mark set.
  EXPECT_TRUE(list->HeaderChanged());
  list->Close();
}

}  // namespace
