// The Listbox's row, cell and column members on a list of 3 rows and 4
// columns: which indices each accepts and which raise
// OutOfBoundsException (with no message), what the unused column slot
// after the last column answers, rows inserted where the index says, and
// a bound list that keeps its rows.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "PaneFixtures.h"
#include "builtins/ValueClassTestSupport.h"
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// Takes over the reference that the getters hand back, so it is released when the local string
// goes out of scope. An empty string gives an empty result without CString() being read. The
// length is passed along, so a zero byte inside the text does not cut it short.
std::string Read(stringStorage* s) {
  string value = string::Adopt(s);
  return value.IsEmpty() ? std::string() : std::string(value.CString(), value.Length());
}

// A string record that stays for the whole run (the members borrow it).
stringStorage* Text(const char* s) {
  // Nothing is ever erased from this vector, and that keeps the records returned earlier alive
  // while later calls add more. A local string would let go of its record on return.
  static std::vector<string> kept;
  kept.emplace_back(s);
  return kept.back().Storage();
}

// Joins a Listbox object to its pane by hand, with null in place of a window, so these tests ask
// for no display. They call the members on the object and look at the pane directly where a member
// cannot show the effect.
class ListboxMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    list = RuntimeNewObject(DefinitionRuntimeClass(ListBoxClassDefinition()));
    ListboxObject* o = ListboxFields(list);
    o->owner = new ListboxObjectOwner(list);
    pane = new RuntimeListbox(o->owner, nullptr, 0, R(0, 0, 200, 163), true, false);
    // Has to come before the rows are added: the members reach the pane through this field, and
    // without it an insertion is dropped silently.
    o->control.pane = pane;
    SetColumns(4);
    for (const char* row : {"a", "b", "c"}) RuntimeListAddRow(list, Text(row));
  }
  void TearDown() override {
    // The object lets go of the pane before the pane is closed, so nothing that runs while the
    // object is released can reach a closed pane. The object goes last because the pane's owner
    // was made from it.
    ListboxFields(list)->control.pane = nullptr;
    pane->Close();
    RuntimeUnlockObject(list);
  }
  // The design count and the pane's, as the pane's creation leaves them.
  void SetColumns(int32_t count) {
    // Both counts change together, or the object and its pane would disagree about which column
    // indices exist.
    ListboxFields(list)->columnCount = count;
    pane->SetColumnCount(count);
  }

  RuntimeObject* list = nullptr;
  RuntimeListbox* pane = nullptr;
};

// Where an index must lie.
enum Rule { kRow, kRowOrSelected, kCell256, kColumns, kColumnsAndCount, kHeadings, kAnyRow };

// One line of the range table: the rule picks both the indices to try and the expected outcome,
// and the call hides how the member takes its arguments.
struct Member {
  const char* name;
  Rule rule;
  std::function<void(RuntimeObject*, int32_t)> call;
};

