// The PopupMenu and ComboBox: what they answer without a pane, the rows of
// an InitialValue, the row-tag providers that outlive their popup, and a
// real pane's rows (each change of one touching its own item only, long
// rows shown cut), choices by index, Changes, tags and data binding.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ControlWindowFixture.h"
#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/RuntimePaneDelegate.h"
#include "controls/popupmenu/ComboBox.h"
#include "controls/popupmenu/PopupMenu.h"
#include "controls/popupmenu/PopupMenuPane.h"
#include "controls/popupmenu/RuntimePopupRouter.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/port/GraphicsGTK.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/variants/VariantBoxes.h"
#include "runtime/binding/DataControlLink.h"
#include "ui/GtkWindowPane.h"
#include "ui/windows/WindowObject.h"

namespace {

RuntimeObject* New(ObjectDefinition* definition) {
  return RuntimeNewObject(DefinitionRuntimeClass(definition));
}

std::string Read(stringStorage* s) {
  string value = string::Adopt(s);
  return value.IsEmpty() ? std::string() : std::string(value.CString(), value.Length());
}

TEST(PopupMenu, WithoutAPaneEveryMemberAnswersNothingAndListIndexWaits) {
  RuntimeObject* popup = New(PopupMenuClassDefinition());
  ASSERT_TRUE(popup);
  EXPECT_EQ(0, RuntimeComboBoxCountGetter(popup, 0));
  EXPECT_EQ(-1, RuntimeComboBoxSelectionGetter(popup, 0));
  RuntimeComboBoxSelectionSetter(popup, 0, 2);
  EXPECT_EQ(2, PopupMenuFields(popup)->pendingListIndex);
  EXPECT_EQ(-1, RuntimeComboBoxSelectionGetter(popup, 0));
  EXPECT_EQ("", Read(RuntimeComboBoxTextGetter(popup, 0)));
  EXPECT_EQ("", Read(RuntimeComboBoxGetRow(popup, 5)));  // no pane: no check either
  EXPECT_EQ(nullptr, getPopupRowTag(popup, 0));
  EXPECT_EQ(0, popupDataAvailable(popup));
  RuntimeComboBoxAddRow(popup, string("x").Storage());
  EXPECT_EQ(0, RuntimeComboBoxCountGetter(popup, 0));
  PopupDataSourceSetter(popup, 0, string("People").Storage());
  EXPECT_EQ("People", Read(PopupDataSourceGetter(popup, 0)));
  RuntimeUnlockObject(popup);
}

TEST(PopupMenu, TheRowsOfAnInitialValue) {
  const struct {
    const char* value;
    std::vector<std::string> rows;
  } kCases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\nb", {"a", "b"}},
      {"&One\r\n&&Two", {"&One", "&&Two"}},  // the marks stay
      {"\r\n", {""}},
      {"", {}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> got;
    for (const string& row : PopupMenuInitialRows(string(c.value)))
      got.push_back(row.IsEmpty() ? "" : std::string(row.CString(), row.Length()));
    EXPECT_EQ(c.rows, got) << c.value;
  }
}

TEST(PopupMenu, AskedForItsRowTagProviderByAnyCaseOnlyThatName) {
  RuntimeObject* popup = New(PopupMenuClassDefinition());
  EXPECT_EQ(nullptr, popupGetBoundPart(popup, string("RowTag").Storage()));
  RuntimeObject* provider = popupGetBoundPart(popup, string("rowtagPROVIDER").Storage());
  ASSERT_TRUE(provider);
  // The popup's receivers hold it; so does the caller.
  EXPECT_EQ(1, ReceiverListCount(&PopupMenuFields(popup)->receivers));
  EXPECT_EQ(2, provider->refCount);
  EXPECT_EQ(popup, PopupRowTagFields(provider)->popup);
  RuntimeUnlockObject(provider);
  RuntimeUnlockObject(popup);
}

// A provider does not hold its popup: when the popup goes first, every
// provider it made is told, and answers "" and False from then on.
TEST(PopupMenu, ARowTagProviderThatOutlivesItsPopupAnswersNothing) {
  RuntimeObject* popup = New(PopupMenuClassDefinition());
  RuntimeObject* first = popupGetBoundPart(popup, string("RowTagProvider").Storage());
  RuntimeObject* second = popupGetBoundPart(popup, string("RowTagProvider").Storage());
  RuntimeObject* dropped = popupGetBoundPart(popup, string("RowTagProvider").Storage());
  // One taken off the popup's receivers and let go before the popup goes.
  popupRemoveDNR(popup, dropped);
  RuntimeUnlockObject(dropped);
  EXPECT_EQ(second, PopupMenuFields(popup)->rowTagProviders);
  RuntimeUnlockObject(popup);
  for (RuntimeObject* provider : {first, second}) {
    EXPECT_EQ(nullptr, PopupRowTagFields(provider)->popup);
    EXPECT_EQ(1, provider->refCount);
    EXPECT_EQ("", Read(popupRowTagGetString(provider)));
    EXPECT_EQ(0, popupRowTagDataAvailable(provider));
    popupRowTagDataChanged(provider);  // its own receivers only: none
  }
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
}

// The Change handler of the popups of the tests: logs the ListIndex, and
// sets it again when asked to.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
int32_t gSetInsideChange = -1;

void LogChange(RuntimeObject* popup) {
  Log().push_back("Change " + std::to_string(RuntimeComboBoxSelectionGetter(popup, 0)));
  if (gSetInsideChange >= 0) RuntimeComboBoxSelectionSetter(popup, 0, gSetInsideChange);
}

// A data control's side of the binding: each bind and unbind logged.
const DataControlLink kLoggingLink = {
    [](RuntimeObject*, RuntimeObject*, int32_t part) {
      Log().push_back("bind as " + std::to_string(part));
      return true;
    },
    [](RuntimeObject*, RuntimeObject*, int32_t part) {
      Log().push_back("unbind as " + std::to_string(part));
    },
    [](RuntimeObject*) { Log().push_back("update"); },
};

// A PopupMenu (or ComboBox) on a Window object that lists a data control,
// with a real pane in a GTK window.
class PopupMenuPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    Log().clear();
    gSetInsideChange = -1;
    RegisterDataControlLink(kLoggingLink);
    window = NewControlWindow();
    data = New(RectControlClassDefinition());
    ControlFieldsOf(data)->name = string("People").ExtractStringStorage();
    ListControl(window, "People", data);
    paneWindow = new GtkWindowPane(R(0, 0, 300, 200));
  }
  void TearDown() override {
    if (!window) return;
    if (popup) {
      if (pane) pane->Close();
      ControlFieldsOf(popup)->pane = nullptr;
    }
    ReleaseControlsAndWindow({popup, data}, window);
    paneWindow->Close();
    live.ExpectNoneLeft();
  }
  // Makes the control and its pane as CreatePane does, without rows.
  void Make(bool combo) {
    popup = New(combo ? ComboBoxClassDefinition() : PopupMenuClassDefinition());
    ControlFieldsOf(popup)->view = window;
    RuntimeInstallInstanceEventHandler(popup, string("Change").Storage(), (void*)LogChange);
    PopupMenuObject* p = PopupMenuFields(popup);
    p->router = new RuntimePopupRouter(popup);
    pane = PopupMenuPaneNew(p->router, FontSpec(), paneWindow, 0, R(10, 10, 160, 38), combo);
    ControlFieldsOf(popup)->pane = pane;
    pane->StartBinding(popup, kBoundPopupMenu, string(p->dataSource));
  }
  void Add(const char* text) { RuntimeComboBoxAddRow(popup, string(text).Storage()); }
  std::string Row(int32_t index) { return Read(RuntimeComboBoxGetRow(popup, index)); }

  LiveObjectsCheck live;
  RuntimeObject *window = nullptr, *data = nullptr, *popup = nullptr;
  GtkWindowPane* paneWindow = nullptr;
  PopupMenuPane* pane = nullptr;
};

