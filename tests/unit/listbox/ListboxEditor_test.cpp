// The list's cell editor belongs in the list: when the window's panes look
// for their containers again (the list moved to another panel, a container
// letting go of its children), the editor stays the list's child, whatever
// pane its bounds lie in.
#include <gtest/gtest.h>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "TestRuntimeListbox.h"
#include "controls/editcontrol/EditControl.h"
#include "listbox/pane/RuntimeListbox.h"
#include "ui/GtkWindowPane.h"

namespace {

class ListboxEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = new GtkWindowPane(R(0, 0, 400, 300));
    list = new RuntimeListbox(&owner, window, 0, R(10, 10, 210, 173), true);
    owner.list = list;
  }
  void TearDown() override {
    if (window) window->Close();
  }
  TestListboxOwner owner;
  GtkWindowPane* window = nullptr;
  RuntimeListbox* list = nullptr;
};

TEST_F(ListboxEditor, TheEditorStaysInTheListWhenContainersAreFoundAgain) {
  SubPane* editor = list->Editor();
  ASSERT_NE(nullptr, editor);
  ASSERT_EQ(list, editor->GetParent());
  EXPECT_EQ(list, list->OwnsEditField(editor));
  EXPECT_EQ(nullptr, list->OwnsEditField(list));

  list->SetPanelIndex(2);
  EXPECT_EQ(list, editor->GetParent());
  editor->FindContainer(false, false);
  EXPECT_EQ(list, editor->GetParent());
}

}  // namespace
