// Menus on GTK without compiled code: the item tree and its indexes, the
// shortcut grammar, separators and mirrors, the dispatch chain with
// recording handlers, pop-ups chosen and dismissed from GLib timeouts, the
// Quit item, menu bar hiding with its shutdown task, and the contextual
// menus of windows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "DisplayLock.h"
#include "PaneFixtures.h"
#include "objects/core/ObjectRecords.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/app/Application.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/loop/MainLoopViews.h"
#include "runtime/loop/ShutdownTask.h"
#include "support/strings/String.h"
#include "ui/controlbase/Control.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/windows/ContextualClick.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuDispatch.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/MenuPopUp.h"
#include "ui/menus/SpecialMenuItems.h"
#include "ui/windows/MenuBarHiding.h"
#include "ui/menus/XMenuGTK.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowObject.h"

namespace {

std::vector<std::string> gLog;
std::vector<std::string> gRaised;
int gEnablingPasses = 0;

void RecordRaise(RuntimeObject* exception) {
  gRaised.push_back(string(exception->runtimeClass->className).CString());
}

RuntimeObject* NewItem(const char* text, const char* name = nullptr,
                       ObjectDefinition* definition = MenuItemClassDefinition()) {
  RuntimeObject* item = DefinitionNewInstance(definition);
  RuntimeMenuItemTextSetter(item, 0, string(text).Storage());
  if (name) RuntimeMenuItemNameSetter(item, 0, string(name).Storage());
  return item;
}

std::string Name(RuntimeObject* item) {
  if (!item) return "nil";
  string name = string::Adopt(RuntimeMenuItemNameGetter(item, 0));
  int32_t index = RuntimeMenuItemIndexGetter(item, 0);
  std::string text = name.IsEmpty() ? "" : name.CString();
  return index == kMenuNoIndex ? text : text + "(" + std::to_string(index) + ")";
}

std::string Children(RuntimeObject* menu) {
  std::string out;
  for (int32_t i = 0; i < RuntimeMenuItemCount(menu); ++i) {
    RuntimeObject* child = RuntimeMenuItemItem(menu, i);
    out += (i ? " " : "") + Name(child);
    RuntimeUnlockObject(child);
  }
  return out;
}

std::string LabelOf(GtkWidget* item) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  return label && GTK_IS_LABEL(label) ? gtk_label_get_label(GTK_LABEL(label)) : "";
}

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    gRaised.clear();
    gEnablingPasses = 0;
    RuntimeResetLoopForTesting();
    SetRaiseExceptionHook(RecordRaise);
  }
  void TearDown() override {
    for (RuntimeObject* o : held) RuntimeUnlockObject(o);
    held.clear();
    WindowCloseAll();
    if (ApplicationObject()) ApplicationObjectReleaseAtLoopEnd();
    SetRaiseExceptionHook(nullptr);
    RuntimeResetLoopForTesting();
  }
  RuntimeObject* Keep(RuntimeObject* o) {
    held.push_back(o);
    return o;
  }
  std::vector<RuntimeObject*> held;
};

