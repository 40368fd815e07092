// The list box pane without a display: cell text in its four forms, the
// fallbacks and shared borders, deletion guarded against re-entry, folders
// collapsed and expanded, sorting that keeps children under their folders
// (stable, each level on its own, in n log n compares), the Change guard,
// and a list bound to a data provider.
#include <gtest/gtest.h>
#include <ctype.h>
#include <string.h>

#include "FailureCapture.h"
#include "PaneFixtures.h"
#include "TestRuntimeListbox.h"
#include "builtins/ValueClassTestSupport.h"
#include "builtins/text/StringFunctions.h"

namespace {

std::string S(const string& s) { return std::string(s.CString(), s.Length()); }

class RuntimeListboxTest : public ::testing::Test {
 protected:
  void Make(bool multiple = true) {
    list = new RuntimeListbox(&owner, nullptr, 0, R(0, 0, 200, 163), multiple, false);
    owner.list = list;
  }
  void TearDown() override {
    if (list) {
      list->Close();
    }
  }
  // Rows of one text each: a leading '>' makes a collapsed folder, '<' an
  // expanded one, dots the depth.
  void AddRows(std::initializer_list<const char*> rows) {
    for (const char* text : rows) {
      int32_t depth = 0, folder = kRowPlain;
      while (*text == '.') depth++, text++;
      if (*text == '>') folder = kRowCollapsed, text++;
      if (*text == '<') folder = kRowExpanded, text++;
      list->AddRow(new CellEntry(string(text)), depth, folder);
    }
  }

  TestListboxOwner owner;
  RuntimeListbox* list = nullptr;
};

TEST_F(RuntimeListboxTest, CellTextInItsFourForms) {
  Make();
  // The whole list: rows by line, columns by tab; the column count follows.
  list->SetCellText(-1, -1, string("a\tb\nc"), false);
  EXPECT_EQ(2, list->RowCount());
  EXPECT_EQ(2, list->ColumnCount());
  EXPECT_EQ("a,b|c,", ListRows(list));
  // A row: the columns grow to its pieces.
  list->SetCellText(1, -1, string("x\ty\tz"), false);
  EXPECT_EQ(3, list->ColumnCount());
  EXPECT_EQ("a,b,|x,y,z", ListRows(list));
  // A column: one line a row, rows added as needed; a short line leaves
  // its cell alone.
  list->SetCellText(-1, 1, string("p\tq\nr\nm\tn"), false);
  EXPECT_EQ("a,q,|x,y,z|,n,", ListRows(list));
  // One cell.
  list->SetCellText(0, 2, string("w"), false);
  EXPECT_EQ("w", S(list->GetCellText(true, 0, 2)));
  EXPECT_EQ("a\tq\tw", S(list->GetCellText(true, 0, -1)));
  // Fewer pieces than columns: the column count follows the text down.
  list->SetCellText(-1, -1, string("only"), false);
  EXPECT_EQ(1, list->ColumnCount());
  EXPECT_EQ("only", ListRows(list));
  // An empty text empties the list but keeps the columns.
  list->SetCellText(-1, -1, string(""), false);
  EXPECT_EQ(0, list->RowCount());
  EXPECT_EQ(1, list->ColumnCount());
}

TEST_F(RuntimeListboxTest, InitialValueWithHeadingKeepsTheColumnCount) {
  owner.heading = true;
  Make();
  list->SetColumnCount(3);
  list->SetInitialValue(string("Name\tAge\r\nAnn\t31"));
  EXPECT_EQ(3, list->ColumnCount());
  EXPECT_EQ("Ann,31,", ListRows(list));
  EXPECT_EQ("Name", S(list->Heading(0)));
  EXPECT_EQ("Age", S(list->Heading(1)));
}

TEST_F(RuntimeListboxTest, CellTextIndexesOutOfRangeRaise) {
  Make();
  list->SetCellText(-1, -1, string("a\nb"), false);
  struct {
    int32_t row, column;
  } reads[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 256}};
  for (auto r : reads)
    EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { list->GetCellText(true, r.row, r.column); }))
        << r.row << "," << r.column;
  EXPECT_EQ("OutOfBoundsException",
            RaisedClass([&] { list->SetCellText(2, 0, string("x"), false); }));
  EXPECT_EQ("a|b", ListRows(list));
  // A row's whole text adds the rows up to it.
  EXPECT_EQ("", RaisedClass([&] { list->SetCellText(3, -1, string("d"), false); }));
  EXPECT_EQ("a|b||d", ListRows(list));
}