// Each member called with the index under test in the place its rule
// checks (a valid row or column 0 elsewhere).
std::vector<Member> Members() {
  // Fixes the row at 0, which is valid in a list of three rows, so an exception can only come from
  // the column.
  auto cell = [](auto f) {
    return [f](RuntimeObject* l, int32_t c) { f(l, 0, c); };
  };
  auto row = [](auto f) {
    return [f](RuntimeObject* l, int32_t r) { f(l, r); };
  };
  // Adopting the returned string and dropping it at once releases it; the range test does not look
  // at the text.
  auto unlock = [](stringStorage* s) { string::Adopt(s); };
  return {
      {"RemoveRow", kRow, row([](RuntimeObject* l, int32_t r) {
         RuntimeRemoveRow(l, r);
         // An accepted index leaves two rows, and the row added here brings back the three that
         // Accepted counts on. The check keeps a refused removal from ending up with a fourth row.
         if (listCountGetter(l, 0) < 3) RuntimeListAddRow(l, Text("r"));  // three again
       })},
      {"List", kRowOrSelected, row([=](RuntimeObject* l, int32_t r) { unlock(RuntimeGetRow(l, r)); })},
      {"List=", kRow, row([](RuntimeObject* l, int32_t r) { RuntimeSetRow(l, r, Text("x")); })},
      {"RowPicture", kRow, row([](RuntimeObject* l, int32_t r) { listGetRowPicture(l, r); })},
      {"RowPicture=", kRow,
       row([](RuntimeObject* l, int32_t r) { listSetRowPicture(l, r, nullptr); })},
      {"Expanded", kRow, row([](RuntimeObject* l, int32_t r) { listGetExpanded(l, r); })},
      {"Expanded=", kRow, row([](RuntimeObject* l, int32_t r) { listSetExpanded(l, r, 1); })},
      {"Selected", kAnyRow, row([](RuntimeObject* l, int32_t r) { listGetSelected(l, r); })},
      {"Selected=", kAnyRow, row([](RuntimeObject* l, int32_t r) { listSetSelected(l, r, 0); })},
      {"CellTag", kCell256, cell([](RuntimeObject* l, int32_t r, int32_t c) {
         // The result can be ignored: the range test never stores a tag other than null, so there
         // is no object to unlock.
         listGetCellTag(l, r, c);
       })},
      {"CellTag=", kCell256, cell([](RuntimeObject* l, int32_t r, int32_t c) {
         listSetCellTag(l, r, c, nullptr);
       })},
      {"CellCheck", kCell256, cell(listCellCheckGetter)},
      {"CellCheck=", kCell256,
       cell([](RuntimeObject* l, int32_t r, int32_t c) { listCellCheckSetter(l, r, c, 1); })},
      {"CellType", kCell256, cell(listCellTypeGetter)},
      {"CellType=", kCell256,
       cell([](RuntimeObject* l, int32_t r, int32_t c) { listCellTypeSetter(l, r, c, 1); })},
      {"CellAlignment", kCell256, cell(listCellAlignmentGetter)},
      {"CellAlignment=", kCell256,
       cell([](RuntimeObject* l, int32_t r, int32_t c) { listCellAlignmentSetter(l, r, c, 2); })},
      {"CellAlignmentOffset", kCell256, cell(listCellAlignmentOffsetGetter)},
      {"CellAlignmentOffset=", kCell256, cell([](RuntimeObject* l, int32_t r, int32_t c) {
         listCellAlignmentOffsetSetter(l, r, c, 2);
       })},
      {"CellBold", kCell256, cell(listGetCellBold)},
      {"CellBold=", kCell256,
       cell([](RuntimeObject* l, int32_t r, int32_t c) { listSetCellBold(l, r, c, 1); })},
      {"CellItalic", kCell256, cell(listGetCellItalic)},
      {"CellUnderline=", kCell256,
       cell([](RuntimeObject* l, int32_t r, int32_t c) { listSetCellUnderline(l, r, c, 1); })},
      {"CellBorderTop", kColumnsAndCount, cell(listGetCellBorderTop)},
      {"CellBorderLeft", kColumnsAndCount, cell(listGetCellBorderLeft)},
      {"CellBorderBottom", kColumnsAndCount, cell(listGetCellBorderBottom)},
      {"CellBorderRight", kColumnsAndCount, cell(listGetCellBorderRight)},
      {"CellBorderTop=", kColumnsAndCount,
       cell([](RuntimeObject* l, int32_t r, int32_t c) { listSetCellBorderTop(l, r, c, 2); })},
      {"CellBorderRight=", kColumnsAndCount,
       cell([](RuntimeObject* l, int32_t r, int32_t c) { listSetCellBorderRight(l, r, c, 2); })},
      {"ColumnType", kColumns, listColumnTypeGetter},
      {"ColumnType=", kColumns, [](RuntimeObject* l, int32_t c) { listColumnTypeSetter(l, c, 2); }},
      {"ColumnAlignment", kColumns, listColumnAlignmentGetter},
      {"ColumnAlignment=", kColumns,
       [](RuntimeObject* l, int32_t c) { listColumnAlignmentSetter(l, c, 1); }},
      {"ColumnAlignmentOffset", kColumns, listColumnAlignmentOffsetGetter},
      {"ColumnAlignmentOffset=", kColumns,
       [](RuntimeObject* l, int32_t c) { listColumnAlignmentOffsetSetter(l, c, 3); }},
      {"PressHeader", kColumns, listColumnPressHeader},
      {"ColumnSortDirection", kColumnsAndCount, listColumnSortDirectionGetter},
      {"ColumnSortDirection=", kHeadings,
       [](RuntimeObject* l, int32_t c) { listColumnSortDirectionSetter(l, c, -1); }},
      {"Heading", kHeadings, [=](RuntimeObject* l, int32_t c) { unlock(listGetHeading(l, c)); }},
      {"Heading=", kHeadings, [](RuntimeObject* l, int32_t c) { listSetHeading(l, c, Text("h")); }},
  };
}

