// Controls and menus: the contextual click of a control (its own
// ConstructContextualMenu, else its window's; the chosen row along
// ContextualMenuAction up to the window), the focused control's menu
// handlers, and the ContextualMenu control.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "DisplayLock.h"
#include "PaneFixtures.h"
#include "ui/controlbase/Control.h"
#include "ui/menus/ControlMenus.h"
#include "ui/windows/ContextualClick.h"
#include "controls/contextualmenu/ContextualMenu.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/String.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/MenuPopUp.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/WindowObject.h"
#include "ui/subpane/WindowPane.h"

namespace {

std::vector<std::string> gLog;

std::string Text(RuntimeObject* item) {
  string text = string::Adopt(RuntimeMenuItemTextGetter(item, 0));
  return text.IsEmpty() ? "" : text.CString();
}

// Polled until a pop-up menu shows (a loaded machine may take a while to
// get there): activates its first row.
gboolean ChooseFirstShown(gpointer) {
  for (GList* w = gtk_window_list_toplevels(); w; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (child && GTK_IS_MENU(child) && GTK_WIDGET_VISIBLE(child)) {
      GList* items = gtk_container_get_children(GTK_CONTAINER(child));
      gtk_menu_shell_activate_item(GTK_MENU_SHELL(child), GTK_WIDGET(items->data), TRUE);
      g_list_free(items);
      return FALSE;
    }
  }
  return TRUE;  // not shown yet (a busy machine is slow): look again
}

bool AddRow(RuntimeObject* base, const char* text) {
  RuntimeObject* row = MenuItemNew();
  RuntimeMenuItemTextSetter(row, 0, string(text).Storage());
  RuntimeMenuItemAppend(base, row);
  RuntimeUnlockObject(row);
  return true;
}

bool ControlConstruct(RuntimeObject*, RuntimeObject* base, int32_t x, int32_t y) {
  gLog.push_back("control builds at " + std::to_string(x) + "," + std::to_string(y));
  return AddRow(base, "Copy");
}
bool WindowConstruct(RuntimeObject*, RuntimeObject* base, int32_t, int32_t) {
  gLog.push_back("window builds");
  return AddRow(base, "Paste");
}
bool ControlAction(RuntimeObject*, RuntimeObject* item) {
  gLog.push_back("control declines " + Text(item));
  return false;
}
bool WindowAction(RuntimeObject*, RuntimeObject* item) {
  gLog.push_back("window takes " + Text(item));
  return true;
}

void Install(RuntimeObject* o, const char* event, void* handler) {
  RuntimeInstallInstanceEventHandler(o, string(event).Storage(), handler);
}

void RowChosen(RuntimeObject*, stringStorage* text) {
  gLog.push_back("action " + std::string(string(text).CString()));
}

int32_t CopyHandler(RuntimeObject*, int32_t index) {
  gLog.push_back("handler " + std::to_string(index));
  return 1;
}

class ControlMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    window = DefinitionNewInstance(WindowClassDefinition());
    control = DefinitionNewInstance(RectControlClassDefinition());
    ControlFieldsOf(control)->view = window;
    Install(window, "ConstructContextualMenu", (void*)WindowConstruct);
    Install(window, "ContextualMenuAction", (void*)WindowAction);
  }
  void TearDown() override {
    ControlFieldsOf(control)->view = nullptr;
    RuntimeUnlockObject(control);
    RuntimeUnlockObject(window);
  }
  RuntimeObject* window = nullptr;
  RuntimeObject* control = nullptr;
};

TEST_F(ControlMenusTest, AContextualClickGoesFromTheControlToItsWindow) {
  REQUIRE_DISPLAY();
  DisplayLock grab("popup-grab");
  // Without handlers of its own the control leaves the click to its window.
  g_timeout_add(20, ChooseFirstShown, nullptr);
  EXPECT_TRUE(ControlContextualClickAt(control, 10, 10));
  EXPECT_EQ(gLog, (std::vector<std::string>{"window builds", "window takes Paste"}));

  // Its own menu, declined by its own action and taken by the window's.
  gLog.clear();
  Install(control, "ConstructContextualMenu", (void*)ControlConstruct);
  Install(control, "ContextualMenuAction", (void*)ControlAction);
  g_timeout_add(20, ChooseFirstShown, nullptr);
  EXPECT_TRUE(ControlContextualClickAt(control, 10, 12));
  EXPECT_EQ(gLog, (std::vector<std::string>{"control builds at 10,12", "control declines Copy",
                                            "window takes Copy"}));
}

TEST_F(ControlMenusTest, TheFocusedControlsMenuHandlerTakesItsItem) {
  REQUIRE_DISPLAY();
  WindowPane pane(R(0, 0, 300, 200));
  OwnedPanes owned;
  ContainerPane* child = owned(new ContainerPane(&pane, 0, R(10, 10, 50, 30)));
  child->SetRunControl(control);
  ControlAddMenuHandler(control, string("EditCopy").Storage(), (void*)CopyHandler);
  EXPECT_TRUE(ControlFocusMenuHandler(child, string("EditCopy"), 3));
  EXPECT_FALSE(ControlFocusMenuHandler(child, string("EditPaste"), 0));
  EXPECT_FALSE(ControlFocusMenuHandler(&pane, string("EditCopy"), 0));
  EXPECT_EQ(gLog, std::vector<std::string>{"handler 3"});
}

// The ContextualMenu control is a control without a pane: its rows pop up
// at the pointer, the chosen row's text goes to its Action, DeleteAllRows
// empties it.
TEST_F(ControlMenusTest, TheContextualMenuControlGivesTheChosenRowToItsAction) {
  REQUIRE_DISPLAY();
  DisplayLock grab("popup-grab");
  RuntimeObject* menu = DefinitionNewInstance(ContextualMenuClassDefinition());
  EXPECT_TRUE(IsControl(menu));
  EXPECT_FALSE(IsRectControl(menu));
  EXPECT_EQ(ControlFieldsOf(menu)->index, QN_CONTROL_NO_INDEX);
  Install(menu, "Action", (void*)RowChosen);
  contextualMenuAddRow(menu, string("Undo").Storage());
  contextualMenuAddSeparator(menu);
  contextualMenuAddRow(menu, string("Redo").Storage());
  g_timeout_add(20, ChooseFirstShown, nullptr);
  contextualMenuOpen(menu);
  EXPECT_EQ(gLog, std::vector<std::string>{"action Undo"});
  EXPECT_FALSE(MenuPopUpActive());
  contextualMenuResetContent(menu);
  EXPECT_EQ(reinterpret_cast<ContextualMenuObject*>(menu)->menu, nullptr);
  RuntimeUnlockObject(menu);
}

}  // namespace