TEST_F(MenusTest, ChildrenInsertRemoveAndLookupByNameAndIndex) {
  REQUIRE_DISPLAY();
  RuntimeObject* bar = Keep(NewItem("", "Bar", MenuBarClassDefinition()));
  RuntimeObject* file = Keep(NewItem("File", "File"));
  RuntimeObject* open = Keep(NewItem("Open", "Open"));
  RuntimeObject* recent0 = Keep(NewItem("r0", "Recent"));
  RuntimeObject* recent2 = Keep(NewItem("r2", "Recent"));
  RuntimeObject* edit = Keep(NewItem("Edit", "Edit"));
  RuntimeObject* late2 = Keep(NewItem("late", "Recent"));
  RuntimeMenuItemIndexSetter(recent0, 0, 0);
  RuntimeMenuItemIndexSetter(recent2, 0, 2);
  RuntimeMenuItemIndexSetter(late2, 0, 2);
  RuntimeMenuItemAppend(bar, file);
  RuntimeMenuItemAppend(bar, edit);
  RuntimeMenuItemAppend(file, open);
  RuntimeMenuItemAppend(file, recent0);
  RuntimeMenuItemAppend(file, recent2);
  RuntimeMenuItemAppend(edit, late2);

  // Insert at Count appends; Count + 1 raises and changes nothing.
  RuntimeObject* close = Keep(NewItem("Close", "Close"));
  RuntimeMenuItemInsert(file, 3, close);
  EXPECT_EQ("Open Recent(0) Recent(2) Close", Children(file));
  RuntimeMenuItemInsert(file, 5, close);
  EXPECT_EQ(std::vector<std::string>{"OutOfBoundsException"}, gRaised);
  EXPECT_EQ("Open Recent(0) Recent(2) Close", Children(file));
  RuntimeMenuItemInsert(file, 0, close);
  EXPECT_EQ("Close Open Recent(0) Recent(2) Close", Children(file));
  // Removing an item held twice removes both entries and every lock the
  // menu and its mirror in the bar took: only the test's own is left.
  RuntimeMenuItemRemoveItem(file, close);
  EXPECT_EQ("Open Recent(0) Recent(2)", Children(file));
  EXPECT_EQ(1, close->refCount);
  gRaised.clear();
  RuntimeMenuItemRemoveIndex(file, -1);
  RuntimeMenuItemRemoveIndex(file, 3);
  EXPECT_EQ(2u, gRaised.size());
  EXPECT_EQ("Open Recent(0) Recent(2)", Children(file));

  // The lookups: depth-first, array elements only by their index.
  struct {
    const char* name;
    int32_t index;
    RuntimeObject* expected;
  } cases[] = {
      {"Open", kMenuNoIndex, open}, {"Recent", kMenuNoIndex, nullptr}, {"Recent", 2, recent2},
      {"recent", 0, recent0},       {"Edit", kMenuNoIndex, edit},      {"Recent", 1, nullptr},
  };
  for (auto& c : cases) {
    RuntimeObject* found =
        c.index == kMenuNoIndex
            ? RuntimeMenuItemLookup(bar, string(c.name).Storage())
            : RuntimeMenuItemLookupArray(bar, string(c.name).Storage(), c.index);
    EXPECT_EQ(c.expected, found) << c.name << " " << c.index;
    if (found) RuntimeUnlockObject(found);
  }
  // Child looks at direct children only.
  EXPECT_EQ(nullptr, RuntimeMenuItemChild(bar, string("Open").Storage()));
  RuntimeObject* child = RuntimeMenuItemChild(bar, string("edit").Storage());
  EXPECT_EQ(edit, child);
  RuntimeUnlockObject(child);

  // _InstallClone puts a new element after the last of its name: index 3
  // after Recent(2), in the menu that holds the run.
  RuntimeObject* more = Keep(NewItem("more", "Recent"));
  MenuBarInstallClone(bar, more);
  EXPECT_EQ("Open Recent(0) Recent(2) Recent(3)", Children(file));
  // A menu appended into itself is refused rather than mirrored forever.
  RuntimeMenuItemAppend(open, file);
  EXPECT_EQ(0, RuntimeMenuItemCount(open));
}

TEST_F(MenusTest, CommandKeysGiveMaskAndKey) {
  struct {
    const char* key;  // UTF-8
    uint32_t mask;
    uint32_t last;
  } cases[] = {
      {"", 0, 0},
      {"S", kMenuMaskControl, 'S'},
      {"shift-option-S", kMenuMaskControl | kMenuMaskShift | kMenuMaskMod1, 'S'},
      {"Alt-Q", kMenuMaskControl | kMenuMaskMod1, 'Q'},
      {"Shft+Z", kMenuMaskControl | kMenuMaskShift, 'Z'},
      {"OPTION-SHIFT-7", kMenuMaskControl | kMenuMaskShift | kMenuMaskMod1, '7'},
      {"shift-\xC3\xA9", kMenuMaskControl | kMenuMaskShift, 0xE9},
  };
  for (auto& c : cases) {
    string utf8(c.key, (int32_t)strlen(c.key), kEncodingUTF8);
    EXPECT_EQ(c.mask, MenuShortcutMask(utf8)) << c.key;
    EXPECT_EQ(c.last, MenuShortcutKey(utf8)) << c.key;
    // The same key in UTF-16 names the same character (its last byte is a
    // zero, which was once taken for the key).
    gunichar2* units = g_utf8_to_utf16(c.key, -1, nullptr, nullptr, nullptr);
    string utf16(units, (int32_t)(2 * g_utf8_strlen(c.key, -1)), kEncodingUTF16);
    g_free(units);
    EXPECT_EQ(c.mask, MenuShortcutMask(utf16)) << c.key << " in UTF-16";
    EXPECT_EQ(c.last, MenuShortcutKey(utf16)) << c.key << " in UTF-16";
  }
}