// Whether the index passes the rule with 3 rows and the given column count.
bool Accepted(Rule rule, int32_t index, int32_t columns) {
  switch (rule) {
    case kRow: return index >= 0 && index < 3;
    case kRowOrSelected: return index >= -1 && index < 3;  // -1: the selected rows' texts
    case kAnyRow: return true;
    // Cells go by a fixed limit, not by the column count: with 4 columns, column 200 is accepted
    // and 256 is refused.
    case kCell256: return index >= 0 && index <= 255;
    case kColumns: return index >= 0 && index < columns;
    // Accepts one slot past the last column as long as it lies below 64. With 4 columns index 4
    // passes and 5 fails; with 63 columns index 63 passes; with 64 columns index 64 equals the
    // count but still fails.
    case kColumnsAndCount: return index >= 0 && index <= columns && index < 64;
    // The same range as above with -1 added, which stands for all headings at once.
    case kHeadings: return index >= -1 && index <= columns && index < 64;
  }
  return false;
}

// Tries every member on both sides of its limits. All calls share one list and nothing is reset
// between them, so a member added to the table must leave three rows behind.
TEST_F(ListboxMembers, EachMemberRaisesOutOfBoundsExactlyOutsideItsRange) {
  // 4 is an ordinary count, 63 leaves exactly one unused slot below the limit of 64, and 64 leaves
  // none.
  for (int32_t columns : {4, 63, 64}) {
    SetColumns(columns);
    for (const Member& m : Members()) {
      const std::vector<int32_t> probes =
          m.rule == kRow || m.rule == kRowOrSelected || m.rule == kAnyRow
              ? std::vector<int32_t>{-1, 0, 2, 3, 99}
              : std::vector<int32_t>{-2, -1, 0, 3, 4, 5, 62, 63, 64, 65, 200, 255, 256};
      for (int32_t index : probes) {
        std::vector<RaisedException> raised = ExceptionsRaisedBy([&] { m.call(list, index); });
        SCOPED_TRACE(std::string(m.name) + "(" + std::to_string(index) + ") with " +
                     std::to_string(columns) + " columns");
        if (Accepted(m.rule, index, columns)) {
          EXPECT_TRUE(raised.empty());
        } else {
          // Stops the test here on failure, because the next lines read the first element. It also
          // catches a member that raises twice for one bad index.
          ASSERT_EQ(1u, raised.size()) << "not raised";
          EXPECT_EQ("OutOfBoundsException", raised[0].className);
          EXPECT_EQ("", raised[0].message);
        }
      }
    }
  }
}

TEST_F(ListboxMembers, TheSlotAfterTheLastColumnAnswersItsDefaults) {
  EXPECT_EQ("4", Read(listGetHeading(list, 4)));
  EXPECT_EQ(1, listColumnSortDirectionGetter(list, 4));
  pane->SetGridLines(3, 0);
  // The cell has no border of its own, so the getter falls back to the pane's grid lines: 3 for
  // the horizontal ones, 0 for the vertical ones.
  EXPECT_EQ(3, listGetCellBorderTop(list, 0, 4));
  EXPECT_EQ(0, listGetCellBorderLeft(list, 0, 4));
  // -1 reads every heading, as the setter takes them.
  listSetHeading(list, -1, Text("Name\tAge"));
  // Two headings were given for four columns, so columns 2 and 3 still answer their own numbers.
  // The unused slot 4 is not part of the text.
  EXPECT_EQ("Name\tAge\t2\t3", Read(listGetHeading(list, -1)));
  listColumnSortDirectionSetter(list, -1, -1);
  EXPECT_EQ(-1, listColumnSortDirectionGetter(list, 3));
  // Setting with -1 reaches the real columns only; the slot after them keeps its default of 1.
  EXPECT_EQ(1, listColumnSortDirectionGetter(list, 4));
  // A failed setter changes nothing.
  ExceptionsRaisedBy([&] { listSetHeading(list, 5, Text("x")); });
  ExceptionsRaisedBy([&] { listColumnSortDirectionSetter(list, 64, 1); });
  EXPECT_EQ("Age", Read(listGetHeading(list, 1)));
  EXPECT_EQ(-1, listColumnSortDirectionGetter(list, 0));
}

