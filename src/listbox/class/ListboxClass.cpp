// The class descriptions of Listbox and OldListbox: one record layout, one
// set of properties and members, the same events but for the parameters
// of DragReorderRows; OldListbox lacks RowFromXY and ColumnFromXY.
#include "ui/controlbase/Control.h"
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxBinding.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/PropertyAccessors.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// Makes a property row for a value that sits in the list's own record. The field's offset becomes
// the row's parameter, which is how one boolGetter can serve Hierarchical, EnableDrag and the
// other Boolean fields: each row tells it where to look. The setter is handed the same parameter.
constexpr PropertySpec Field(const char *name, TypeRef type, Routine getter,
                             Routine setter, size_t offset) {
  return Property(name, type, getter, setter).Parameter((int32_t)offset);
}

// Three kinds of row are mixed here. A Property row has accessors of its own. A Field row with a
// list setter reads the record directly, but writes through code that knows the list. A Field row
// with intSetter or boolSetter, such as SelectionType or UseFocusRing, just stores the value. A
// row without a setter, such as ListCount or ActiveCell, is read-only. HeadingIndex and
// SortedColumn share one getter and differ in their setters.
constexpr PropertySpec kProperties[] = {
    Property("TextFont", gStringType, QN_ROUTINE(listTextFontGetter),
             QN_ROUTINE(listTextFontSetter)),
    Property("TextSize", gIntegerType, QN_ROUTINE(listTextSizeGetter),
             QN_ROUTINE(listTextSizeSetter)),
    Property("Bold", gBooleanType, QN_ROUTINE(listBoldGetter),
             QN_ROUTINE(listBoldSetter)),
    Property("Italic", gBooleanType, QN_ROUTINE(listItalicGetter),
             QN_ROUTINE(listItalicSetter)),
    Property("Underline", gBooleanType, QN_ROUTINE(listUnderlineGetter),
             QN_ROUTINE(listUnderlineSetter)),
    Property("ListCount", gIntegerType, QN_ROUTINE(listCountGetter)),
    Property("ListIndex", gIntegerType, QN_ROUTINE(listSelectionGetter),
             QN_ROUTINE(listSelectionSetter)),
    Property("Text", gStringType, QN_ROUTINE(listTextGetter),
             QN_ROUTINE(listTextSetter)),
    Property("ColumnCount", gIntegerType, QN_ROUTINE(listColumnCountGetter),
             QN_ROUTINE(listColumnCountSetter)),
    Property("ColumnWidths", gStringType, QN_ROUTINE(listColumnWidthsGetter),
             QN_ROUTINE(listColumnWidthsSetter)),
    Field("Hierarchical", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(listHierarchicalSetter),
          offsetof(ListboxObject, hierarchical)),
    Property("LastIndex", gIntegerType, QN_ROUTINE(listLastIndexGetter)),
    Field("EnableDrag", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(listEnableDragSetter),
          offsetof(ListboxObject, enableDrag)),
    Field("EnableDragReorder", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(ListEnableDragReorderSetter),
          offsetof(ListboxObject, enableDragReorder)),
    Field("SelectionType", gIntegerType, QN_ROUTINE(intGetter),
          QN_ROUTINE(intSetter), offsetof(ListboxObject, selectionType))
        .Flags(kRowCarriedSetting),
    Property("SelCount", gIntegerType, QN_ROUTINE(listSelCountGetter)).Flags(kRowRunTimeOnly),
    Field("InitialValue", gStringType, QN_ROUTINE(stringGetter),
          QN_ROUTINE(RuntimeListInitialValueSetter),
          offsetof(ListboxObject, initialValue))
        .Flags(kRowCarriedSetting),
    Field("HasHeading", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(listHasHeadingSetter),
          offsetof(ListboxObject, hasHeading)),
    Field("UseFocusRing", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(boolSetter), offsetof(ListboxObject, useFocusRing))
        .Flags(kRowCarriedSetting),
    Property("HeadingIndex", gIntegerType, QN_ROUTINE(listSortedColumnGetter),
             QN_ROUTINE(listHeadingIndexSetter)),
    Property("ScrollPosition", gIntegerType,
             QN_ROUTINE(listScrollPositionGetter),
             QN_ROUTINE(listScrollPositionSetter)),
    Property("ScrollPositionX", gIntegerType,
             QN_ROUTINE(listScrollPositionXGetter),
             QN_ROUTINE(listScrollPositionXSetter)),
    Field("ScrollBarHorizontal", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(listHScrollBarSetter),
          offsetof(ListboxObject, scrollBarHorizontal)),
    Field("ScrollBarVertical", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(listVScrollBarSetter),
          offsetof(ListboxObject, scrollBarVertical)),
    Property("DataSource", gStringType, QN_ROUTINE(ListboxDataSourceGetter),
             QN_ROUTINE(ListboxDataSourceSetter)),
    Field("DataField", gStringType, QN_ROUTINE(stringGetter),
          QN_ROUTINE(ListboxDataFieldSetter),
          offsetof(ListboxObject, dataField)),
    Field("GridLinesHorizontal", gIntegerType, QN_ROUTINE(intGetter),
          QN_ROUTINE(listHGridLinesSetter),
          offsetof(ListboxObject, gridLinesHorizontal)),
    Field("GridLinesVertical", gIntegerType, QN_ROUTINE(intGetter),
          QN_ROUTINE(listVGridLinesSetter),
          offsetof(ListboxObject, gridLinesVertical)),
    Field("DefaultRowHeight", gIntegerType, QN_ROUTINE(intGetter),
          QN_ROUTINE(listDefaultRowHeightSetter),
          offsetof(ListboxObject, defaultRowHeight)),
    Property("ActiveCell", TypeRef::Named("EditField"),
             QN_ROUTINE(listActiveCellGetter))
        .Flags(kRowRunTimeOnly),
    Property("SortedColumn", gIntegerType, QN_ROUTINE(listSortedColumnGetter),
             QN_ROUTINE(listSortedColumnSetter))
        .Flags(kRowRunTimeOnly),
    Field("ColumnsResizable", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(boolSetter), offsetof(ListboxObject, columnsResizable))
        .Flags(kRowCarriedOption),
    Field("RequiresSelection", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(listRequiresSelectionSetter),
          offsetof(ListboxObject, requiresSelection)),
};
// The size of the table divided by that of one row gives the number of rows. A row lost or doubled
// in an edit stops the build here, and a property added on purpose needs the number raised with
// it. Both classes use the table, so the count holds for both.
static_assert(sizeof(kProperties) / sizeof(kProperties[0]) == 33,
              "33 properties");