TEST_F(MenusTest, SeparatorsAcceleratorsAndMirrorsFollowTheItem) {
  REQUIRE_DISPLAY();
  RuntimeObject* bar = Keep(NewItem("", "Bar", MenuBarClassDefinition()));
  RuntimeObject* file = Keep(NewItem("&File", "File"));
  RuntimeObject* save = Keep(NewItem("Save_As", "Save"));
  RuntimeMenuItemCommandKeySetter(save, 0, string("shift-option-S").Storage());
  RuntimeMenuItemAppend(file, save);
  RuntimeMenuItemAppend(bar, file);
  XMenuGTK* barMirror = XMenuOf(bar)->ChildMirror(0);
  XMenuGTK* saveMirror = barMirror->ChildMirror(0);
  EXPECT_TRUE(GTK_IS_MENU_BAR(XMenuOf(bar)->MenuBarWidget()));
  EXPECT_EQ("_File", LabelOf(barMirror->ItemWidget()));
  EXPECT_EQ("Save__As", LabelOf(saveMirror->ItemWidget()));
  EXPECT_EQ(barMirror->SubmenuWidget(),
            gtk_menu_item_get_submenu(GTK_MENU_ITEM(barMirror->ItemWidget())));
  GList* closures = gtk_widget_list_accel_closures(saveMirror->ItemWidget());
  ASSERT_EQ(1u, g_list_length(closures));
  g_list_free(closures);

  // A separator, then an item again with its shortcut.
  RuntimeMenuItemTextSetter(save, 0, string("-").Storage());
  saveMirror = barMirror->ChildMirror(0);
  EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(saveMirror->ItemWidget()));
  EXPECT_EQ(saveMirror->ItemWidget(),
            g_list_nth_data(gtk_container_get_children(GTK_CONTAINER(barMirror->SubmenuWidget())),
                            0));
  RuntimeMenuItemTextSetter(save, 0, string("Save").Storage());
  EXPECT_FALSE(GTK_IS_SEPARATOR_MENU_ITEM(saveMirror->ItemWidget()));
  EXPECT_EQ("Save", LabelOf(saveMirror->ItemWidget()));
  closures = gtk_widget_list_accel_closures(saveMirror->ItemWidget());
  EXPECT_EQ(1u, g_list_length(closures));
  g_list_free(closures);

  // Enabling an item enables its title; disabling every item of a bar
  // menu leaves the title sensitive.
  RuntimeMenuItemEnabledSetter(file, 0, false);
  RuntimeMenuItemEnabledSetter(save, 0, false);
  EXPECT_TRUE(GTK_WIDGET_SENSITIVE(barMirror->ItemWidget()));
  EXPECT_FALSE(GTK_WIDGET_SENSITIVE(saveMirror->ItemWidget()));
  RuntimeMenuItemEnabledSetter(save, 0, true);
  EXPECT_TRUE(GTK_WIDGET_SENSITIVE(saveMirror->ItemWidget()));
  EXPECT_TRUE(barMirror->enabled);

  // A second mirror of the bar (a window's) follows later changes.
  XMenuGTK* windowBar = XMenuOf(bar)->Clone();
  RuntimeMenuItemTextSetter(save, 0, string("Save &All").Storage());
  EXPECT_EQ("Save _All", LabelOf(windowBar->ChildMirror(0)->ChildMirror(0)->ItemWidget()));
  RuntimeMenuItemRemoveIndex(file, 0);
  EXPECT_EQ(0, windowBar->ChildMirror(0)->ChildMirrorCount());
  delete windowBar;
  // A title that gains children loses its shortcut.
  RuntimeObject* title = Keep(NewItem("Title", "Title"));
  RuntimeMenuItemCommandKeySetter(title, 0, string("T").Storage());
  RuntimeMenuItemAppend(title, Keep(NewItem("Inner", "Inner")));
  string key = string::Adopt(RuntimeMenuItemCommandKeyGetter(title, 0));
  EXPECT_TRUE(key.IsEmpty());
}