// A window that closes closes its controls' panes, while compiled code may
// hold the controls longer: a control keeps no pointer to its closed pane
// (its destructor reached the freed pane).
TEST_F(PopupMenuPaneTest, AClosedPaneLeavesNoPointerInItsControl) {
  Make(false);
  PaneSetDelegate(pane, new RuntimePaneDelegate(popup));
  pane->Close();
  pane = nullptr;
  EXPECT_EQ(nullptr, ControlPane(popup));
}

TEST_F(PopupMenuPaneTest, CodeThatChoosesAlwaysReportsAndRowChangesReportOnlyWhereTheyChoose) {
  Make(false);
  for (const char* text : {"One", "Two", "Three"}) Add(text);
  RuntimeComboBoxAddSeparator(popup);
  EXPECT_EQ(4, RuntimeComboBoxCountGetter(popup, 0));
  EXPECT_EQ("-", Row(3));
  EXPECT_EQ(-1, RuntimeComboBoxSelectionGetter(popup, 0));  // rows added choose nothing
  EXPECT_TRUE(Log().empty());

  const struct {
    const char* step;
    std::vector<std::string> log;  // what it reports
    int32_t listIndex;             // and ListIndex after it
  } kSteps[] = {
      {"ListIndex 2", {"Change 2"}, 2},
      {"ListIndex 2", {"Change 2"}, 2},
      {"ListIndex 99", {"Change 2"}, 2},  // no row: the choice stays
      {"ListIndex -1", {"Change 2"}, 2},
      {"AddRow", {}, 2},
      {"InsertRow 0", {"Change 2"}, 2},  // the same number: now the old row 1
      {"RemoveRow 4", {"Change 2"}, 2},
      {"DeleteAllRows", {}, -1},
  };
  for (const auto& step : kSteps) {
    Log().clear();
    std::string s = step.step;
    if (s == "AddRow") Add("Four");
    else if (s == "InsertRow 0") RuntimeComboBoxInsertRow(popup, 0, string("Zero").Storage());
    else if (s == "RemoveRow 4") RuntimeComboBoxRemoveRow(popup, 4);
    else if (s == "DeleteAllRows") RuntimeComboBoxEmpty(popup);
    else RuntimeComboBoxSelectionSetter(popup, 0, std::stoi(s.substr(10)));
    EXPECT_EQ(step.log, Log()) << step.step;
    EXPECT_EQ(step.listIndex, RuntimeComboBoxSelectionGetter(popup, 0)) << step.step;
  }
  EXPECT_EQ("", Read(RuntimeComboBoxTextGetter(popup, 0)));

  // The last remaining row removed: no Change.
  Add("Only");
  RuntimeComboBoxSelectionSetter(popup, 0, 0);
  Log().clear();
  RuntimeComboBoxRemoveRow(popup, 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(0, RuntimeComboBoxCountGetter(popup, 0));
}

TEST_F(PopupMenuPaneTest, AChangeHandlerThatChoosesAgainCausesNoNestedChange) {
  Make(false);
  for (const char* text : {"one", "ONE", "two"}) Add(text);
  gSetInsideChange = 2;
  RuntimeComboBoxSelectionSetter(popup, 0, 0);
  EXPECT_EQ(std::vector<std::string>({"Change 0"}), Log());
  EXPECT_EQ(2, RuntimeComboBoxSelectionGetter(popup, 0));
  // Rows that differ only in case are two rows: the second is the chosen
  // one.
  gSetInsideChange = -1;
  Log().clear();
  RuntimeComboBoxSelectionSetter(popup, 0, 1);
  EXPECT_EQ(std::vector<std::string>({"Change 1"}), Log());
}

TEST_F(PopupMenuPaneTest, ThePopupDropsAmpersandMarksTheComboBoxKeepsThem) {
  Make(false);
  Add("Fish && &Chips");
  EXPECT_EQ("Fish & Chips", Row(0));
  RuntimeComboBoxInsertRow(popup, 0, string("&Salt").Storage());
  EXPECT_EQ("Salt", Row(0));
}

TEST_F(PopupMenuPaneTest, TheComboBoxChoosesTheRowItsTextNamesAndReportsEveryTextChange) {
  Make(true);
  RuntimeInstallInstanceEventHandler(popup, string("TextChanged").Storage(), (void*)+[](
                                                                                 RuntimeObject* p) {
    Log().push_back("TextChanged " + Read(RuntimeComboBoxTextGetter(p, 0)));
  });
  Add("Fish && &Chips");
  Add("b");
  EXPECT_EQ("Fish && &Chips", Row(0));
  RuntimeComboBoxTextSetter(popup, 0, string("B").Storage());
  RuntimeComboBoxTextSetter(popup, 0, string("zz").Storage());
  EXPECT_EQ(std::vector<std::string>({"TextChanged B", "Change 1", "TextChanged zz"}), Log());
  EXPECT_EQ(-1, RuntimeComboBoxSelectionGetter(popup, 0));
  EXPECT_EQ("zz", Read(RuntimeComboBoxGetString(popup)));
}

TEST_F(PopupMenuPaneTest, RowsHoldTheirTagsUntilTheyGo) {
  Make(false);
  Add("a");
  Add("b");
  RuntimeObject* tag = New(RectControlClassDefinition());
  setPopupRowTag(popup, 0, tag);
  setPopupRowTag(popup, 1, tag);
  EXPECT_EQ(3, tag->refCount);
  RuntimeObject* back = getPopupRowTag(popup, 1);
  EXPECT_EQ(tag, back);
  EXPECT_EQ(4, tag->refCount);
  RuntimeUnlockObject(back);
  EXPECT_EQ(0, pane->IndexOfTag(tag));
  setPopupRowTag(popup, 1, nullptr);
  EXPECT_EQ(2, tag->refCount);
  RuntimeComboBoxRemoveRow(popup, 0);
  EXPECT_EQ(1, tag->refCount);
  setPopupRowTag(popup, 0, tag);
  pane->Close();  // the window closes: its rows go first
  pane = nullptr;
  EXPECT_EQ(1, tag->refCount);
  RuntimeUnlockObject(tag);
}

TEST_F(PopupMenuPaneTest, TheRowTagProviderGivesTheChosenRowsTagAsTextAndHearsOfChanges) {
  Make(false);
  Add("a");
  Add("b");
  RuntimeObject* tag = stringToVariant(string("tag of b").Storage());
  setPopupRowTag(popup, 1, tag);
  RuntimeUnlockObject(tag);
  RuntimeObject* provider = popupGetBoundPart(popup, string("RowTagProvider").Storage());
  EXPECT_EQ("", Read(popupRowTagGetString(provider)));  // nothing chosen
  EXPECT_EQ(0, popupRowTagDataAvailable(provider));
  RuntimeComboBoxSelectionSetter(popup, 0, 0);
  EXPECT_EQ("", Read(popupRowTagGetString(provider)));  // a row without a tag
  EXPECT_EQ(1, popupRowTagDataAvailable(provider));
  RuntimeComboBoxSelectionSetter(popup, 0, 1);
  EXPECT_EQ("tag of b", Read(popupRowTagGetString(provider)));
  RuntimeUnlockObject(provider);
}

// Rows of one text are rows of their own: each is chosen by its index,
// reads it back and reports it, and its tag is the one the row-tag
// provider gives.
TEST_F(PopupMenuPaneTest, RowsOfOneTextAreChosenByTheirIndex) {
  Make(false);
  const char* texts[] = {"Apple", "Pear", "Apple", "Plum", "Pear", "Apple"};
  for (int32_t i = 0; i < 6; ++i) {
    Add(texts[i]);
    RuntimeObject* tag = stringToVariant(string(("tag " + std::to_string(i)).c_str()).Storage());
    setPopupRowTag(popup, i, tag);
    RuntimeUnlockObject(tag);
  }
  RuntimeObject* provider = popupGetBoundPart(popup, string("RowTagProvider").Storage());
  for (int32_t i : {0, 1, 2, 3, 4, 5, 2, 0}) {
    Log().clear();
    RuntimeComboBoxSelectionSetter(popup, 0, i);
    EXPECT_EQ(std::vector<std::string>({"Change " + std::to_string(i)}), Log());
    EXPECT_EQ(i, RuntimeComboBoxSelectionGetter(popup, 0));
    EXPECT_EQ(texts[i], Read(RuntimeComboBoxTextGetter(popup, 0)));
    EXPECT_EQ("tag " + std::to_string(i), Read(popupRowTagGetString(provider)));
  }
  // The chosen row removed: the same number is chosen, the row after it.
  RuntimeComboBoxSelectionSetter(popup, 0, 2);
  Log().clear();
  RuntimeComboBoxRemoveRow(popup, 2);
  EXPECT_EQ(std::vector<std::string>({"Change 2"}), Log());
  EXPECT_EQ("Plum", Read(RuntimeComboBoxTextGetter(popup, 0)));
  EXPECT_EQ("tag 3", Read(popupRowTagGetString(provider)));
  // The last row chosen and removed: nothing is chosen, nothing reported.
  RuntimeComboBoxSelectionSetter(popup, 0, 4);
  Log().clear();
  RuntimeComboBoxRemoveRow(popup, 4);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(-1, RuntimeComboBoxSelectionGetter(popup, 0));
  EXPECT_EQ("", Read(RuntimeComboBoxTextGetter(popup, 0)));
  RuntimeUnlockObject(provider);
}

// The combo's drop-down list as the user sees it: its window shown and
// hidden (without the combo's grabs, and without an event that chooses),
// the row it highlights, and the entry GTK shows that row in.
GtkCombo* Combo(PopupMenuPane* pane) { return GTK_COMBO(pane->GetWidget()); }
void Highlight(PopupMenuPane* pane, int32_t row) {
  gtk_list_select_item(GTK_LIST(Combo(pane)->list), row);
}
std::string Entry(PopupMenuPane* pane) {
  return gtk_entry_get_text(GTK_ENTRY(Combo(pane)->entry));
}

// While the list is down, its highlight and GTK's preview of it in the
// entry (the space bar) choose nothing; the list going up without a
// choosing event (Return, a release over a row) leaves the choice, the
// entry and the list's selection as they were. A choice code makes while
// it is down is reported, and stays.
TEST_F(PopupMenuPaneTest, TheListGoingUpWithoutAChoiceLeavesTheChoiceAsItWas) {
  Make(false);
  for (const char* text : {"One", "Two", "Three"}) Add(text);
  RuntimeComboBoxSelectionSetter(popup, 0, 0);
  Log().clear();
  GtkList* list = GTK_LIST(Combo(pane)->list);
  gtk_widget_show(Combo(pane)->popwin);
  Highlight(pane, 2);
  gtk_entry_set_text(GTK_ENTRY(Combo(pane)->entry), "Three");
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(0, RuntimeComboBoxSelectionGetter(popup, 0));
  EXPECT_EQ("One", Read(RuntimeComboBoxTextGetter(popup, 0)));
  gtk_widget_hide(Combo(pane)->popwin);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(0, RuntimeComboBoxSelectionGetter(popup, 0));
  EXPECT_EQ("One", Entry(pane));
  EXPECT_EQ(0, gtk_list_child_position(list, GTK_WIDGET(list->selection->data)));

  gtk_widget_show(Combo(pane)->popwin);
  EXPECT_EQ(0, gtk_list_child_position(list, GTK_WIDGET(list->selection->data)));
  RuntimeComboBoxSelectionSetter(popup, 0, 1);
  EXPECT_EQ(std::vector<std::string>({"Change 1"}), Log());
  Highlight(pane, 2);
  gtk_widget_hide(Combo(pane)->popwin);
  EXPECT_EQ(std::vector<std::string>({"Change 1"}), Log());
  EXPECT_EQ(1, RuntimeComboBoxSelectionGetter(popup, 0));
  EXPECT_EQ("Two", Entry(pane));
  EXPECT_EQ(1, gtk_list_child_position(list, GTK_WIDGET(list->selection->data)));
}

// In the combo box the entry keeps what the user typed when the list goes
// up with nothing chosen; text code sets while the list is down is reported
// (TextChanged, and Change for a row's text) and stays.
TEST_F(PopupMenuPaneTest, TheComboBoxsListGoingUpWithoutAChoiceKeepsTheTypedText) {
  Make(true);
  RuntimeInstallInstanceEventHandler(popup, string("TextChanged").Storage(), (void*)+[](
                                                                                 RuntimeObject* p) {
    Log().push_back("TextChanged " + Read(RuntimeComboBoxTextGetter(p, 0)));
  });
  for (const char* text : {"One", "Two", "Three"}) Add(text);
  gtk_entry_set_text(GTK_ENTRY(Combo(pane)->entry), "tw");  // typed
  Log().clear();
  gtk_widget_show(Combo(pane)->popwin);
  Highlight(pane, 1);
  gtk_entry_set_text(GTK_ENTRY(Combo(pane)->entry), "Two");  // GTK's preview
  gtk_widget_hide(Combo(pane)->popwin);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ("tw", Entry(pane));
  EXPECT_EQ(-1, RuntimeComboBoxSelectionGetter(popup, 0));

  gtk_widget_show(Combo(pane)->popwin);
  RuntimeComboBoxTextSetter(popup, 0, string("three").Storage());
  EXPECT_EQ(std::vector<std::string>({"TextChanged three", "Change 2"}), Log());
  Highlight(pane, 0);
  gtk_widget_hide(Combo(pane)->popwin);
  EXPECT_EQ(std::vector<std::string>({"TextChanged three", "Change 2"}), Log());
  EXPECT_EQ("three", Entry(pane));
  EXPECT_EQ(2, RuntimeComboBoxSelectionGetter(popup, 0));
}

// The list's items, in order.
std::vector<GtkWidget*> Items(PopupMenuPane* pane) {
  GtkList* list = GTK_LIST(GTK_COMBO(pane->GetWidget())->list);
  std::vector<GtkWidget*> items;
  for (GList* node = list->children; node; node = node->next)
    items.push_back(GTK_WIDGET(node->data));
  return items;
}

std::string Shown(GtkWidget* item) {
  return gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item))));
}