// These parameter lists are shared between members, so changing one changes each member that names
// it: this one belongs to AddRow and to AddFolder. The routines receive the list object first and
// then the values in the order given.
constexpr ParameterSpec kText[] = {{"Text", gStringType}};
// The indent is the one optional parameter in these tables, so InsertRow and InsertFolder can be
// called with a row and a text alone.
constexpr ParameterSpec kInsert[] = {{"row", gIntegerType},
                                     {"text", gStringType},
                                     Optional("_indent", gIntegerType)};
// The order is row, then column, as in the cell routines. A member with a Setter uses the same
// list for it, and the new value follows the indexes: setting Cell ends in listSetCell(list, row,
// column, text).
constexpr ParameterSpec kCell[] = {{"row", gIntegerType},
                                   {"column", gIntegerType}};
// The index is a row for members such as List, RemoveRow and RowPicture, but a column for Heading,
// ColumnType, Column and the other column members; the routine behind the member decides.
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};
// Here too the meaning depends on the member: Selected, Expanded and the two list data calls take
// a row, while PressHeader is about a column.
constexpr ParameterSpec kV[] = {{"v", gIntegerType}};
// Used by RowFromXY and ColumnFromXY alone, the two members that OldListbox does without.
constexpr ParameterSpec kXY[] = {{"X", gIntegerType}, {"Y", gIntegerType}};
// The type is an interface, so the receiver can be an object of another class altogether; the
// list's own bound providers are handed in as such receivers.
constexpr ParameterSpec kSelectionReceiver[] = {
    {"receiver", ListSelectionNotificationReceiverInterfaceDefinition}};
// BindList takes the provider through its interface. The calls come back the other way through
// listDataInsertedRow, listDataRemovedRow and listDataReload, which are members of the list for
// that reason.
constexpr ParameterSpec kListData[] = {
    {"data", ListDataProviderInterfaceDefinition}};
