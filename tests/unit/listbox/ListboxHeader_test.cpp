// The list box header on a window: its buttons over the columns, clicks on
// headings, the dividers (hit test, cursor, dragging) and rebuilding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "TestListbox.h"
#include "listbox/core/ColumnWidths.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/GtkWindowPane.h"
#include "ui/subpane/PaneRef.h"
#include "ui/gtk/GTKCursor.h"

namespace {

class ListboxHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = new GtkWindowPane(R(0, 0, 400, 300));
  }
  void TearDown() override {
    RuntimeClearTrackingView();
    if (window) window->Close();
  }
  // A list at (10, 10) whose rows are 300 pixels wide, with a heading and
  // the width expressions given, as the Listbox class sets it up.
  TestListbox* NewList(const std::vector<const char*>& expressions) {
    list = new TestListbox(window, R(10, 10, 313, 210));
    list->SetColumnCount((int32_t)expressions.size());
    list->SetHasHeading(true);
    CommonListboxSetHeading(list, -1, string("Name\tSize\tKind\tMore"));
    CommonListboxComputeColumnWidths(list);
    for (size_t c = 0; c < expressions.size(); ++c)
      CommonListboxSetWidthExpression(list, (int32_t)c, string(expressions[c]));
    CommonListboxSetUserResizable(list, true);
    return list;
  }
  // The divider right of column c.
  int32_t Divider(int32_t c) { return list->HeadingButton(c)->Bounds().right; }
  GdkCursorType CursorType() {
    GTKCursor* cursor = list->HeaderCursor();
    return cursor && cursor->cursor ? gdk_cursor_get_cursor_type(cursor->cursor) : GDK_LEFT_PTR;
  }
  GtkWindowPane* window = nullptr;
  TestListbox* list = nullptr;
};

TEST_F(ListboxHeader, ThreeColumnsHaveFiveButtonsOverTheirColumns) {
  NewList({"100", "100", "*"});
  ASSERT_EQ(5, list->ButtonCount());
  EXPECT_EQ(5u, list->Children().size());
  // The header spans the rows' width, 22 pixels from below the border.
  std::vector<std::string> edges, captions;
  for (CommonListboxHeader* node = list->FirstHeader(); node; node = node->Next()) {
    edges.push_back(Edges(node->Button()->Bounds()));
    captions.push_back(node->Button()->Caption().IsEmpty() ? "" : node->Button()->Caption().CString());
  }
  EXPECT_EQ((std::vector<std::string>{"11,11,10,33", "11,11,110,33", "110,11,210,33",
                                      "210,11,310,33", "310,11,311,33"}),
            edges);
  EXPECT_EQ((std::vector<std::string>{"", "Name", "Size", "Kind", ""}), captions);
  EXPECT_TRUE(list->FirstHeader()->IsFiller());
  // Fewer columns: the buttons of the columns gone are closed.
  list->SetColumnCount(2);
  CommonListboxComputeColumnWidths(list);
  EXPECT_EQ(4, list->ButtonCount());
  EXPECT_EQ(4u, list->Children().size());
  // Taken down with the heading.
  CommonListboxDeleteHeader(list);
  EXPECT_EQ(nullptr, list->FirstHeader());
  EXPECT_TRUE(list->Children().empty());
}

TEST_F(ListboxHeader, ClickingAHeadingSortsByItAndAgainFlipsTheDirection) {
  NewList({"100", "100", "*"});
  list->HeadingButton(1)->ChangeState(kBevelStateClick);
  EXPECT_EQ(std::vector<int32_t>{1}, list->pressed);
  EXPECT_EQ(1, list->HeadingButton(1)->Value());
  EXPECT_EQ(1, list->SortDirection(1));
  list->HeadingButton(1)->ChangeState(kBevelStateClick);
  EXPECT_EQ((std::vector<int32_t>{1, 1}), list->pressed);
  EXPECT_EQ(-1, list->SortDirection(1));
  EXPECT_EQ(-1, list->HeadingButton(1)->SortDirection());
  // Another heading takes the mark.
  list->HeadingButton(0)->ChangeState(kBevelStateClick);
  EXPECT_EQ(0, list->HeadingButton(1)->Value());
  EXPECT_EQ(1, list->HeadingButton(0)->Value());
  // The fillers do nothing.
  list->FirstHeader()->Button()->ChangeState(kBevelStateClick);
  CommonListboxHeader* last = list->FirstHeader();
  while (last->Next()) last = last->Next();
  last->Button()->ChangeState(kBevelStateClick);
  EXPECT_EQ((std::vector<int32_t>{1, 1, 0}), list->pressed);
  // A press and release through the header's mouse entry.
  ASSERT_TRUE(CommonListboxHeaderMouseDown(list->FirstHeader(), 150, 20, 0));
  list->HeadingButton(1)->MouseUp(150, 20);
  EXPECT_EQ((std::vector<int32_t>{1, 1, 0, 1}), list->pressed);
}