// The dispatch chain: a row gives what each handler answers (-1: none).
struct DispatchRow {
  bool window;
  int windowAnswer, appAnswer, actionAnswer;
  const char* log;
  bool handled;
  int passes;
};

int32_t WindowHandler(RuntimeObject*, int32_t index);
int32_t AppHandler(RuntimeObject*, int32_t index, RuntimeObject* item);
bool ActionHandler(RuntimeObject*);
void CountPass(RuntimeObject*) { ++gEnablingPasses; }
const DispatchRow* gRow = nullptr;

int32_t WindowHandler(RuntimeObject*, int32_t index) {
  gLog.push_back("window " + std::to_string(index));
  return gRow->windowAnswer;
}
int32_t AppHandler(RuntimeObject*, int32_t index, RuntimeObject* item) {
  gLog.push_back("app " + std::to_string(index) + (item ? " item" : ""));
  return gRow->appAnswer;
}
bool ActionHandler(RuntimeObject*) {
  gLog.push_back("action");
  return gRow->actionAnswer;
}

std::string Joined() {
  std::string out;
  for (auto& s : gLog) out += (out.empty() ? "" : ", ") + s;
  return out;
}

TEST_F(MenusTest, DispatchTriesWindowApplicationActionInOrder) {
  REQUIRE_DISPLAY();
  const DispatchRow rows[] = {
      {true, 1, 1, 1, "window 4", true, 1},
      {true, 0, 1, 1, "window 4, app 4 item", true, 1},
      {true, 0, 0, 1, "window 4, app 4 item, action", true, 1},
      {true, 0, 0, 0, "window 4, app 4 item, action", false, 0},
      {false, 1, 1, 1, "app 4 item", true, 1},
      {false, 1, 0, 1, "app 4 item, action", true, 1},
      {false, 1, -1, -1, "", false, 0},
  };
  for (const DispatchRow& row : rows) {
    gRow = &row;
    gLog.clear();
    gEnablingPasses = 0;
    RuntimeObject* app = DefinitionNewInstance(ApplicationClassDefinition());
    ApplicationObjectAdopt(app);
    RuntimeInstallInstanceEventHandler(app, string("EnableMenuItems").Storage(),
                                       (void*)CountPass);
    RuntimeObject* item = NewItem("Save", "FileSave");
    RuntimeMenuItemIndexSetter(item, 0, 4);
    if (row.appAnswer >= 0)
      ApplicationAddMenuHandler(app, string("FileSave").Storage(), (void*)AppHandler);
    if (row.actionAnswer >= 0)
      RuntimeInstallInstanceEventHandler(item, string("Action").Storage(), (void*)ActionHandler);
    RuntimeObject* window = nullptr;
    WindowPane* view = nullptr;
    if (row.window) {
      window = DefinitionNewInstance(WindowClassDefinition());
      WindowAddMenuHandler(window, string("FileSave").Storage(), (void*)WindowHandler);
      view = WindowFields(window)->nativeWindow;
      ASSERT_NE(nullptr, view);
    }
    EXPECT_EQ(row.handled, MenuDispatchItem(item, view)) << row.log;
    EXPECT_EQ(row.log, Joined());
    EXPECT_EQ(row.passes, gEnablingPasses) << row.log;
    RuntimeUnlockObject(item);
    if (window) {
      RuntimeCloseWindow(window);
      RuntimeUnlockObject(window);
    }
    ApplicationObjectReleaseAtLoopEnd();
  }
  gRow = nullptr;
  // A nil item raises NilObjectException and answers False.
  EXPECT_FALSE(MenuDispatchItem(nullptr, nullptr));
  EXPECT_EQ(std::vector<std::string>{"NilObjectException"}, gRaised);
}