// The name of the bound part that getBoundPart is asked for, such as "columnValueProvider_0" for
// the text of the first column.
constexpr ParameterSpec kStr[] = {{"Str", gStringType}};

// Picture and Variant are given by name, as EditField is for ActiveCell, whereas ListColumn is
// given by its definition getter. A name needs no declaration of that class here, but a misspelt
// one is just another string to the compiler.
constexpr TypeRef kPictureType = TypeRef::Named("Picture");
constexpr TypeRef kVariantType = TypeRef::Named("Variant");

// In definition order; the last two are the Listbox's alone.
constexpr MethodSpec kMethods[] = {
    Sub("DeleteAllRows", QN_ROUTINE(RuntimeListEmpty)),
    Sub("AddRow", kText, QN_ROUTINE(RuntimeListAddRow)),
    Sub("InsertRow", kInsert, QN_ROUTINE(RuntimeListInsertRow)),
    Sub("AddFolder", kText, QN_ROUTINE(RuntimeListAddParent)),
    Sub("InsertFolder", kInsert, QN_ROUTINE(RuntimeListInsertParent)),
    Sub("RemoveRow", kIndex, QN_ROUTINE(RuntimeRemoveRow)),
    Function("List", gStringType, kIndex, QN_ROUTINE(RuntimeGetRow))
        .Setter(QN_ROUTINE(RuntimeSetRow)),
    Function("Cell", gStringType, kCell, QN_ROUTINE(listGetCell))
        .Setter(QN_ROUTINE(listSetCell)),
    Function("CellBold", gBooleanType, kCell, QN_ROUTINE(listGetCellBold))
        .Setter(QN_ROUTINE(listSetCellBold)),
    Function("CellItalic", gBooleanType, kCell, QN_ROUTINE(listGetCellItalic))
        .Setter(QN_ROUTINE(listSetCellItalic)),
    Function("CellUnderline", gBooleanType, kCell,
             QN_ROUTINE(listGetCellUnderline))
        .Setter(QN_ROUTINE(listSetCellUnderline)),
    Sub("InvalidateCell", kCell, QN_ROUTINE(listInvalidateCell)),
    Function("RowPicture", kPictureType, kIndex, QN_ROUTINE(listGetRowPicture))
        .Setter(QN_ROUTINE(listSetRowPicture)),
    Function("Selected", gBooleanType, kV, QN_ROUTINE(listGetSelected))
        .Setter(QN_ROUTINE(listSetSelected)),
    Function("Expanded", gBooleanType, kV, QN_ROUTINE(listGetExpanded))
        .Setter(QN_ROUTINE(listSetExpanded)),
    Function("Heading", gStringType, kIndex, QN_ROUTINE(listGetHeading))
        .Setter(QN_ROUTINE(listSetHeading)),
    Sub("addListSelectionNotificationReceiver", kSelectionReceiver,
        QN_ROUTINE(listAddLSNR)),
    Sub("removeListSelectionNotificationReceiver", kSelectionReceiver,
        QN_ROUTINE(listRemoveLSNR)),
    Sub("BindList", kListData, QN_ROUTINE(listBind)),
    Sub("listDataInsertedRow", kV, QN_ROUTINE(listListDataInsertedRow)),
    Sub("listDataRemovedRow", kV, QN_ROUTINE(listListDataRemovedRow)),
    Sub("listDataReload", QN_ROUTINE(listListDataReload)),
    Function("CellCheck", gBooleanType, kCell, QN_ROUTINE(listCellCheckGetter))
        .Setter(QN_ROUTINE(listCellCheckSetter)),
    Function("CellType", gIntegerType, kCell, QN_ROUTINE(listCellTypeGetter))
        .Setter(QN_ROUTINE(listCellTypeSetter)),
    Function("ColumnType", gIntegerType, kIndex,
             QN_ROUTINE(listColumnTypeGetter))
        .Setter(QN_ROUTINE(listColumnTypeSetter)),
    Function("CellAlignment", gIntegerType, kCell,
             QN_ROUTINE(listCellAlignmentGetter))
        .Setter(QN_ROUTINE(listCellAlignmentSetter)),
    Function("ColumnAlignment", gIntegerType, kIndex,
             QN_ROUTINE(listColumnAlignmentGetter))
        .Setter(QN_ROUTINE(listColumnAlignmentSetter)),
    Function("CellAlignmentOffset", gIntegerType, kCell,
             QN_ROUTINE(listCellAlignmentOffsetGetter))
        .Setter(QN_ROUTINE(listCellAlignmentOffsetSetter)),
    Function("ColumnAlignmentOffset", gIntegerType, kIndex,
             QN_ROUTINE(listColumnAlignmentOffsetGetter))
        .Setter(QN_ROUTINE(listColumnAlignmentOffsetSetter)),
    Function("getBoundPart", ObjectClassDefinition, kStr,
             QN_ROUTINE(listGetBoundPart)),
    Function("CellBorderTop", gIntegerType, kCell,
             QN_ROUTINE(listGetCellBorderTop))
        .Setter(QN_ROUTINE(listSetCellBorderTop)),
    Function("CellBorderLeft", gIntegerType, kCell,
             QN_ROUTINE(listGetCellBorderLeft))
        .Setter(QN_ROUTINE(listSetCellBorderLeft)),
    Function("CellBorderBottom", gIntegerType, kCell,
             QN_ROUTINE(listGetCellBorderBottom))
        .Setter(QN_ROUTINE(listSetCellBorderBottom)),
    Function("CellBorderRight", gIntegerType, kCell,
             QN_ROUTINE(listGetCellBorderRight))
        .Setter(QN_ROUTINE(listSetCellBorderRight)),
    Sub("EditCell", kCell, QN_ROUTINE(listEditCell)),
    Function("ColumnSortDirection", gIntegerType, kIndex,
             QN_ROUTINE(listColumnSortDirectionGetter))
        .Setter(QN_ROUTINE(listColumnSortDirectionSetter)),
    Sub("Sort", QN_ROUTINE(RuntimeListResort)),
    Function("Column", ListColumnClassDefinition, kIndex,
             QN_ROUTINE(listColumnGetter))
        .Setter(QN_ROUTINE(listColumnSetter)),
    Sub("PressHeader", kV, QN_ROUTINE(listColumnPressHeader)),
    Function("CellTag", kVariantType, kCell, QN_ROUTINE(listGetCellTag))
        .Setter(QN_ROUTINE(listSetCellTag)),
    Function("RowFromXY", gIntegerType, kXY, QN_ROUTINE(listRowFromXY)),
    Function("ColumnFromXY", gIntegerType, kXY, QN_ROUTINE(listColFromXY)),
};
// A member with both a getter and a Setter is one row and counts once. The number has to be raised
// together with a new member. The assertion knows only the count, not the order, and the order
// matters for OldListbox below.
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == 42, "42 members");

