// The Listbox's object-handing members on a list with a pane (no display):
// ListColumn through Column, the column ranges of Column, ListColumn and
// EditCell, BindList with a listDataProvider and its notifications, the
// bound parts of getBoundPart, and DataField set again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlWindowFixture.h"
#include "PaneFixtures.h"
#include "builtins/ValueClassTestSupport.h"
#include "ui/controlbase/Control.h"
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxBinding.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"
#include "listbox/core/ColumnWidths.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/binding/DataControlLink.h"
#include "ui/windows/WindowObject.h"

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

RuntimeObject* New(ObjectDefinition* definition) {
  return RuntimeNewObject(DefinitionRuntimeClass(definition));
}

std::string Read(stringStorage* s) {
  string value = string::Adopt(s);
  return value.IsEmpty() ? std::string() : std::string(value.CString(), value.Length());
}

// A data source of three rows of two fields ("r1a", "r1b" ...) that logs
// the receivers it is given and taken from.
struct RowObject {
  RuntimeObject header;
  int32_t row;
};
ObjectDefinition* RowProbe();
ObjectDefinition* SourceProbe();
ObjectDefinition* CountlessProbe();
ObjectDefinition* ReceiverProbe();

int32_t gRows = 3;
int32_t GetCount(RuntimeObject*) { return gRows; }
RuntimeObject* GetRow(RuntimeObject*, int32_t r) {
  RuntimeObject* row = New(RowProbe());
  reinterpret_cast<RowObject*>(row)->row = r;
  return row;
}
int32_t FieldCount(RuntimeObject*) { return 2; }
stringStorage* GetIndString(RuntimeObject* row, int32_t field) {
  std::string s = "r" + std::to_string(reinterpret_cast<RowObject*>(row)->row) +
                  (field == 1 ? "a" : "b");
  return string(s.c_str()).ExtractStringStorage();
}
void AddReceiver(RuntimeObject*, RuntimeObject* r) { Log().push_back(r ? "add" : "add nil"); }
void RemoveReceiver(RuntimeObject*, RuntimeObject* r) { Log().push_back(r ? "remove" : "remove nil"); }
void DataChanged(RuntimeObject*) { Log().push_back("DataChanged"); }

constexpr ParameterSpec kIndex[] = {{"v", gIntegerType}};
constexpr ParameterSpec kReceiver[] = {{"receiver", ObjectClassDefinition}};
constexpr MethodSpec kSourceMethods[] = {
    Function("GetCount", gIntegerType, QN_ROUTINE(GetCount)),
    Function("GetRow", ObjectClassDefinition, kIndex, QN_ROUTINE(GetRow)),
    Sub("addListDataNotificationReceiver", kReceiver, QN_ROUTINE(AddReceiver)),
    Sub("removeListDataNotificationReceiver", kReceiver, QN_ROUTINE(RemoveReceiver)),
};
constexpr MethodSpec kCountlessMethods[] = {
    Function("GetRow", ObjectClassDefinition, kIndex, QN_ROUTINE(GetRow)),
};
constexpr MethodSpec kTupleMethods[] = {
    Function("FieldCount", gIntegerType, QN_ROUTINE(FieldCount)),
    Function("getIndString", gStringType, kIndex, QN_ROUTINE(GetIndString)),
};
constexpr MethodSpec kReceiverMethods[] = {Sub("DataChanged", QN_ROUTINE(DataChanged))};
constexpr DefinitionGetter kSourceIs[] = {ListDataProviderInterfaceDefinition,
                                          ListDataNotifierInterfaceDefinition};
constexpr DefinitionGetter kCountlessIs[] = {ListDataProviderInterfaceDefinition};
constexpr DefinitionGetter kTupleIs[] = {TupleInterfaceDefinition};
constexpr DefinitionGetter kReceiverIs[] = {DataNotificationReceiverInterfaceDefinition};
constexpr ClassSpec kRowProbe =
    ClassSpec("LbRowProbe", RowProbe, sizeof(RowObject)).Methods(kTupleMethods).Interfaces(kTupleIs);
constexpr ClassSpec kSourceProbe =
    ClassSpec("LbSourceProbe", SourceProbe, 24).Methods(kSourceMethods).Interfaces(kSourceIs);
