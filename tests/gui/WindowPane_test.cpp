// The window pane on a real display: what each window kind makes of the
// GtkWindow (modality, decorations, the window it stays in front of), the
// kinds kept as others, placement of a first window, the pane order and
// the named values.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "PaneFixtures.h"
#include "ui/UILayer.h"
#include "ui/subpane/WindowList.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowSignals.h"
#include "ui/subpane/WindowPane.h"

namespace {

// Windows made by Open stay in the list until TearDown closes them, oldest first, so a test that
// closes one itself has to take it out of the list.
class WindowPaneGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterUILayer();
  }
  void TearDown() override {
    for (WindowPane* w : windows) w->Close();
    windows.clear();
  }
  WindowPane* Open(int32_t kind, int32_t procId = 0) {
    WindowPane* w = new WindowPane(string("Kind"), R(100, 100, 300, 200), kind, true, 0, true,
                                   true, procId);
    WindowConnectSignals(w);
    windows.push_back(w);
    return w;
  }
  std::vector<WindowPane*> windows;
};

TEST_F(WindowPaneGui, EachKindGivesItsModalityDecorationsAndStoredKind) {
  struct Row {
    int32_t kind, stored;
    bool gtkModal, decorated, isModal;
  };
  // The stored kind differs from the requested one in the last two rows only: 11 is kept as 8 and
  // 12 as 1. Kind 4 is the row where GTK's modal flag and IsModal disagree, so the two are
  // separate columns.
  const Row rows[] = {
      {0, 0, false, true, false},  {1, 1, false, true, false},  {2, 2, true, true, true},
      {3, 3, true, true, true},    {4, 4, true, false, false},  {5, 5, true, false, true},
      {6, 6, false, true, false},  {7, 7, false, true, false},  {8, 8, false, true, false},
      {9, 9, false, true, false},  {10, 10, true, true, true},  {11, 8, false, true, false},
      {12, 1, false, true, false},
  };
  // This window is opened before the rows run, so that each modal window finds one in front to be
  // transient for.
  WindowPane* front = Open(8);
  for (const Row& row : rows) {
    WindowPane* w = Open(row.kind);
    GtkWindow* gtk = GTK_WINDOW(w->TopLevel());
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(row.stored, w->Kind());
    EXPECT_EQ(row.gtkModal, (bool)gtk_window_get_modal(gtk));
    EXPECT_EQ(row.decorated, (bool)gtk_window_get_decorated(gtk));
    EXPECT_EQ(row.isModal, w->IsModal());
    // A modal window stays in front of the window that was in front.
    GtkWindow* parent = gtk_window_get_transient_for(gtk);
    // A window that is not modal must have no transient parent at all, which is why the other
    // branch expects null and not the front window.
    EXPECT_EQ(row.gtkModal ? GTK_WINDOW(front->TopLevel()) : nullptr, parent);
    w->Close();
    // The window is already closed, and TearDown would close it a second time if it stayed listed.
    // The front window remains as the first entry.
    windows.pop_back();
  }
}

TEST(WindowFrames, FramesGiveTheirKindsAndOthersADocumentWindow) {
  // Each row is a frame, the kind it gives and the placement it gives. Frames outside the known
  // range, here 40 and -1, fall back to kind 8 with placement 4, the same answer as frame 0.
  const int32_t kinds[][3] = {{0, 8, 4},  {1, 3, 2},   {2, 2, 2},  {3, 1, 0},  {4, 4, 2},
                              {5, 5, 2},  {6, 6, 4},   {7, 9, 0},  {8, 10, 0}, {9, 11, 4},
                              {10, 12, 0}, {11, 8, 4}, {40, 8, 4}, {-1, 8, 4}};
  for (const auto& row : kinds) {
    WindowFrameKind k = WindowKindOfFrame(row[0]);
    EXPECT_EQ(row[1], k.kind) << "Frame " << row[0];
    EXPECT_EQ(row[2], k.placement) << "Frame " << row[0];
  }
}

TEST_F(WindowPaneGui, ProcedureId1040MakesAnyKindUndecorated) {
  // Kind 8 is decorated in the table of kinds above, so a missing decoration here can come only
  // from the procedure id.
  WindowPane* w = Open(8, kWindowProcIdUndecorated);
  EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(w->TopLevel())));
}

TEST_F(WindowPaneGui, DefaultPlacementOfAFirstWindowMovesItAndKeepsItOnTheScreen) {
  // The expected position holds for a first window, so a window left open by an earlier test would
  // spoil the numbers below.
  ASSERT_EQ(0, WindowListCount());
  QN::Rect r = R(0, 0, 200, 100);
  WindowPlace(&r, 0, 8);
  EXPECT_EQ(4, r.left);
  EXPECT_EQ(100, r.top);
  EXPECT_EQ(200, r.right - r.left);
  EXPECT_EQ(100, r.bottom - r.top);
  // Far above the screen: its top comes 25 inside the available area.
  QN::Rect above = R(0, -400, 200, -300);
  WindowPlace(&above, 0, 8);
  QN::Rect area;
  WindowScreenAvailableBounds(0, &area);
  EXPECT_EQ(area.top + 25, above.top);
  EXPECT_EQ(100, above.bottom - above.top);
}

TEST_F(WindowPaneGui, StaggerPlacesANewWindowBelowTheFrontOne) {
  WindowPane* front = Open(8);
  front->Show();
  WindowShowPending();
  QN::Rect c;
  WindowGetContentBounds(front, &c);
  QN::Rect r = R(0, 0, 200, 100);
  WindowPlace(&r, 4, 8);
  // The offset is 20 each way from the front window's content area, not from its frame, and the
  // rectangle's own origin of 0, 0 plays no part.
  EXPECT_EQ(c.left + 20, r.left);
  EXPECT_EQ(c.top + 20, r.top);
}

TEST_F(WindowPaneGui, PaneOrderKeepsAPaneWhoseNeighbourIsUnknown) {
  WindowPane* w = Open(8);
  ContainerPane* a = new ContainerPane(w, 0, R(0, 0, 10, 10));
  ContainerPane* b = new ContainerPane(w, 0, R(20, 0, 30, 10));
  // It has no parent, so it is not among the window's panes, and an order relative to it must
  // leave the list as it was.
  ContainerPane stranger(nullptr, 0, R(0, 0, 5, 5));
  ASSERT_EQ(2u, w->Panes().size());
  w->SetPaneOrder(a, &stranger);
  EXPECT_EQ((std::vector<SubPane*>{a, b}), w->Panes());
  // A pane goes directly after the neighbour named, so a moves behind b; a null neighbour, as in
  // the last call, moves it to the front.
  w->SetPaneOrder(a, b);
  EXPECT_EQ((std::vector<SubPane*>{b, a}), w->Panes());
  w->SetPaneOrder(a, nullptr);
  EXPECT_EQ((std::vector<SubPane*>{a, b}), w->Panes());
}

TEST_F(WindowPaneGui, NamedValuesAreReplacedByName) {
  WindowPane* w = Open(8);
  // Starting at -1 shows that a failed lookup still writes the output, since it reads 0
  // afterwards.
  int32_t value = -1;
  EXPECT_FALSE(w->GetNamedValue(string("RuntimeViewWindow"), &value));
  EXPECT_EQ(0, value);
  w->SetNamedValue(string("RuntimeViewWindow"), 1);
  w->SetNamedValue(string("RuntimeViewWindow"), 3);
  EXPECT_TRUE(w->GetNamedValue(string("RuntimeViewWindow"), &value));
  EXPECT_EQ(3, value);
}

}  // namespace