// A row added, inserted, changed or removed changes its own item of the
// drop-down list; the items of the other rows stay the same widgets.
TEST_F(PopupMenuPaneTest, EachRowChangeTouchesOnlyItsOwnItem) {
  Make(false);
  for (const char* text : {"a", "b", "c"}) Add(text);
  RuntimeComboBoxSelectionSetter(popup, 0, 1);
  std::vector<GtkWidget*> abc = Items(pane);
  ASSERT_EQ(3u, abc.size());
  Add("&d");
  std::vector<GtkWidget*> now = Items(pane);
  ASSERT_EQ(4u, now.size());
  EXPECT_TRUE(std::equal(abc.begin(), abc.end(), now.begin()));
  EXPECT_EQ("d", Shown(now[3]));
  RuntimeComboBoxInsertRow(popup, 1, string("x").Storage());
  now = Items(pane);
  ASSERT_EQ(5u, now.size());
  EXPECT_EQ((std::vector<GtkWidget*>{abc[0], now[1], abc[1], abc[2]}),
            std::vector<GtkWidget*>(now.begin(), now.begin() + 4));
  EXPECT_EQ("x", Shown(now[1]));
  pane->SetRow(3, string("C"));
  EXPECT_EQ(abc[2], Items(pane)[3]);
  EXPECT_EQ("C", Shown(abc[2]));
  RuntimeComboBoxRemoveRow(popup, 1);
  EXPECT_EQ((std::vector<GtkWidget*>{abc[0], abc[1], abc[2], now[4]}), Items(pane));
  // Rows added to an empty list choose nothing, and the entry stays empty.
  RuntimeComboBoxEmpty(popup);
  Add("first");
  Add("second");
  EXPECT_EQ(-1, RuntimeComboBoxSelectionGetter(popup, 0));
  EXPECT_STREQ("", gtk_entry_get_text(GTK_ENTRY(GTK_COMBO(pane->GetWidget())->entry)));
}