TEST_F(ListboxMembers, WithoutAPaneTheMembersAnswerTheirDefaults) {
  RuntimeObject* bare = RuntimeNewObject(DefinitionRuntimeClass(ListBoxClassDefinition()));
  // The expectations run inside the callback, so one check afterwards covers every call. Indices
  // such as 9 and 5 raise nothing here, as there is no pane whose rows or columns they could miss.
  std::vector<RaisedException> raised = ExceptionsRaisedBy([&] {
    EXPECT_EQ(1, listColumnSortDirectionGetter(bare, 9));
    EXPECT_EQ(-1, listGetCellBorderTop(bare, 9, 9));
    EXPECT_EQ(nullptr, listGetHeading(bare, 0));
    EXPECT_EQ(nullptr, RuntimeGetRow(bare, 0));
    EXPECT_EQ(0, listGetCellBold(bare, 0, 0));
    RuntimeListInsertRow(bare, 0, Text("x"), 0);
    RuntimeRemoveRow(bare, 5);
    RuntimeSetRow(bare, 5, Text("x"));
    // The design arrays stand below the stored column count.
    listColumnAlignmentSetter(bare, 0, 2);
    EXPECT_EQ(2, listColumnAlignmentGetter(bare, 0));
  });
  EXPECT_TRUE(raised.empty());
  // Column alignment is checked even without a pane. A new object stores one column, so index 0
  // passed above and 1 is refused.
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { listColumnAlignmentGetter(bare, 1); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { listColumnAlignmentSetter(bare, -1, 1); }));
  // The insertion above was dropped, so it did not move the last index either.
  EXPECT_EQ(0, listLastIndexGetter(bare, 0));
  RuntimeUnlockObject(bare);
}

TEST_F(ListboxMembers, InsertedRowsGoWhereTheClampedIndexSays) {
  RuntimeListInsertRow(list, -5, Text("first"), 0);
  EXPECT_EQ(0, listLastIndexGetter(list, 0));
  RuntimeListInsertParent(list, 100, Text("last"), 1);
  // 100 is clamped to the row count, which is 4 once "first" is in, so the row is appended at
  // index 4.
  EXPECT_EQ(4, listLastIndexGetter(list, 0));
  RuntimeListInsertRow(list, 2, Text("mid"), 0);
  EXPECT_EQ(2, listLastIndexGetter(list, 0));
  std::vector<std::string> rows;
  for (int32_t r = 0; r < listCountGetter(list, 0); ++r) rows.push_back(Read(RuntimeGetRow(list, r)));
  EXPECT_EQ((std::vector<std::string>{"first", "a", "mid", "b", "c", "last"}), rows);
  // The insertion at 2 pushed "last" from index 4 to 5, and its folder mark and depth moved with
  // it.
  EXPECT_TRUE(pane->RowEntryAt(5)->IsFolder());
  EXPECT_EQ(1, pane->RowDepth(5));
  RuntimeRemoveRow(list, 0);
  RuntimeSetRow(list, 0, Text("A"));
  EXPECT_EQ("A", Read(listGetCell(list, 0, 0)));
  EXPECT_EQ(5, listCountGetter(list, 0));
}