// OldListbox's rows: all but RowFromXY and ColumnFromXY.
template <size_t N>
constexpr Rows<MethodSpec> AllBut(const MethodSpec (&rows)[N],
                                  int32_t dropped) {
  // Lowering the count hides rows from the end of the table, and only from there. The rows
  // themselves stay as they are, so both classes run the same routines for the members they share.
  Rows<MethodSpec> r(rows);
  r.count -= dropped;
  return r;
}
// 42 rows less 2 leave 40, ending with CellTag. A new member for both classes must therefore stand
// before RowFromXY. Placed after ColumnFromXY, it would be dropped together with ColumnFromXY, and
// OldListbox would gain RowFromXY instead. A further member for the Listbox alone goes at the end,
// with the 2 raised to 3.
constexpr Rows<MethodSpec> kOldMethods = AllBut(kMethods, 2);

// The interfaces both classes implement (their methods are members above).
constexpr DefinitionGetter kInterfaces[] = {
    ListSelectionNotifierInterfaceDefinition,
    ListDataNotificationReceiverInterfaceDefinition,
    BindingPartInterfaceDefinition, ListInterfaceDefinition};

// Ties the CreatePane hook to the function that makes the list's pane. Both classes use this
// table, so both get the same kind of pane, on which the cell members depend: without one they do
// nothing.
constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(ListboxCreatePane)),
};