// A row longer than the pane can show is shown cut, in its item and in the
// entry, while List and Text give the whole row; in the combo box a chosen
// long row puts its whole text in the entry.
TEST_F(PopupMenuPaneTest, ALongRowShowsWhatFitsAndKeepsItsWholeText) {
  std::string longText;
  while (longText.size() < 20000) longText += "wide words ";
  for (bool combo : {false, true}) {
    Make(combo);
    Add(longText.c_str());
    Add("short");
    std::vector<GtkWidget*> items = Items(pane);
    EXPECT_LT(Shown(items[0]).size(), 1000u);
    EXPECT_EQ(longText.substr(0, Shown(items[0]).size()), Shown(items[0]));
    EXPECT_EQ("short", Shown(items[1]));
    RuntimeComboBoxSelectionSetter(popup, 0, 0);
    EXPECT_EQ(longText, Read(RuntimeComboBoxTextGetter(popup, 0)));
    EXPECT_EQ(longText, Row(0));
    size_t entry = strlen(gtk_entry_get_text(GTK_ENTRY(GTK_COMBO(pane->GetWidget())->entry)));
    if (combo)
      EXPECT_EQ(longText.size(), entry);
    else
      EXPECT_LT(entry, 1000u);
    pane->Close();
    pane = nullptr;
    ControlFieldsOf(popup)->pane = nullptr;
    RuntimeUnlockObject(popup);
    popup = nullptr;
  }
}