TEST_F(RuntimeListboxTest, CopyTextIsTheSelectedRowsJoined) {
  Make();
  list->SetCellText(-1, -1, string("a\tb\tc\nd\te\tf\ng\th\ti"), false);
  NuListboxSetRowSelected(list, 0, true);
  NuListboxSetRowSelected(list, 2, true);
  // Without the check, whatever is passed reads the whole selection.
  EXPECT_EQ("a\tb\tc\ng\th\ti", S(list->GetCellText(false, 1, 1)));
  EXPECT_EQ("b\nh", S(list->GetCellText(true, -1, 1)));
}

TEST_F(RuntimeListboxTest, SharedBordersAndFallbacks) {
  owner.vGrid = 2;
  owner.hGrid = 3;
  Make();
  list->SetCellText(-1, -1, string("a\tb\nc\td"), false);
  // The right border of the left neighbour wins when larger.
  list->SetCellBorder(kBorderLeft, 0, 1, 2);
  list->SetCellBorder(kBorderRight, 0, 0, 4);
  EXPECT_EQ(4, list->CellBorder(kBorderLeft, 0, 1, true));
  EXPECT_EQ(2, list->CellBorder(kBorderLeft, 0, 1, false));
  EXPECT_EQ(2, list->CellBorderWeight(kBorderLeft, 0, 1));
  // Nothing set on either side: the list's grid lines.
  EXPECT_EQ(2, list->CellBorder(kBorderRight, 1, 1, true));
  EXPECT_EQ(3, list->CellBorder(kBorderBottom, 1, 0, true));
  // Outside the list: 0 unshared.
  EXPECT_EQ(0, list->CellBorder(kBorderTop, 5, 0, false));
  // Alignment falls back to the column's; a cell's own wins.
  list->Column(1).alignment = 3;
  EXPECT_EQ(3, list->CellAlignment(0, 1));
  list->FindCell(0, 1, false)->Details().alignment = 2;
  EXPECT_EQ(2, list->CellAlignment(0, 1));
}

TEST_F(RuntimeListboxTest, DeletingARowFromItsOwnDeletionIsIgnored) {
  owner.handled = {kListboxChange};
  Make();
  AddRows({"a", "b", "c"});
  NuListboxSelectOnlyRow(list, 1, false);
  // Removing the selected row changes the selection: Change deletes the
  // same row again (ignored), and then all rows (which leave that row's
  // record to its own deletion).
  int calls = 0;
  owner.onChange = [&] {
    if (++calls > 1) return;
    list->DeleteRow(1);
    list->DeleteAllRows();
  };
  FailureCapture failures;
  list->DeleteRow(1);
  EXPECT_EQ(1, calls);
  EXPECT_EQ(0, list->RowCount());
  EXPECT_TRUE(failures.texts().empty());
  EXPECT_EQ(0u, ListboxCondemnedRows().Count());
}

TEST_F(RuntimeListboxTest, CollapseRemovesExactlyTheDeeperRowsAndExpandAsksAgain) {
  owner.handled = {kListboxExpandRow, kListboxCollapseRow};
  Make();
  list->SetHierarchical(true);
  AddRows({"<f", ".a", ".>g", "..b", "h"});
  owner.onExpand = [&](int32_t row) {
    list->AddTextRow(string("x"), kRowPlain);
    list->AddTextRow(string("y"), kRowCollapsed);
  };
  EXPECT_TRUE(list->CollapseRow(0));
  EXPECT_EQ("f|h", ListRows(list));
  EXPECT_FALSE(list->CollapseRow(0));  // already collapsed
  EXPECT_TRUE(list->ExpandRow(0));
  EXPECT_EQ("f|.x|.y|h", ListRows(list));
  EXPECT_EQ("CollapseRow 0|ExpandRow 0", [&] {
    std::string s;
    for (auto& l : owner.log) s += (s.empty() ? "" : "|") + l;
    return s;
  }());
  // A plain row neither expands nor collapses; the expanding row is gone.
  EXPECT_FALSE(list->ExpandRow(1));
  EXPECT_EQ(-1, list->ExpandingRow());
  // Outside ExpandRow new rows go to the end at level 0.
  EXPECT_EQ(4, list->AddTextRow(string("z"), kRowPlain));
  EXPECT_EQ(0, list->RowDepth(4));
}