// The events of both classes, each declared for its own class.
#define QN_LISTBOX_EVENTS(Class, ReorderSignature, ReorderParameters)          \
  Event<void(RuntimeObject *)> Change{Class, "Change", "", 0};                 \
  Event<void(RuntimeObject *)> DoubleClick{Class, "DoubleClick", "", 0};       \
  Event<bool(RuntimeObject *, stringStorage *)> KeyDown{Class, "KeyDown",      \
                                                        "key As String", 0};   \
  Event<void(RuntimeObject *)> EnableMenuItems{Class, "EnableMenuItems", "",   \
                                               32};                            \
  Event<void(RuntimeObject *, int32_t)> ExpandRow{Class, "ExpandRow",          \
                                                  "row As Integer", 0};        \
  Event<void(RuntimeObject *, int32_t)> CollapseRow{Class, "CollapseRow",      \
                                                    "row As Integer", 0};      \
  Event<bool(RuntimeObject *, RuntimeObject *, int32_t)> DragRow{              \
      Class, "DragRow", "drag As DragItem, row As Integer", 0};                \
  Event<bool(RuntimeObject *, int32_t)> SortColumn{Class, "SortColumn",        \
                                                   "column As Integer", 0};    \
  Event<void(RuntimeObject *, int32_t, int32_t)> CellAction{                   \
      Class, "CellAction", "row As Integer, column As Integer", 0};            \
  Event<void(RuntimeObject *)> GotFocus{Class, "GotFocus", "", 0};             \
  Event<void(RuntimeObject *)> LostFocus{Class, "LostFocus", "", 0};           \
  Event<bool(RuntimeObject *, RuntimeObject *, int32_t, int32_t)>              \
      CellBackgroundPaint{Class, "CellBackgroundPaint",                        \
                          "g As Graphics, row As Integer, column As Integer",  \
                          0};                                                  \
  Event<bool(RuntimeObject *, RuntimeObject *, int32_t, int32_t, int32_t,      \
             int32_t)>                                                         \
      CellTextPaint{                                                           \
          Class, "CellTextPaint",                                              \
          "g As Graphics, row As Integer, column As Integer, x as Integer, "   \
          "y as Integer",                                                      \
          0};                                                                  \
  Event<bool(RuntimeObject *, int32_t, int32_t, int32_t, int32_t)> CellClick{  \
      Class, "CellClick",                                                      \
      "row as Integer, column as Integer, x as Integer, y as Integer", 0};     \
  Event<bool(RuntimeObject *, int32_t, int32_t, stringStorage *)> CellKeyDown{ \
      Class, "CellKeyDown",                                                    \
      "row as Integer, column as Integer, key as String", 0};                  \
  Event<void(RuntimeObject *, int32_t, int32_t)> CellTextChange{               \
      Class, "CellTextChange", "row as Integer, column as Integer", 0};        \
  Event<void(RuntimeObject *, int32_t, int32_t)> CellGotFocus{                 \
      Class, "CellGotFocus", "row as Integer, column as Integer", 0};          \
  Event<void(RuntimeObject *, int32_t, int32_t)> CellLostFocus{                \
      Class, "CellLostFocus", "row as Integer, column as Integer", 0};         \
  Event<bool(RuntimeObject *, int32_t, int32_t)> MouseDown{                    \
      Class, "MouseDown", "x As Integer, y As Integer", 0};                    \
  Event<void(RuntimeObject *, int32_t, int32_t)> MouseDrag{                    \
      Class, "MouseDrag", "x As Integer, y As Integer", 0};                    \
  Event<void(RuntimeObject *, int32_t, int32_t)> MouseUp{                      \
      Class, "MouseUp", "x As Integer, y As Integer", 0};                      \
  Event<bool(RuntimeObject *, int32_t, int32_t, int32_t, int32_t *)>           \
      CompareRows{Class, "CompareRows",                                        \
                  "row1 as Integer, row2 as Integer, column as Integer, "      \
                  "ByRef result as Integer",                                   \
                  0};                                                          \
  Event<ReorderSignature> DragReorderRows{Class, "DragReorderRows",            \
                                          ReorderParameters, 0};               \
  Event<bool(RuntimeObject *, int32_t)> HeaderPressed{Class, "HeaderPressed",  \
                                                      "column as Integer", 0};