// The application's handler of a heading's press may close the list, which
// frees the header node reporting the click, or the whole window: the
// button and the list are held until the report ends, then go, and nothing
// of them is touched in between.
TEST_F(ListboxHeader, AClickWhoseHandlerClosesTheListOrItsWindowTouchesNothingAfterIt) {
  for (bool wholeWindow : {false, true}) {
    SCOPED_TRACE(wholeWindow ? "the window" : "the list");
    if (!window) window = new GtkWindowPane(R(0, 0, 400, 300));
    NewList({"100", "100", "*"});
    PaneRef button(list->HeadingButton(1));
    PaneRef listRef(list);
    bool held = false, headerFreed = false;
    list->onHeaderPressed = [&](int32_t) {
      if (wholeWindow) {
        window->Close();
        window = nullptr;  // the fixture's tear-down has nothing to close
      } else {
        list->Close();
      }
      held = button && listRef;
      // Freed nodes are no longer the buttons' delegates.
      headerFreed = listRef && static_cast<CommonListbox*>(listRef.Get())->FirstHeader() == nullptr &&
                    button && !static_cast<BevelButton*>(button.Get())->ButtonDelegate();
    };
    ASSERT_TRUE(CommonListboxHeaderMouseDown(list->FirstHeader(), 150, 20, 0));
    static_cast<BevelButton*>(button.Get())->MouseUp(150, 20);
    EXPECT_TRUE(held);
    // A list closed by itself lets go of its header at once; in a closing
    // window it goes with the window when the report ends.
    EXPECT_EQ(!wholeWindow, headerFreed);
    EXPECT_FALSE(button);
    EXPECT_FALSE(listRef);
    EXPECT_EQ(nullptr, RuntimeGetTrackingView());
  }
}

TEST_F(ListboxHeader, TheSortedColumnAndDirectionsReachTheHeadings) {
  NewList({"100", "100", "*"});
  CommonListboxSetSortedColumn(list, 2);
  EXPECT_EQ(1, list->HeadingButton(2)->Value());
  EXPECT_EQ(std::vector<int32_t>{2}, list->pressed);
  CommonListboxSetSortDirection(list, 2, -1, false);
  EXPECT_EQ(-1, list->HeadingButton(2)->SortDirection());
  EXPECT_EQ(-1, list->SortDirection(2));
  // Unsorted: no heading is marked, and nobody is told.
  CommonListboxSetSortedColumn(list, -1);
  EXPECT_EQ(0, list->HeadingButton(2)->Value());
  EXPECT_EQ(std::vector<int32_t>{2}, list->pressed);
  CommonListboxSetColumnAlignment(list, 1, kBevelAlignRight, 3);
  EXPECT_EQ(kBevelAlignRight, list->HeadingButton(1)->Alignment());
  EXPECT_EQ(3, list->HeadingButton(1)->AlignmentOffset());
  // A header made later shows what was set before it.
  CommonListboxDeleteHeader(list);
  CommonListboxBuildHeader(list);
  EXPECT_EQ(kBevelAlignRight, list->HeadingButton(1)->Alignment());
  EXPECT_EQ(-1, list->HeadingButton(2)->SortDirection());
}