TEST_F(RuntimeListboxTest, SortingKeepsChildrenUnderTheirFolders) {
  Make();
  list->SetHierarchical(true);
  AddRows({"<b", ".b2", ".b1", "a", "<c", ".c1", "..<c1x", "...z", "...y", ".c3"});
  NuListboxSelectOnlyRow(list, 3, false);  // "a"
  CommonListboxSetSortDirection(list, 0, -1, true);
  list->SortByColumn(0);
  EXPECT_EQ("c|.c3|.c1|..c1x|...z|...y|b|.b2|.b1|a", ListRows(list));
  EXPECT_EQ(9, NuListboxFirstSelectedRow(list));  // the selection followed "a"
  CommonListboxSetSortDirection(list, 0, 1, true);
  list->SortByColumn(0);
  EXPECT_EQ("a|b|.b1|.b2|c|.c1|..c1x|...y|...z|.c3", ListRows(list));
  EXPECT_EQ(0, list->SortedColumn());
}

TEST_F(RuntimeListboxTest, CompareRowsDecidesWhenItAnswersTrue) {
  owner.handled = {kListboxCompareRows, kListboxSortColumn};
  Make();
  AddRows({"10", "9", "100", "x"});
  // Numbers by value; "x" is left to the text comparison (handler False).
  owner.compare = [&](int32_t a, int32_t b, int32_t column, int32_t* result) {
    std::string s1 = S(list->GetCellText(true, a, column)), s2 = S(list->GetCellText(true, b, column));
    if (s1 == "x" || s2 == "x") return false;
    int32_t d = atoi(s1.c_str()) - atoi(s2.c_str());
    *result = d < 0 ? -1 : d > 0 ? 1 : 0;
    return true;
  };
  list->SortByColumn(0);
  EXPECT_EQ("9|10|100|x", ListRows(list));
  CommonListboxSetSortDirection(list, 0, -1, true);
  list->SortByColumn(0);
  EXPECT_EQ("x|100|10|9", ListRows(list));
  // SortColumn answering True leaves the rows as they are.
  owner.sortAnswer = true;
  CommonListboxSetSortDirection(list, 0, 1, true);
  list->SortByColumn(0);
  EXPECT_EQ("x|100|10|9", ListRows(list));
}

// Rows whose texts are equal but for case keep their order, both ways.
TEST_F(RuntimeListboxTest, SortingIsStableAndIgnoresCase) {
  Make();
  AddRows({"pear", "Apple", "PEAR", "apple", "fig"});
  CommonListboxSetSortDirection(list, 0, 1, true);
  list->SortByColumn(0);
  EXPECT_EQ("Apple|apple|fig|pear|PEAR", ListRows(list));
  CommonListboxSetSortDirection(list, 0, -1, true);
  list->SortByColumn(0);
  EXPECT_EQ("pear|PEAR|fig|Apple|apple", ListRows(list));
}

// The sort reads the cells in place, yet orders every pair of texts as
// RuntimeStringCompare does: UTF-8 and ASCII cells, non-ASCII letters in
// either case, prefixes, empty texts, a cell missing, other encodings.
TEST_F(RuntimeListboxTest, TheSortOrdersTextsAsTheStringComparisonDoes) {
  Make();
  struct Text {
    const char* bytes;
    uint32_t encoding;
  };
  const Text texts[] = {
      {nullptr, kEncodingUTF8},  // no cell text at all
      {"", kEncodingUTF8},          {"a", kEncodingUTF8},
      {"A", kEncodingASCII},        {"ab", kEncodingUTF8},
      {"aB", kEncodingASCII},       {"b", kEncodingASCII},
      {"a[", kEncodingUTF8},        {"a_", kEncodingASCII},
      {"\xC3\xA9t\xC3\xA9", kEncodingUTF8},  // été
      {"\xC3\x89T\xC3\x89", kEncodingUTF8},  // ÉTÉ
      {"\xC3\xA9tat", kEncodingUTF8},        {"ez", kEncodingUTF8},
      {"z\xC3\xBF", kEncodingUTF8},          // zÿ
      {"z\xC5\xB8", kEncodingUTF8},          // zŸ
      {"z\x8E", kEncodingASCII},             // a byte past ASCII in an ASCII text
      {"z\x80", kEncodingASCII},
      {"z\x8E", kEncodingMacRoman},          // zé in MacRoman
      {"0", kEncodingUTF8},         {"10", kEncodingUTF8},
      {"9", kEncodingASCII},
  };
  auto cell = [](const Text& t) {
    return t.bytes ? string(t.bytes, (int32_t)strlen(t.bytes), t.encoding) : string();
  };
  CommonListboxSetSortDirection(list, 0, 1, true);
  for (const Text& x : texts)
    for (const Text& y : texts) {
      list->DeleteAllRows();
      list->AddRow(new CellEntry(cell(x)), 0, kRowPlain);
      list->AddRow(new CellEntry(cell(y)), 0, kRowPlain);
      RowEntry* second = list->RowEntryAt(1);
      list->SortByColumn(0);
      bool moved = list->RowEntryAt(0) == second;
      bool before = RuntimeStringCompare(cell(y).Storage(), cell(x).Storage()) < 0;
      EXPECT_EQ(before, moved) << "\"" << (x.bytes ? x.bytes : "(none)") << "\" then \""
                               << (y.bytes ? y.bytes : "(none)") << "\"";
    }
}