constexpr ClassSpec kCountlessProbe = ClassSpec("LbCountlessProbe", CountlessProbe, 24)
                                          .Methods(kCountlessMethods)
                                          .Interfaces(kCountlessIs);
constexpr ClassSpec kReceiverProbe = ClassSpec("LbReceiverProbe", ReceiverProbe, 24)
                                         .Methods(kReceiverMethods)
                                         .Interfaces(kReceiverIs);
ObjectDefinition* RowProbe() { return DefinitionOf<kRowProbe>(); }
ObjectDefinition* SourceProbe() { return DefinitionOf<kSourceProbe>(); }
ObjectDefinition* CountlessProbe() { return DefinitionOf<kCountlessProbe>(); }
ObjectDefinition* ReceiverProbe() { return DefinitionOf<kReceiverProbe>(); }

// A data control's side of DataSource binding: each bind and unbind logged.
const DataControlLink kLoggingLink = {
    [](RuntimeObject*, RuntimeObject*, int32_t part) {
      Log().push_back("bind as " + std::to_string(part));
      return true;
    },
    [](RuntimeObject*, RuntimeObject*, int32_t part) {
      Log().push_back("unbind as " + std::to_string(part));
    },
    [](RuntimeObject*) {},
};

// A Listbox object with a pane of its own (no widget, no editor) on a
// Window object that lists a data control named "People".
class ListboxBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    gRows = 3;
    RegisterDataControlLink(kLoggingLink);
    window = NewControlWindow();
    data = New(RectControlClassDefinition());
    ControlFieldsOf(data)->name = string("People").ExtractStringStorage();
    ListControl(window, "People", data);
    list = New(ListBoxClassDefinition());
    ControlFieldsOf(list)->view = window;
    ListboxObject* o = ListboxFields(list);
    o->owner = new ListboxObjectOwner(list);
    pane = new RuntimeListbox(o->owner, nullptr, 0, R(0, 0, 200, 163), false, false);
    ControlFieldsOf(list)->pane = pane;
    pane->SetColumnCount(2);
  }
  void TearDown() override {
    if (pane) pane->Close();
    ControlFieldsOf(list)->pane = nullptr;
    ReleaseControlsAndWindow({list, data}, window);
    live.ExpectNoneLeft();
  }
  void Rows(std::initializer_list<const char*> rows) {
    for (const char* r : rows) RuntimeListAddRow(list, string(r).Storage());
  }
  std::string Cell(int32_t r, int32_t c) { return Read(listGetCell(list, r, c)); }

  LiveObjectsCheck live;
  RuntimeObject *window = nullptr, *data = nullptr, *list = nullptr;
  RuntimeListbox* pane = nullptr;
};

TEST_F(ListboxBindingTest, ColumnHandsOutAListColumnLinkedToTheLiveColumns) {
  CommonListboxSetWidthExpression(pane, 1, string("50"));
  pane->Column(1).userResizable = true;
  listColumnWidthsSetter(list, 0, string("30, 50").Storage());

  // Index -1: the fixed defaults of "every column".
  RuntimeObject* all = listColumnGetter(list, -1);
  ASSERT_NE(nullptr, all);
  ListColumnObject* a = ListColumnFields(all);
  EXPECT_EQ(list, a->list);
  EXPECT_EQ("0", Read(string(a->widthExpression).ExtractStringStorage()));
  EXPECT_EQ("0", Read(string(a->minWidthExpression).ExtractStringStorage()));
  EXPECT_EQ("-1", Read(string(a->maxWidthExpression).ExtractStringStorage()));
  EXPECT_EQ(0, a->widthActual);
  EXPECT_EQ(0, a->minWidthActual);
  EXPECT_EQ(-1, a->maxWidthActual);
  EXPECT_EQ(0, a->userResizable);
  // Setting through it sets every column.
  listColWidthExpressionSetter(all, 0, string("40").Storage());
  EXPECT_EQ("40", Read(CommonListboxWidthExpression(pane, 0).ExtractStringStorage()));
  EXPECT_EQ("40", Read(CommonListboxWidthExpression(pane, 1).ExtractStringStorage()));
  EXPECT_EQ(40, CommonListboxColumnAt(pane, 1));
  // Its getters read no column of a live list: -1 is no column.
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { listColWidthActualGetter(all, 0); }));

  // A column: its own settings, read live.
  RuntimeObject* one = listColumnGetter(list, 1);
  ASSERT_NE(nullptr, one);
  EXPECT_EQ(1, listColUserResizableGetter(one, 0));
  EXPECT_EQ("40", Read(listColWidthExpressionGetter(one, 0)));
  CommonListboxSetWidthExpression(pane, 1, string("25%"));
  EXPECT_EQ("25%", Read(listColWidthExpressionGetter(one, 0)));
  listColWidthActualSetter(one, 2, 90);
  EXPECT_EQ(90, pane->Column(1).maxWidth);
  EXPECT_EQ(90, listColWidthActualGetter(one, 2));
  // Column(0) := the ListColumn of column 1.
  listColumnSetter(list, 0, one);
  EXPECT_TRUE(pane->Column(0).userResizable);
  EXPECT_EQ(90, pane->Column(0).maxWidth);

  // The pane gone, it keeps its own fields; the list goes with the last
  // ListColumn.
  pane->Close();
  pane = nullptr;
  ControlFieldsOf(list)->pane = nullptr;
  EXPECT_EQ(nullptr, listColumnGetter(list, 0));
  EXPECT_EQ(90, listColWidthActualGetter(one, 2));
  listColWidthExpressionSetter(one, 1, string("7").Storage());
  EXPECT_EQ("7", Read(listColWidthExpressionGetter(one, 1)));
  int32_t refs = list->refCount;
  RuntimeUnlockObject(one);
  RuntimeUnlockObject(all);
  EXPECT_EQ(refs - 2, list->refCount);
}