// The focus step: the focus control, or, when the control stands for an
// embedded window, that window and the windows inside it (innermost first)
// in its place; the window's own step follows.
RuntimeObject* gInner = nullptr;
RuntimeObject* gDeeper = nullptr;
int gInnerAnswer = 0;

int32_t FocusControlHandler(RuntimeObject*, int32_t index) {
  gLog.push_back("focus control " + std::to_string(index));
  return 0;
}
RuntimeObject* FocusEmbedded(LoopView*) { return gInner; }
void InsideInner(RuntimeObject* window, std::vector<RuntimeObject*>* out) {
  if (window == gInner && gDeeper) out->push_back(gDeeper);
}
int32_t InnerHandler(RuntimeObject*, int32_t index) {
  gLog.push_back("inner " + std::to_string(index));
  return gInnerAnswer;
}
int32_t DeeperHandler(RuntimeObject*, int32_t index) {
  gLog.push_back("deeper " + std::to_string(index));
  return 0;
}

TEST_F(MenusTest, AFocusedEmbeddingControlHandsTheItemToItsWindows) {
  REQUIRE_DISPLAY();
  const struct {
    bool embedded, deeper;
    int innerAnswer;
    const char* log;
  } rows[] = {
      {false, false, 0, "focus control 4, window 4"},
      {true, false, 1, "inner 4"},
      {true, false, 0, "inner 4, window 4"},
      {true, true, 0, "deeper 4, inner 4, window 4"},
  };
  RegisterMenuControlHooks({InsideInner, FocusEmbedded});
  RuntimeObject* window = DefinitionNewInstance(WindowClassDefinition());
  WindowAddMenuHandler(window, string("FileSave").Storage(), (void*)WindowHandler);
  RuntimeObject* inner = DefinitionNewInstance(WindowClassDefinition());
  WindowAddMenuHandler(inner, string("FileSave").Storage(), (void*)InnerHandler);
  RuntimeObject* deeper = DefinitionNewInstance(WindowClassDefinition());
  WindowAddMenuHandler(deeper, string("FileSave").Storage(), (void*)DeeperHandler);
  WindowPane* view = WindowFields(window)->nativeWindow;
  ASSERT_NE(nullptr, view);
  const DispatchRow windowSaysNo = {true, 0, -1, -1, "", false, 0};
  gRow = &windowSaysNo;
  RuntimeObject* item = NewItem("Save", "FileSave");
  RuntimeMenuItemIndexSetter(item, 0, 4);
  // The focus is on a control of the window with a menu handler of its
  // own, which declines.
  RuntimeObject* focusControl = DefinitionNewInstance(RectControlClassDefinition());
  ControlAddMenuHandler(focusControl, string("FileSave").Storage(), (void*)FocusControlHandler);
  ContainerPane* focusPane = new ContainerPane(view, 0, R(10, 10, 50, 30));
  focusPane->SetRunControl(focusControl);
  RuntimeSetFocusView(focusPane);
  for (const auto& row : rows) {
    gLog.clear();
    gInner = row.embedded ? inner : nullptr;
    gDeeper = row.deeper ? deeper : nullptr;
    gInnerAnswer = row.innerAnswer;
    EXPECT_EQ(row.innerAnswer != 0, MenuDispatchItem(item, view)) << row.log;
    EXPECT_EQ(row.log, Joined());
  }
  RuntimeSetFocusView(nullptr);
  delete focusPane;
  RuntimeUnlockObject(focusControl);
  RegisterMenuControlHooks({});
  gRow = nullptr;
  RuntimeUnlockObject(item);
  for (RuntimeObject* w : {deeper, inner, window}) {
    RuntimeCloseWindow(w);
    RuntimeUnlockObject(w);
  }
}

bool QuitAnswer(RuntimeObject*) {
  gLog.push_back("quit action");
  return true;
}