// Each level sorted on its own, the descendants staying with their row; a
// CompareRows handler decides where it answers True (numbers by value) and
// leaves the rest to the texts.
TEST_F(RuntimeListboxTest, EachLevelSortsOnItsOwnAndCompareRowsDecidesWhereItAnswers) {
  owner.handled = {kListboxCompareRows};
  Make();
  list->SetHierarchical(true);
  AddRows({"<10", ".b", ".a", "<9", ".30", "..<4", "...z", "...y", ".4", "fruit", "100"});
  owner.compare = [&](int32_t a, int32_t b, int32_t column, int32_t* result) {
    std::string s1 = S(list->GetCellText(true, a, column));
    std::string s2 = S(list->GetCellText(true, b, column));
    if (!isdigit((unsigned char)s1[0]) || !isdigit((unsigned char)s2[0])) return false;
    int32_t d = atoi(s1.c_str()) - atoi(s2.c_str());
    *result = d < 0 ? -1 : d > 0 ? 1 : 0;
    return true;
  };
  CommonListboxSetSortDirection(list, 0, 1, true);
  list->SortByColumn(0);
  EXPECT_EQ("9|.4|.30|..4|...y|...z|10|.a|.b|100|fruit", ListRows(list));
  CommonListboxSetSortDirection(list, 0, -1, true);
  list->SortByColumn(0);
  EXPECT_EQ("fruit|100|10|.b|.a|9|.30|..4|...z|...y|.4", ListRows(list));
}

// A CompareRows handler that deletes a row ends the sort: the rows stay as
// the handler left them, and nothing is reported.
TEST_F(RuntimeListboxTest, ACompareRowsHandlerThatChangesTheRowsEndsTheSort) {
  owner.handled = {kListboxCompareRows};
  Make();
  AddRows({"d", "c", "b", "a", "e"});
  int calls = 0;
  owner.compare = [&](int32_t, int32_t, int32_t, int32_t*) {
    if (calls++ == 0) list->DeleteRow(1);
    return false;
  };
  FailureCapture failures;
  CommonListboxSetSortDirection(list, 0, 1, true);
  list->SortByColumn(0);
  EXPECT_EQ("d|b|a|e", ListRows(list));
  EXPECT_TRUE(failures.texts().empty());
  EXPECT_EQ(1, calls);
}

// 20,000 rows of seven values (most compares are ties), sorted, sorted
// again and reversed: each sort costs O(n log n) compares, every compare
// given two rows that hold the texts they held when the sort began.
TEST_F(RuntimeListboxTest, ASortOfManyTiesTakesNLogNCompares) {
  owner.handled = {kListboxCompareRows};
  Make();
  const int32_t n = 20000;
  const char* values[] = {"Lisbon", "porto", "Braga", "coimbra", "Faro", "evora", "Aveiro"};
  for (int32_t i = 0; i < n; ++i)
    list->AddRow(new CellEntry(string(values[((uint32_t)i * 2654435761u >> 13) % 7])), 0,
                 kRowPlain);
  long calls = 0;
  std::vector<CellEntry*> before;
  bool moved = false;
  owner.compare = [&](int32_t a, int32_t b, int32_t, int32_t*) {
    ++calls;
    if (list->FindCell(a, 0, false) != before[a] || list->FindCell(b, 0, false) != before[b])
      moved = true;
    return false;
  };
  for (int32_t direction : {1, 1, -1}) {
    before.clear();
    for (int32_t r = 0; r < n; ++r) before.push_back(list->FindCell(r, 0, false));
    calls = 0;
    CommonListboxSetSortDirection(list, 0, direction, true);
    list->SortByColumn(0);
    EXPECT_LE(calls, (long)n * 15) << "direction " << direction;  // n * ceil(log2 n)
    EXPECT_FALSE(moved);
    for (int32_t r = 1; r < n; ++r)
      ASSERT_LE(direction * RuntimeStringCompare(list->FindCell(r - 1, 0, false)->text.Storage(),
                                                 list->FindCell(r, 0, false)->text.Storage()),
                0)
          << r;
  }
}