// Column slots: -1 (where "every column" is meant) to the column count;
// the slot after the last column answers its unused defaults; 64 and above
// never, whatever the column count.
TEST_F(ListboxBindingTest, ColumnIndexesOutsideTheSlotsRaiseOutOfBounds) {
  Rows({"a", "b"});
  struct Case {
    int32_t columns, index;
    bool accepted;
  } cases[] = {{2, -2, false}, {2, -1, true}, {2, 0, true},    {2, 2, true},
               {2, 3, false},  {64, 63, true}, {64, 64, false}, {63, 63, true},
               {63, 64, false}};
  for (const Case& c : cases) {
    pane->SetColumnCount(c.columns);
    std::vector<RaisedException> raised;
    RuntimeObject* column = nullptr;
    raised = ExceptionsRaisedBy([&] { column = listColumnGetter(list, c.index); });
    std::string where = std::to_string(c.columns) + " columns, index " + std::to_string(c.index);
    if (c.accepted) {
      EXPECT_TRUE(raised.empty()) << where;
      EXPECT_NE(nullptr, column) << where;
    } else {
      ASSERT_EQ(1u, raised.size()) << where;
      EXPECT_EQ("OutOfBoundsException", raised[0].className) << where;
      EXPECT_EQ("", raised[0].message) << where;
      EXPECT_EQ(nullptr, column) << where;
    }
    if (column) RuntimeUnlockObject(column);
    // EditCell takes no -1; without an editor nothing opens either way.
    if (c.index >= 0)
      EXPECT_EQ(c.accepted ? "" : "OutOfBoundsException",
                RaisedClass([&] { listEditCell(list, 0, c.index); }))
          << where;
  }
  // The unused slot after the last column answers its defaults.
  pane->SetColumnCount(2);
  RuntimeObject* spare = listColumnGetter(list, 2);
  EXPECT_EQ("0", Read(listColWidthExpressionGetter(spare, 1)));
  EXPECT_EQ(-1, listColWidthActualGetter(spare, 2));
  // A ListColumn whose column is gone with a smaller column count.
  pane->SetColumnCount(1);
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { listColWidthExpressionGetter(spare, 0); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { listColUserResizableSetter(spare, 0, 1); }));
  RuntimeUnlockObject(spare);
  // EditCell: rows too.
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { listEditCell(list, 2, 0); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { listEditCell(list, -1, 0); }));
  EXPECT_EQ(-1, pane->EditRow());
}