TEST_F(MenusTest, QuitItemQuitsUnlessItsActionHandlesItPrefsItemIsAlwaysHandled) {
  REQUIRE_DISPLAY();
  RuntimeObject* app = DefinitionNewInstance(ApplicationClassDefinition());
  ApplicationObjectAdopt(app);
  RuntimeObject* quit = Keep(NewItem("Quit", "FileQuit", QuitMenuItemClassDefinition()));
  // Its own Action answering True keeps the application running.
  RuntimeClass* c = quit->runtimeClass;
  EventEntry* own = nullptr;
  for (int32_t i = 0; i < c->eventCount; ++i)
    if (string(c->eventTable[i].name).Compare(string("Action")) == 0) own = &c->eventTable[i];
  ASSERT_NE(nullptr, own);
  own->handler = (void*)QuitAnswer;
  EXPECT_TRUE(MenuDispatchItem(quit, nullptr));
  EXPECT_EQ("quit action", Joined());
  EXPECT_FALSE(RuntimeQuitRequested());
  own->handler = nullptr;
  EXPECT_TRUE(MenuDispatchItem(quit, nullptr));
  EXPECT_TRUE(RuntimeQuitRequested());

  RuntimeResetLoopForTesting();
  RuntimeObject* prefs = Keep(NewItem("Prefs", "Prefs", PrefsMenuItemClassDefinition()));
  EXPECT_TRUE(MenuDispatchItem(prefs, nullptr));
  EXPECT_FALSE(RuntimeQuitRequested());
}

// Pop-ups, ended from GLib timeouts while the nested loop runs; each
// timeout records that it ran, so a pop-up that ends by itself shows.
XMenuGTK* gPopped = nullptr;
std::vector<std::string> gTimeouts;

// Polled until the pop-up shows, then choose a row or dismiss it.
gboolean ChooseRow(gpointer row) {
  GtkWidget* shell = gPopped->SubmenuWidget();
  if (!GTK_WIDGET_VISIBLE(shell)) return TRUE;
  gTimeouts.push_back("choose " + std::to_string((intptr_t)row));
  gtk_menu_shell_activate_item(GTK_MENU_SHELL(shell),
                               gPopped->ChildMirror((int32_t)(intptr_t)row)->ItemWidget(), TRUE);
  return FALSE;
}

gboolean Dismiss(gpointer) {
  if (!GTK_WIDGET_VISIBLE(gPopped->SubmenuWidget())) return TRUE;
  gTimeouts.push_back("dismiss");
  gtk_menu_popdown(GTK_MENU(gPopped->SubmenuWidget()));
  return FALSE;
}

RuntimeObject* EarlierCallback(XMenuGTK*) { return nullptr; }

TEST_F(MenusTest, PopUpAnswersTheChosenItemOrNilAndRestoresActivation) {
  REQUIRE_DISPLAY();
  DisplayLock grab("popup-grab");
  RuntimeObject* menu = Keep(NewItem("menu", "Menu"));
  RuntimeObject* first = Keep(NewItem("First", "First"));
  RuntimeObject* second = Keep(NewItem("Second", "Second"));
  RuntimeMenuItemAppend(menu, first);
  RuntimeMenuItemAppend(menu, second);
  gPopped = XMenuOf(menu);
  gPopped->SetActivationCallback(EarlierCallback);
  gTimeouts.clear();

  // The same menu twice: each pop-up answers its own choice.
  struct {
    GSourceFunc end;
    intptr_t row;
    RuntimeObject* expected;
    const char* ran;
  } cases[] = {
      {ChooseRow, 1, second, "choose 1"},
      {ChooseRow, 0, first, "choose 0"},
      {Dismiss, 0, nullptr, "dismiss"},
  };
  for (auto& c : cases) {
    gTimeouts.clear();
    g_timeout_add(20, c.end, (gpointer)c.row);
    RuntimeObject* chosen = RuntimeMenuItemPopUp(menu, 40, 40);
    EXPECT_EQ(std::vector<std::string>{c.ran}, gTimeouts);
    EXPECT_EQ(c.expected, chosen) << c.ran;
    if (chosen) RuntimeUnlockObject(chosen);
    EXPECT_EQ(EarlierCallback, gPopped->ActivationCallback());
    EXPECT_FALSE(MenuPopUpActive());
  }
  gPopped = nullptr;
}