TEST_F(ListboxMembers, CellSettingsLiveInRecordsMadeOnlyWhenSet) {
  EXPECT_EQ(0, listGetCellBold(list, 0, 5));
  // Passing false only looks the cell up, so this shows that reading the bold setting made no
  // record.
  EXPECT_EQ(nullptr, pane->FindCell(0, 5, false));
  listSetCellBold(list, 0, 5, 1);
  listSetCellUnderline(list, 0, 5, 1);
  ASSERT_NE(nullptr, pane->FindCell(0, 5, false));
  // The styles share one number as separate bits: 5 is 4 + 1, one bit for each of the two styles
  // set. Clearing bold below must take away its own bit and leave underline alone.
  EXPECT_EQ(5, pane->FindCell(0, 5, false)->style);
  listSetCellBold(list, 0, 5, 0);
  EXPECT_EQ(0, listGetCellBold(list, 0, 5));
  EXPECT_EQ(1, listGetCellUnderline(list, 0, 5));
  // A tag on a column far past the list's own, within the cell records.
  RuntimeObject* tag = RuntimeNewObject(DefinitionRuntimeClass(ListBoxClassDefinition()));
  listSetCellTag(list, 1, 200, tag);
  RuntimeObject* got = listGetCellTag(list, 1, 200);
  EXPECT_EQ(tag, got);
  // The getter returns the tag with a lock of its own, which the caller gives back. The lock from
  // creating the tag is released separately at the end.
  RuntimeUnlockObject(got);
  listSetCellTag(list, 1, 200, nullptr);
  EXPECT_EQ(nullptr, listGetCellTag(list, 1, 200));
  RuntimeUnlockObject(tag);
  // Selection takes any row and answers False outside the list.
  listSetSelected(list, 1, 1);
  EXPECT_EQ(1, listGetSelected(list, 1));
  EXPECT_EQ(0, listGetSelected(list, 99));
}

TEST_F(ListboxMembers, ABoundListKeepsItsRowsButStillChecksTheIndex) {
  RuntimeObject* provider = RuntimeNewObject(DefinitionRuntimeClass(ListBoxClassDefinition()));
  ListboxFields(list)->boundData = provider;  // taken over; the finalizer unlocks it
  // No insertion into a list of three rows would give 7, so if either call below added a row, the
  // last index would show it.
  ListboxFields(list)->lastIndex = 7;
  RuntimeListAddRow(list, Text("x"));
  RuntimeListInsertRow(list, 0, Text("x"), 0);
  EXPECT_EQ(7, listLastIndexGetter(list, 0));
  EXPECT_EQ("", RaisedClass([&] { RuntimeRemoveRow(list, 0); }));
  // Row 3 is still outside the list, which also shows that the two rows above were not added.
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { RuntimeRemoveRow(list, 3); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { listSetCellTag(list, 0, 256, nullptr); }));
  // On a bound list this setter returns without checking the column, unlike the tag setter just
  // above, which refuses the same index 256.
  EXPECT_EQ("", RaisedClass([&] { listCellCheckSetter(list, 0, 256, 1); }));
  EXPECT_EQ(0, listGetCellBold(list, 0, 0));
}

}  // namespace

namespace {

// OldListbox has the members of Listbox but the last two, the hit tests.
TEST(ListboxClasses, OldListboxLacksOnlyTheHitTests) {
  const Rows<MethodSpec>& all = kListboxClass.methods;
  const Rows<MethodSpec>& old = kOldListboxClass.methods;
  // Must hold before the loop, which uses one index for both tables. Names are compared position
  // by position, so the order counts too: a method added to Listbox has to go into both tables at
  // the same place, ahead of the hit tests.
  ASSERT_EQ(all.count - 2, old.count);
  for (int32_t i = 0; i < old.count; ++i) EXPECT_STREQ(all[i].name, old[i].name);
  EXPECT_STREQ("RowFromXY", all[all.count - 2].name);
  EXPECT_STREQ("ColumnFromXY", all[all.count - 1].name);
  // The indent of InsertRow and InsertFolder may be left out.
  for (const MethodSpec& m : all)
    if (!strcmp(m.name, "InsertRow") || !strcmp(m.name, "InsertFolder")) {
      ASSERT_EQ(3, m.parameters.count) << m.name;
      EXPECT_EQ(256u, m.parameters[2].flags) << m.name;
      // Joining the flags with OR checks both required parameters at once, as the result is 0 only
      // when both are 0.
      EXPECT_EQ(0u, m.parameters[0].flags | m.parameters[1].flags) << m.name;
    }
}

}  // namespace