TEST_F(ListboxBindingTest, BindListTakesItsRowsFromTheSourceAndLetsGoOfTheOneBefore) {
  Rows({"old"});
  CommonListboxSetSortDirection(pane, 1, -1, false);
  RuntimeObject* source = New(SourceProbe());
  listBind(list, source);
  EXPECT_EQ(std::vector<std::string>({"add"}), Log());
  EXPECT_EQ(3, listCountGetter(list, 0));
  EXPECT_EQ("r1a", Cell(0, 0));
  EXPECT_EQ("r3b", Cell(2, 1));
  EXPECT_EQ(0, pane->SortDirection(1));
  // Rows are the source's: the list's own row members change nothing.
  RuntimeListAddRow(list, string("x").Storage());
  EXPECT_EQ(3, listCountGetter(list, 0));

  // The source tells of a row added and one removed, and of a reload.
  gRows = 4;
  listListDataInsertedRow(list, 3);
  EXPECT_EQ(4, listCountGetter(list, 0));
  EXPECT_EQ("r4a", Cell(3, 0));
  listListDataRemovedRow(list, 0);
  listListDataRemovedRow(list, 9);  // no such row: nothing
  EXPECT_EQ(3, listCountGetter(list, 0));
  gRows = 2;
  listListDataReload(list);
  EXPECT_EQ(2, listCountGetter(list, 0));

  // getBoundPart("columnValueProvider_1"): column 1 of the selected row.
  RuntimeObject* value = listGetBoundPart(list, string("columnValueProvider_1").Storage());
  ASSERT_NE(nullptr, value);
  EXPECT_EQ("", Read(lcvpGetString(value)));
  EXPECT_EQ(0, lcvpDataAvailable(value));
  listSelectionSetter(list, 0, 1);
  EXPECT_EQ("r2b", Read(lcvpGetString(value)));
  EXPECT_EQ(1, lcvpDataAvailable(value));
  RuntimeUnlockObject(value);

  // A source without GetCount: no rows; the one before is let go.
  Log().clear();
  int32_t refs = source->refCount;
  RuntimeObject* countless = New(CountlessProbe());
  listBind(list, countless);
  EXPECT_EQ(std::vector<std::string>({"remove"}), Log());
  EXPECT_EQ(refs - 1, source->refCount);
  EXPECT_EQ(0, listCountGetter(list, 0));
  // BindList(nil): empty and unbound; AddRow works again.
  listBind(list, nullptr);
  EXPECT_EQ(nullptr, ListboxFields(list)->boundData);
  EXPECT_EQ(1, countless->refCount);
  RuntimeListAddRow(list, string("mine").Storage());
  EXPECT_EQ("mine", Cell(0, 0));

  // A list still bound when its pane closes lets go of its source.
  Log().clear();
  listBind(list, source);
  pane->Close();
  pane = nullptr;
  ControlFieldsOf(list)->pane = nullptr;
  EXPECT_EQ(std::vector<std::string>({"add", "remove"}), Log());
  EXPECT_EQ(nullptr, ListboxFields(list)->boundData);
  RuntimeUnlockObject(countless);
  RuntimeUnlockObject(source);
}

// BindList before the list has a pane: the source is kept (and told), and
// its rows come when the pane is made, sorted by no column.
TEST_F(ListboxBindingTest, AListBoundBeforeItsPaneGetsTheRowsWhenThePaneIsMade) {
  ControlFieldsOf(list)->pane = nullptr;
  RuntimeObject* source = New(SourceProbe());
  listBind(list, source);
  EXPECT_EQ(std::vector<std::string>({"add"}), Log());
  EXPECT_EQ(source, ListboxFields(list)->boundData);
  EXPECT_EQ(0, listCountGetter(list, 0));

  ControlFieldsOf(list)->pane = pane;
  CommonListboxSetSortDirection(pane, 1, -1, false);
  ListboxTakeBoundRows(list);
  EXPECT_EQ(3, listCountGetter(list, 0));
  EXPECT_EQ("r1a", Cell(0, 0));
  EXPECT_EQ("r3b", Cell(2, 1));
  EXPECT_EQ(0, pane->SortDirection(1));
  // The drawing code reads the source's cells through one stand-in cell.
  CellEntry* cell = pane->BoundCell(0, 1);
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ("r1b", std::string(cell->text.CString()));
  EXPECT_EQ(1, cell->column);
  EXPECT_EQ(cell, pane->BoundCell(2, 0));
  EXPECT_EQ("r3a", std::string(cell->text.CString()));
  EXPECT_EQ(0, cell->column);
  listBind(list, nullptr);
  EXPECT_EQ(nullptr, pane->BoundCell(0, 0));
  RuntimeUnlockObject(source);
}