TEST_F(MenusTest, HidingTheMenuBarRegistersOneShutdownTaskThatShowsItAgain) {
  REQUIRE_DISPLAY();
  RuntimeObject* app = DefinitionNewInstance(ApplicationClassDefinition());
  ApplicationObjectAdopt(app);
  RuntimeObject* window = Keep(DefinitionNewInstance(WindowClassDefinition()));
  RuntimeObject* bar = Keep(NewItem("", "Bar", MenuBarClassDefinition()));
  RuntimeMenuItemAppend(bar, Keep(NewItem("File", "File")));
  WindowMenuBarSetter(window, 0, bar);
  RuntimeViewWindow* view = WindowFields(window)->nativeWindow;
  ASSERT_NE(nullptr, view);
  GtkWidget* widget = GTKFindMenuBar(view);
  ASSERT_NE(nullptr, widget);
  EXPECT_TRUE(GTK_WIDGET_VISIBLE(widget));

  SetMenuBarHiddenFlag();
  runShutdownTask* task = MenuBarShutdownTask();
  ASSERT_NE(nullptr, task);
  SetMenuBarHiddenFlag();
  EXPECT_EQ(task, MenuBarShutdownTask());
  EXPECT_FALSE(GTK_WIDGET_VISIBLE(widget));
  ClearMenuBarHiddenFlag();
  EXPECT_EQ(nullptr, MenuBarShutdownTask());
  EXPECT_TRUE(GTK_WIDGET_VISIBLE(widget));

  // Quitting while hidden: the shutdown tasks show the bar again.
  SetMenuBarHiddenFlag();
  EXPECT_FALSE(GTK_WIDGET_VISIBLE(widget));
  RunShutdownTasks();
  EXPECT_EQ(nullptr, MenuBarShutdownTask());
  EXPECT_TRUE(GTK_WIDGET_VISIBLE(widget));
  ClearMenuBarHiddenFlag();
  RuntimeCloseWindow(window);
}

}  // namespace

namespace {

// Contextual menus: the window's ConstructContextualMenu builds the menu,
// a GLib timeout chooses a row or dismisses the menu.
int gSeparatorsOnly = 0;
RuntimeObject* gActionItem = nullptr;
GtkWidget* gShownMenu = nullptr;

// Polled until a pop-up shows (a loaded machine may take a while to get
// there), or until removed.
gboolean ChooseFirstShown(gpointer) {
  // The pop-up shows the base item's menu: activate its first row.
  for (GList* w = gtk_window_list_toplevels(); w; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (child && GTK_IS_MENU(child) && GTK_WIDGET_VISIBLE(child)) {
      gShownMenu = child;
      GList* items = gtk_container_get_children(GTK_CONTAINER(child));
      gtk_menu_shell_activate_item(GTK_MENU_SHELL(child), GTK_WIDGET(items->data), TRUE);
      g_list_free(items);
      return FALSE;
    }
  }
  return TRUE;  // not shown yet (a busy machine is slow): look again
}

bool Construct(RuntimeObject*, RuntimeObject* base, int32_t, int32_t) {
  RuntimeObject* row = NewItem(gSeparatorsOnly ? "-" : "Copy", "Copy");
  RuntimeMenuItemAppend(base, row);
  RuntimeUnlockObject(row);
  return true;
}

bool ContextAction(RuntimeObject*, RuntimeObject* item) {
  gActionItem = item;
  RuntimeLockObject(item);
  return true;
}

}  // namespace

// A contextual click on a window asks the control of the topmost shown
// pane under the point, descending into it; a pane without a control of
// its own leaves the click to the pane it stands in.
RuntimeObject* gAsked = nullptr;
bool RecordAsked(RuntimeObject* control, RuntimeObject*, int32_t, int32_t) {
  gAsked = control;
  return true;  // built, but nothing to pop up
}