// Setting DataSource or DataField again leaves the data control before it
// binds again: the popup is never registered with it twice.
TEST_F(PopupMenuPaneTest, BindingAgainLeavesTheDataControlFirst) {
  Make(false);
  EXPECT_TRUE(Log().empty());  // no DataSource: nothing bound
  PopupDataSourceSetter(popup, 0, string("people").Storage());
  PopupDataFieldSetter(popup, 0, string("Name").Storage());
  PopupDataFieldSetter(popup, 0, string("Name").Storage());
  PopupDataSourceSetter(popup, 0, string("").Storage());
  EXPECT_EQ(std::vector<std::string>({"bind as 3", "update", "unbind as 3", "bind as 3",
                                      "update", "unbind as 3", "bind as 3", "update",
                                      "unbind as 3"}),
            Log());
  EXPECT_EQ("Name", Read(stringGetter(popup, offsetof(PopupMenuObject, dataField))));
}

// Drawn into another port (a picture of the window): the entry's sunken
// frame and the button's down arrow, where the pane stands.
TEST_F(PopupMenuPaneTest, DrawnIntoAPortItShowsTheEntryAndTheArrow) {
  Make(false);
  DrawablePane picture(QN::Point{0, 0}, QN::Point{200, 300}, 24);
  GraphicsGTK port(&picture);
  auto dark = [&](int32_t x, int32_t y) {
    RGBColor c;
    port.GetPixel(x, y, &c);
    return c.red < 0x9000 && c.green < 0x9000 && c.blue < 0x9000;
  };
  port.SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  port.FillRect(R(0, 0, 300, 200));
  ASSERT_FALSE(dark(150, 18));
  pane->DrawChildren(&port);
  // The arrow: 10 by 5 pixels, 6 right of and below the button's corner
  // (the button is the last 21 pixels of the pane).
  EXPECT_TRUE(dark(150, 17));
  EXPECT_FALSE(dark(150, 30));
  // The entry's frame, and inside it the entry's background.
  EXPECT_TRUE(dark(60, 11));
  EXPECT_FALSE(dark(60, 24));
  EXPECT_FALSE(dark(5, 5));  // nothing outside the pane
}

}  // namespace