TEST_F(ListboxBindingTest, GetBoundPartNamesAreReadWithoutRegardToCase) {
  const struct {
    const char* name;
    ObjectDefinition* (*definition)();  // null: nil expected
    int32_t detail;                     // kind, or column
  } kCases[] = {
      {"gotFocusAction", ListboxActionClassDefinition, 1},
      {"GOTFOCUSACTION", ListboxActionClassDefinition, 1},
      {"lostFocusAction", ListboxActionClassDefinition, 0},
      {"getSelectionProvider", ListSelectionProviderClassDefinition, 0},
      {"columnValueProvider_2", ListColumnValueProviderClassDefinition, 2},
      {"COLUMNVALUEPROVIDER_12x", ListColumnValueProviderClassDefinition, 12},
      {"columnValueProvider", nullptr, 0},
      {"rowTagProvider", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const auto& c : kCases) {
    RuntimeObject* part = listGetBoundPart(list, string(c.name).Storage());
    if (!c.definition) {
      EXPECT_EQ(nullptr, part) << c.name;
      continue;
    }
    ASSERT_NE(nullptr, part) << c.name;
    EXPECT_TRUE(RuntimeObjectIsaDefinition(part, c.definition())) << c.name;
    if (c.definition == ListboxActionClassDefinition)
      EXPECT_EQ(c.detail, reinterpret_cast<ListboxActionObject*>(part)->kind) << c.name;
    if (c.definition == ListColumnValueProviderClassDefinition)
      EXPECT_EQ(c.detail, reinterpret_cast<ListColumnValueProviderObject*>(part)->column) << c.name;
    RuntimeUnlockObject(part);
  }
}

// The selection provider and the column value provider hear of every
// selection change and tell their receivers; a receiver taken off is let
// go at once.
TEST_F(ListboxBindingTest, BoundPartsTellTheirReceiversOfSelectionChanges) {
  Rows({"a", "b"});
  RuntimeObject* selection = listGetBoundPart(list, string("getSelectionProvider").Storage());
  RuntimeObject* value = listGetBoundPart(list, string("columnValueProvider_0").Storage());
  RuntimeObject* receiver = New(ReceiverProbe());
  EXPECT_EQ(0, listSelectionGetBoolean(selection));
  listSelectionAddDataNotificationReceiver(selection, receiver);
  lcvpAddDataNotificationReceiver(value, receiver);
  EXPECT_EQ(3, receiver->refCount);
  listSelectionSetter(list, 0, 1);
  EXPECT_EQ(std::vector<std::string>({"DataChanged", "DataChanged"}), Log());
  EXPECT_EQ(1, listSelectionGetBoolean(selection));
  EXPECT_EQ("b", Read(lcvpGetString(value)));
  lcvpSetString(value, string("B").Storage());
  EXPECT_EQ("B", Cell(1, 0));

  lcvpRemoveDataNotificationReceiver(value, receiver);
  EXPECT_EQ(2, receiver->refCount);
  Log().clear();
  listSelectionSetter(list, 0, 0);
  EXPECT_EQ(std::vector<std::string>({"DataChanged"}), Log());

  // The parts go: they leave the list's selection receivers.
  RuntimeUnlockObject(value);
  pane->Close();  // the list lets go of its receivers
  pane = nullptr;
  ControlFieldsOf(list)->pane = nullptr;
  RuntimeUnlockObject(selection);
  EXPECT_EQ(1, receiver->refCount);
  RuntimeUnlockObject(receiver);
}

// DataField set again leaves the data control before it binds again: the
// list is never registered with it twice.
TEST_F(ListboxBindingTest, DataFieldSetAgainUnbindsBeforeItBinds) {
  ListboxDataSourceSetter(list, 0, string("people").Storage());
  ListboxDataFieldSetter(list, 0, string("Name").Storage());
  ListboxDataFieldSetter(list, 0, string("Name").Storage());
  ListboxDataSourceSetter(list, 0, string("").Storage());
  EXPECT_EQ(std::vector<std::string>({"bind as 2", "unbind as 2", "bind as 2", "unbind as 2",
                                      "bind as 2", "unbind as 2"}),
            Log());
}

}  // namespace