// Collects the addresses of the 24 events of one struct in the order in which the events macro
// declares them. Both tables are built from this one list, so a position means the same event in
// both: DragReorderRows is at index 22 in either. A new event needs a line in the macro above, an
// entry here and a larger size for both tables.
#define QN_LISTBOX_EVENT_LIST(s)                                               \
  {                                                                            \
    &s.Change, &s.DoubleClick, &s.KeyDown, &s.EnableMenuItems, &s.ExpandRow,   \
        &s.CollapseRow, &s.DragRow, &s.SortColumn, &s.CellAction, &s.GotFocus, \
        &s.LostFocus, &s.CellBackgroundPaint, &s.CellTextPaint, &s.CellClick,  \
        &s.CellKeyDown, &s.CellTextChange, &s.CellGotFocus, &s.CellLostFocus,  \
        &s.MouseDown, &s.MouseDrag, &s.MouseUp, &s.CompareRows,                \
        &s.DragReorderRows, &s.HeaderPressed                                   \
  }

// The macro is expanded twice because an event is tied to one class when it is constructed, so the
// two classes cannot share the objects. Only the signature of DragReorderRows and its parameter
// text differ between the structs.
struct ListboxEvents {
  // The commas inside the signature do not split the macro argument, as they stand within its
  // parentheses. Signature and text describe the same call: after the list object come two
  // integers, newPosition and parentRow.
  QN_LISTBOX_EVENTS(ListBoxClassDefinition,
                    bool(RuntimeObject *, int32_t, int32_t),
                    "newPosition as Integer, parentRow as Integer")
};
struct OldListboxEvents {
  // One integer follows the list object here, the new position; there is no parent row, so code
  // that raises this event must use the shorter signature.
  QN_LISTBOX_EVENTS(OldListboxClassDefinition, bool(RuntimeObject *, int32_t),
                    "newPosition as Integer")
};
// These objects must last as long as the program, since the tables below keep pointers to their
// members; that is why they stand at namespace scope.
ListboxEvents gListboxEvents;
OldListboxEvents gOldListboxEvents;

} // namespace

// The size is written out, so a 25th entry in the list would not compile. One entry too few would
// compile, though, and leave a null pointer in the last place.
EventDecl *const kListboxEvents[24] = QN_LISTBOX_EVENT_LIST(gListboxEvents);
EventDecl *const kOldListboxEvents[24] =
    QN_LISTBOX_EVENT_LIST(gOldListboxEvents);

// Projects made where the list can hide its scroll bars link this setter by
// name; no property row offers it here, and it does nothing.
constexpr Routine kUnlistedEntryPoints[] = {QN_ROUTINE(listAutoHideScrollbarSetter)};

// Ties the tables of this file together for the Listbox. The size is that of ListboxObject, the
// record whose offsets the Field rows carry, so rows and size must go on naming the same struct.
// The spec has to stay a constant expression because it is used as a template argument further
// down.
constexpr ClassSpec kListboxClass =
    ClassSpec("Listbox", ListBoxClassDefinition, sizeof(ListboxObject))
        .Super(RectControlClassDefinition)
        .Initializer(QN_ROUTINE(listboxConstructor))
        .Finalizer(QN_ROUTINE(listboxDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kListboxEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces)
        .EntryPoints(kUnlistedEntryPoints);

// Differs from the Listbox in its name and definition getter, the shortened member table, its own
// events and the absence of the unlisted entry point. Constructor, destructor, record size,
// properties, hooks and interfaces are the same, so a change to one of those reaches both classes.
// A field added for one class alone would still be in the records of the other.
constexpr ClassSpec kOldListboxClass =
    ClassSpec("OldListbox", OldListboxClassDefinition, sizeof(ListboxObject))
        .Super(RectControlClassDefinition)
        .Initializer(QN_ROUTINE(listboxConstructor))
        .Finalizer(QN_ROUTINE(listboxDestructor))
        .Properties(kProperties)
        .Methods(kOldMethods)
        .Events(kOldListboxEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces);

// The function is spelt with a capital B, unlike the class name "Listbox" and the getter of
// OldListbox. The spec and the Listbox's events name this function, and it in turn asks for the
// definition of the spec.
ObjectDefinition *ListBoxClassDefinition() {
  return DefinitionOf<kListboxClass>();
}
// A definition of its own, made from the second spec: OldListbox is not a subclass of Listbox, as
// both name RectControl as their super.
ObjectDefinition *OldListboxClassDefinition() {
  return DefinitionOf<kOldListboxClass>();
}