TEST_F(ListboxHeader, APointerWithinThreePixelsOfADividerIsOnIt) {
  NewList({"100", "100", "*"});
  int32_t divider = Divider(0);
  struct Case {
    int32_t dx;
    int32_t column;
    bool onDivider;
  };
  const Case cases[] = {{-4, 0, false}, {-3, 0, true}, {0, 0, true}, {2, 0, true}, {3, 1, false}};
  for (const Case& c : cases) {
    CommonListboxHeader* node = nullptr;
    bool onDivider = false;
    EXPECT_EQ(c.column, CommonListboxHeaderHitTest(list->FirstHeader(), divider + c.dx, 20, &node,
                                                   &onDivider))
        << c.dx;
    EXPECT_EQ(c.onDivider, onDivider) << c.dx;
  }
  // Below the buttons but on a divider's x: still the divider; elsewhere
  // outside the buttons: nothing.
  CommonListboxHeader* node = nullptr;
  bool onDivider = false;
  EXPECT_EQ(-1, CommonListboxHeaderHitTest(list->FirstHeader(), 50, 100, &node, &onDivider));
  // A divider that may not be dragged counts for the column left of it.
  list->Column(0).userResizable = false;
  EXPECT_EQ(0, CommonListboxHeaderHitTest(list->FirstHeader(), divider - 1, 20, &node, &onDivider));
  EXPECT_FALSE(onDivider);
}

TEST_F(ListboxHeader, AColumnOfNoWidthCanBePulledOpenFromItsDivider) {
  NewList({"100", "0", "*"});
  ASSERT_EQ(Divider(0), Divider(1));
  CommonListboxHeader* node = nullptr;
  bool onDivider = false;
  EXPECT_EQ(1, CommonListboxHeaderHitTest(list->FirstHeader(), Divider(0), 20, &node, &onDivider));
  EXPECT_TRUE(onDivider);
  EXPECT_EQ(CommonListboxHeaderNodeFor(list, 1), node);
  // Not resizable itself: the column before it takes the divider.
  list->Column(1).userResizable = false;
  EXPECT_EQ(0, CommonListboxHeaderHitTest(list->FirstHeader(), Divider(0), 20, &node, &onDivider));
}

// The pane's cursor operation asks the header first only where the header
// has the say: above the rows while the list does not track the mouse.
TEST_F(ListboxHeader, ThePanesCursorAsksTheHeaderFirstAboveTheRows) {
  NewList({"100", "100", "*"});
  EXPECT_TRUE(list->AdjustCursor(Divider(0) - 1, 20));
  EXPECT_EQ(GDK_SB_H_DOUBLE_ARROW, CursorType());
  // Over the rows the header is not asked: its cursor stays.
  list->AdjustCursor(60, 150);
  EXPECT_NE(nullptr, list->HeaderCursor());
  // The list tracking a drag of its rows: nor above them.
  RuntimeSetTrackingView(list);
  list->AdjustCursor(60, 20);
  EXPECT_NE(nullptr, list->HeaderCursor());
  RuntimeClearTrackingView();
  // Untracked, over a heading: the header's rule gives the default.
  EXPECT_TRUE(list->AdjustCursor(60, 20));
  EXPECT_EQ(nullptr, list->HeaderCursor());
}

TEST_F(ListboxHeader, TheCursorShowsWhichWayADividerCanGo) {
  NewList({"100", "100", "*"});
  CommonListboxHeader* first = list->FirstHeader();
  CommonListboxHeaderAdjustCursor(first, Divider(0) - 1, 20);
  EXPECT_EQ(GDK_SB_H_DOUBLE_ARROW, CursorType());
  CommonListboxSetMinWidthExpression(list, 0, string("100"));
  CommonListboxHeaderAdjustCursor(first, Divider(0) - 1, 20);
  EXPECT_EQ(GDK_RIGHT_SIDE, CursorType());
  CommonListboxSetMaxWidthExpression(list, 1, string("100"));
  CommonListboxHeaderAdjustCursor(first, Divider(1), 20);
  EXPECT_EQ(GDK_LEFT_SIDE, CursorType());
  // On a heading: the default.
  CommonListboxHeaderAdjustCursor(first, 60, 20);
  EXPECT_EQ(nullptr, list->HeaderCursor());
  // The divider after the last column of a list with asterisk columns.
  CommonListboxHeaderAdjustCursor(first, Divider(2) - 1, 20);
  EXPECT_EQ(nullptr, list->HeaderCursor());
  // The pointer leaving restores the default.
  CommonListboxHeaderAdjustCursor(first, Divider(0), 20);
  CommonListboxHeaderMouseExit(first);
  EXPECT_EQ(nullptr, list->HeaderCursor());
}