TEST_F(RuntimeListboxTest, AChangeHandlerChangingTheSelectionFiresNoSecondChange) {
  owner.handled = {kListboxChange};
  Make();
  AddRows({"a", "b", "c"});
  owner.onChange = [&] { NuListboxSelectOnlyRow(list, 2, false); };
  NuListboxSelectOnlyRow(list, 0, false);
  EXPECT_EQ(1u, owner.log.size());
  EXPECT_EQ(2, NuListboxFirstSelectedRow(list));
  EXPECT_FALSE(owner.inChange);
}

TEST_F(RuntimeListboxTest, HierarchicalArrowsCollapseAndExpand) {
  owner.handled = {kListboxExpandRow, kListboxCollapseRow};
  Make();
  list->SetHierarchical(true);
  AddRows({">f", "g"});
  owner.onExpand = [&](int32_t) { list->AddTextRow(string("k"), kRowPlain); };
  NuListboxSelectOnlyRow(list, 0, false);
  EXPECT_TRUE(list->KeyDown(29, 0, 0));  // right: expand
  EXPECT_EQ("f|.k|g", ListRows(list));
  EXPECT_TRUE(list->KeyDown(28, 0, 0));  // left: collapse
  EXPECT_EQ("f|g", ListRows(list));
}

TEST_F(RuntimeListboxTest, ABoundListKeepsNoRows) {
  Make();
  AddRows({"a"});
  RuntimeObject* something = reinterpret_cast<RuntimeObject*>(&owner);  // never touched
  owner.bound = something;
  EXPECT_EQ(nullptr, list->RowEntryAt(0));
  EXPECT_EQ(-1, list->AddRow(new CellEntry(string("b")), 0, kRowPlain));
  list->SetCellBorder(kBorderTop, 0, 0, 4);
  EXPECT_FALSE(list->Expanded(0));
  EXPECT_EQ(nullptr, list->FindCell(0, 0, true));
  owner.bound = nullptr;
  EXPECT_EQ("a", ListRows(list));
  EXPECT_EQ(0, list->CellBorder(kBorderTop, 0, 0, false));
}

TEST_F(RuntimeListboxTest, CellAtPointAndRowHeight) {
  Make();
  AddRows({"a", "b", "c"});
  list->SetColumnCount(2);
  list->Column(0).actualWidth = 50;
  list->Column(1).actualWidth = 60;
  CommonListboxUpdateColumnWidths(list);
  int32_t row = -1, column = -1;
  // Rows of 16 from y 1; columns from x 1.
  EXPECT_TRUE(list->CellAtPoint(55, 20, &row, &column));
  EXPECT_EQ(1, row);
  EXPECT_EQ(1, column);
  EXPECT_TRUE(list->CellAtPoint(150, 40, &row, &column));
  EXPECT_EQ(2, column);  // right of the last column: the column count
  EXPECT_FALSE(list->CellAtPoint(20, 60, &row, &column));
  EXPECT_EQ(16, list->RowHeight(-1));
}

TEST_F(RuntimeListboxTest, RowMembersWithoutAPaneDoNothingOrAnswerMinusOne) {
  FailureCapture failures;
  ListboxPaneRemoveRow(nullptr, 0);
  ListboxPaneSetRow(nullptr, 0, string("x"));
  EXPECT_TRUE(failures.texts().empty());
  EXPECT_EQ(-1, ListboxPaneRowFromXY(nullptr, 5, 5));
  EXPECT_EQ(-1, ListboxPaneColumnFromXY(nullptr, 5, 5));
  EXPECT_EQ(2, failures.Count("lb"));
  // With a pane: the row check, then the change.
  Make();
  AddRows({"a", "b"});
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { ListboxPaneRemoveRow(list, 2); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { ListboxPaneSetRow(list, -1, string("x")); }));
  ListboxPaneSetRow(list, 1, string("B"));
  ListboxPaneRemoveRow(list, 0);
  EXPECT_EQ("B", ListRows(list));
  EXPECT_EQ(0, ListboxPaneRowFromXY(list, 10, 5));
  EXPECT_EQ(-1, ListboxPaneRowFromXY(list, 10, 50));
}

}  // namespace