TEST_F(MenusTest, AContextualClickAsksTheTopmostShownControlUnderThePoint) {
  REQUIRE_DISPLAY();
  RuntimeObject* window = Keep(DefinitionNewInstance(WindowClassDefinition()));
  RuntimeViewWindow* view = WindowFields(window)->nativeWindow;
  ASSERT_NE(nullptr, view);
  std::vector<RuntimeObject*> controls;
  auto control = [&] {
    RuntimeObject* c = Keep(DefinitionNewInstance(RectControlClassDefinition()));
    ControlFieldsOf(c)->view = window;
    RuntimeInstallInstanceEventHandler(c, string("ConstructContextualMenu").Storage(),
                                       (void*)RecordAsked);
    controls.push_back(c);
    return c;
  };
  RuntimeObject* lower = control();
  RuntimeObject* lowerInner = control();
  RuntimeObject* upper = control();
  RuntimeObject* upperInner = control();
  ContainerPane* below = new ContainerPane(view, 0, R(10, 10, 100, 100));
  below->SetRunControl(lower);
  (new ContainerPane(below, 0, R(52, 52, 58, 58)))->SetRunControl(lowerInner);
  ContainerPane* above = new ContainerPane(view, 0, R(50, 50, 150, 150));
  above->SetRunControl(upper);
  (new ContainerPane(above, 0, R(60, 60, 80, 80)))->SetRunControl(upperInner);
  new ContainerPane(above, 0, R(100, 100, 120, 120));
  const struct {
    int32_t x, y;
    RuntimeObject* asked;
  } rows[] = {
      {70, 70, upperInner},  // inside the upper pane's child
      {55, 55, upper},       // the lower pane's child lies under the upper pane
      {20, 20, lower},
      {110, 110, upper},     // a child without a control
  };
  for (const auto& row : rows) {
    gAsked = nullptr;
    ViewContextualClick(view, row.x, row.y);
    EXPECT_EQ(row.asked, gAsked) << row.x << "," << row.y;
  }
  // A hidden pane is passed over.
  above->SetVisible(false);
  gAsked = nullptr;
  ViewContextualClick(view, 55, 55);
  EXPECT_EQ(lowerInner, gAsked);
  RuntimeCloseWindow(window);
  for (RuntimeObject* c : controls) ControlFieldsOf(c)->view = nullptr;
}

TEST_F(MenusTest, ContextualClicksPopUpWhatTheWindowBuildsButNotALoneSeparator) {
  REQUIRE_DISPLAY();
  DisplayLock grab("popup-grab");
  RuntimeObject* app = DefinitionNewInstance(ApplicationClassDefinition());
  ApplicationObjectAdopt(app);
  RuntimeObject* window = Keep(DefinitionNewInstance(WindowClassDefinition()));
  RuntimeInstallInstanceEventHandler(window, string("ConstructContextualMenu").Storage(),
                                     (void*)Construct);
  RuntimeInstallInstanceEventHandler(window, string("ContextualMenuAction").Storage(),
                                     (void*)ContextAction);
  // Only a separator: no menu, no action, False (a menu left on the
  // screen would hang here without the poll that chooses its row).
  gSeparatorsOnly = 1;
  guint guard = g_timeout_add(20, ChooseFirstShown, nullptr);
  EXPECT_FALSE(WindowContextualClick(window, 10, 10));
  EXPECT_EQ(nullptr, gActionItem);
  EXPECT_EQ(nullptr, gShownMenu);
  g_source_remove(guard);
  // A row: chosen, it reaches ContextualMenuAction.
  gSeparatorsOnly = 0;
  // GTK shows no pop-up whose pointer grab another client on the shared
  // display holds at that moment (other tests run beside this one): only a
  // menu that was shown counts, so a refused one is asked for again.
  bool chosen = false;
  for (int attempt = 0; attempt < 5 && !gShownMenu; ++attempt) {
    guint poll = g_timeout_add(20, ChooseFirstShown, nullptr);
    chosen = WindowContextualClick(window, 10, 10);
    if (!gShownMenu) g_source_remove(poll);
  }
  EXPECT_TRUE(chosen);
  ASSERT_NE(nullptr, gActionItem);
  EXPECT_EQ("Copy", Name(gActionItem));
  RuntimeUnlockObject(gActionItem);
  gActionItem = nullptr;
  gShownMenu = nullptr;
  RuntimeCloseWindow(window);
}