TEST_F(ListboxHeader, DraggingADividerResizesTheColumnFromWhereItWasTaken) {
  NewList({"100", "100", "50"});
  CommonListboxHeader* first = list->FirstHeader();
  int32_t x = Divider(0) - 3;
  ASSERT_TRUE(CommonListboxHeaderMouseDown(first, x, 20, 0));
  EXPECT_TRUE(list->HeaderTracking());
  EXPECT_EQ(list, RuntimeGetTrackingView());
  // A drag that has not moved yet changes nothing.
  CommonListboxHeaderMouseDrag(list->FirstHeader(), x, 20);
  EXPECT_EQ(100, CommonListboxColumnAt(list, 0));
  CommonListboxHeaderMouseDrag(list->FirstHeader(), x + 40, 20);
  EXPECT_EQ(140, CommonListboxColumnAt(list, 0));
  EXPECT_EQ(100, CommonListboxColumnAt(list, 1));
  EXPECT_EQ(Divider(0), list->Column(0).right - 1);
  EXPECT_EQ("140", std::string(CommonListboxWidthExpression(list, 0).CString()));
  // Held at the minimum.
  CommonListboxSetMinWidthExpression(list, 0, string("30"));
  CommonListboxHeaderMouseDrag(list->FirstHeader(), x - 200, 20);
  EXPECT_EQ(30, CommonListboxColumnAt(list, 0));
  EXPECT_EQ(GDK_RIGHT_SIDE, CursorType());
  CommonListboxHeaderMouseUp(list->FirstHeader(), x - 200, 20);
  EXPECT_FALSE(list->HeaderTracking());
  EXPECT_EQ(nullptr, list->FirstHeader()->ResizeTarget());
  // Moves over the header no longer drag.
  CommonListboxHeaderMouseDrag(list->FirstHeader(), x + 40, 20);
  EXPECT_EQ(30, CommonListboxColumnAt(list, 0));
}

TEST_F(ListboxHeader, DraggingBetweenAsteriskColumnsMovesWidthFromOneToTheOther) {
  NewList({"*", "2*"});
  ASSERT_EQ(100, CommonListboxColumnAt(list, 0));
  int32_t x = Divider(0);
  ASSERT_TRUE(CommonListboxHeaderMouseDown(list->FirstHeader(), x, 20, 0));
  CommonListboxHeaderMouseDrag(list->FirstHeader(), x + 50, 20);
  EXPECT_EQ(150, CommonListboxColumnAt(list, 0));
  EXPECT_EQ(150, CommonListboxColumnAt(list, 1));
  EXPECT_EQ("1*", std::string(CommonListboxWidthExpression(list, 0).CString()));
  EXPECT_EQ("1*", std::string(CommonListboxWidthExpression(list, 1).CString()));
  EXPECT_EQ((std::vector<std::string>{"width 0"}), std::vector<std::string>(list->log.end() - 1, list->log.end()));
  // The last column's divider cannot be taken wider.
  CommonListboxHeaderMouseUp(list->FirstHeader(), x + 50, 20);
  CommonListboxHeaderAdjustCursor(list->FirstHeader(), Divider(1), 20);
  EXPECT_EQ(nullptr, list->HeaderCursor());
}

TEST_F(ListboxHeader, HoverFollowsThePointerAcrossTheHeadings) {
  NewList({"100", "100", "*"});
  CommonListboxHeader* first = list->FirstHeader();
  CommonListboxHeaderMouseMove(first, 50, 20);
  EXPECT_TRUE(list->HeadingButton(0)->Hover());
  CommonListboxHeaderMouseMove(first, 150, 20);
  EXPECT_FALSE(list->HeadingButton(0)->Hover());
  EXPECT_TRUE(list->HeadingButton(1)->Hover());
  // On a divider that can be dragged: no heading is lit.
  CommonListboxHeaderMouseMove(first, Divider(1), 20);
  EXPECT_FALSE(list->HeadingButton(1)->Hover());
  EXPECT_EQ(GDK_SB_H_DOUBLE_ARROW, CursorType());
  CommonListboxHeaderMouseMove(first, 250, 20);
  EXPECT_TRUE(list->HeadingButton(2)->Hover());
  CommonListboxHeaderMouseExit(first);
  EXPECT_FALSE(list->HeadingButton(2)->Hover());
}

}  // namespace
