// The dialect's Listbox and OldListbox: a RectControl whose pane is the
// list box pane (listbox/pane/RuntimeListbox.h). The object keeps the
// design values; before the pane exists (and after it closed) the setters
// only store them and the getters read them back, and CreatePane hands
// them to the new pane in a fixed order. Once the pane exists, getters ask
// the pane and setters update both.
//
// The pane reaches its object through a ListboxOwner that the object owns
// (made by CreatePane, kept until the finalizer: a closed pane may outlive
// its control until its last event returns, so the finalizer tells the
// pane to forget it first).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/binding/ReceiverList.h"
#include "support/records/RecordLayout.h"

class ListboxObjectOwner;

// The record behind both classes. It starts with the control's own fields, so a list can be
// handled as a control, and the assertions below pin its layout. New fields must not move the
// existing ones. Strings marked locked hold a reference that listboxDestructor releases.
struct ListboxObject {
  ControlObject control;
  // Given to the pane's BindDataSource late in ListboxCreatePane, after rows, heading and
  // scrolling, because binding may run handlers that close the list.
  stringStorage *dataSource; // locked
  stringStorage *dataField;  // locked
  uint8_t hierarchical;
  uint8_t enableDrag;
  uint8_t enableDragReorder;
  // Used in two ways: copied to the pane when it is created, and read back by the pane through its
  // owner.
  uint8_t hasHeading;
  uint8_t useFocusRing;
  // The horizontal bar is created after the rows and the scroll position are set, and then takes
  // its value from the pane's horizontal offset.
  uint8_t scrollBarHorizontal;
  // The vertical bar is created before any rows are put in.
  uint8_t scrollBarVertical;
  // ListboxCreatePane passes on just whether this is nonzero, as an argument of the pane's
  // constructor.
  int32_t selectionType;
  // Applied after the bound rows are taken in, since taking them clears the sort direction of
  // every column.
  int32_t sortedColumn;
  // listboxConstructor starts this at 1, so a new list has one column.
  int32_t columnCount;
  // The top row. It is stored in the pane and then scrolled to, once the rows exist.
  int32_t scrollPosition;
  // Set on the pane before anything else, as its horizontal offset.
  int32_t scrollPositionX;
  // Both grid line settings are read through the owner when the pane asks, so ListboxCreatePane
  // does not hand them over.
  int32_t gridLinesHorizontal;
  int32_t gridLinesVertical;
  // Applied last of all, with the pane's selection change nesting raised by one, so that the
  // application is not told of a selection change.
  uint8_t requiresSelection;
  // Goes into the pane before the rows of a bound source are taken.
  stringStorage *initialValue; // locked
  stringStorage *columnWidths; // locked; also the last ColumnWidths read
  // Applied to the pane's columns before the column count is set.
  uint8_t columnsResizable;
  // Read by the pane through ListboxObjectOwner::DefaultRowHeight, not copied into it.
  int32_t defaultRowHeight;
  // The font group, as in the other text controls.
  stringStorage *textFont; // locked
  // ListboxFontSpec finds the font group from the offset of textFont alone, so name, size and the
  // three style bytes have to keep this order and spacing.
  int16_t textSize;
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  // The pane reads and sets this through its owner.
  uint8_t inChange; // Change is running
  // One slot for each of the 64 columns that can exist, whatever columnCount says. The owner
  // answers 0 for an index outside 0 to 63.
  uint8_t columnTypes[64];
  // All 64 alignments and their offsets are handed to a new pane, including those of columns
  // beyond columnCount, so a column added later finds its setting.
  uint8_t columnAlignments[64];
  int16_t columnAlignmentOffsets[64];
  int32_t lastIndex;
  // The source of the rows, or null. It is set by listBind, which locks it, and cleared by
  // listUnbind, which also tells the source to stop notifying the list.
  RuntimeObject *boundData; // locked
  // The two focus lists are filled through the parts that listGetBoundPart makes. They belong to
  // the list, so they outlast those parts and are cleared by listboxDestructor.
  ReceiverNode *gotFocusReceivers;
  ReceiverNode *lostFocusReceivers;
  // Set once a window has been found for the pane; on no window ListboxCreatePane leaves before
  // this.
  uint8_t paneMade;
  // Made at the first pane and reused by later ones. The pane holds this pointer, so it may be
  // deleted only with the object.
  ListboxObjectOwner *owner; // owned; made by CreatePane
};
// The offsets hold for 4-byte pointers: dataField follows dataSource at 104.
QN_ASSERT_OFFSET(ListboxObject, dataSource, 100);
QN_ASSERT_OFFSET(ListboxObject, dataField, 104);
QN_ASSERT_OFFSET(ListboxObject, hierarchical, 108);
QN_ASSERT_OFFSET(ListboxObject, scrollBarVertical, 114);
// The seven flag bytes end at 114, and one byte of padding brings this to 116.
QN_ASSERT_OFFSET(ListboxObject, selectionType, 116);
QN_ASSERT_OFFSET(ListboxObject, sortedColumn, 120);
QN_ASSERT_OFFSET(ListboxObject, columnCount, 124);
QN_ASSERT_OFFSET(ListboxObject, gridLinesVertical, 140);
QN_ASSERT_OFFSET(ListboxObject, requiresSelection, 144);
QN_ASSERT_OFFSET(ListboxObject, initialValue, 148);
QN_ASSERT_OFFSET(ListboxObject, columnWidths, 152);
QN_ASSERT_OFFSET(ListboxObject, columnsResizable, 156);
QN_ASSERT_OFFSET(ListboxObject, defaultRowHeight, 160);
QN_ASSERT_OFFSET(ListboxObject, textFont, 164);
QN_ASSERT_OFFSET(ListboxObject, textSize, 168);
QN_ASSERT_OFFSET(ListboxObject, bold, 170);
QN_ASSERT_OFFSET(ListboxObject, underline, 172);
QN_ASSERT_OFFSET(ListboxObject, inChange, 173);
QN_ASSERT_OFFSET(ListboxObject, columnTypes, 174);
QN_ASSERT_OFFSET(ListboxObject, columnAlignments, 238);
QN_ASSERT_OFFSET(ListboxObject, columnAlignmentOffsets, 302);
// The offsets array starts at 302 and takes 128 bytes, ending at 430; two bytes of padding align
// lastIndex.
QN_ASSERT_OFFSET(ListboxObject, lastIndex, 432);
QN_ASSERT_OFFSET(ListboxObject, boundData, 436);
QN_ASSERT_OFFSET(ListboxObject, gotFocusReceivers, 440);
QN_ASSERT_OFFSET(ListboxObject, lostFocusReceivers, 444);
QN_ASSERT_OFFSET(ListboxObject, paneMade, 448);
QN_ASSERT_OFFSET(ListboxObject, owner, 452);
QN_ASSERT_SIZE(ListboxObject, 456);

// A plain cast with no check of class or null: callers test the object before they touch a field.
inline ListboxObject *ListboxFields(RuntimeObject *list) {
  return reinterpret_cast<ListboxObject *>(list);
}

ObjectDefinition *ListBoxClassDefinition();
// An object is taken for an OldListbox only if it does not also match ListBoxClassDefinition.
ObjectDefinition *OldListboxClassDefinition();
extern const ClassSpec kListboxClass;
extern const ClassSpec kOldListboxClass;

// The events of each class, in the pane's order (ListboxEvent).
extern EventDecl *const kListboxEvents[24];
// ListboxObjectOwner indexes either table with the same event number, so an event must have the
// same position in both. Entries are used without a null test.
extern EventDecl *const kOldListboxEvents[24];

extern "C" {
void listboxConstructor(RuntimeObject *list);
void listboxDestructor(RuntimeObject *list);
// Does nothing for a null list or one on no window. It can return with the pane already closed by
// a handler, so a caller must look the pane up again.
void ListboxCreatePane(RuntimeObject *list);

stringStorage *listTextFontGetter(RuntimeObject *list, int32_t);
void listTextFontSetter(RuntimeObject *list, int32_t, stringStorage *name);
int32_t listTextSizeGetter(RuntimeObject *list, int32_t);
void listTextSizeSetter(RuntimeObject *list, int32_t, int32_t size);
int32_t listBoldGetter(RuntimeObject *list, int32_t);
void listBoldSetter(RuntimeObject *list, int32_t, int32_t value);
int32_t listItalicGetter(RuntimeObject *list, int32_t);
void listItalicSetter(RuntimeObject *list, int32_t, int32_t value);
int32_t listUnderlineGetter(RuntimeObject *list, int32_t);
void listUnderlineSetter(RuntimeObject *list, int32_t, int32_t value);
int32_t listCountGetter(RuntimeObject *list, int32_t);
// Zero or more means a row is selected; listSelectionGetBoolean relies on that.
int32_t listSelectionGetter(RuntimeObject *list, int32_t);
void listSelectionSetter(RuntimeObject *list, int32_t, int32_t row);
stringStorage *listTextGetter(RuntimeObject *list, int32_t);
void listTextSetter(RuntimeObject *list, int32_t, stringStorage *text);
int32_t listColumnCountGetter(RuntimeObject *list, int32_t);
void listColumnCountSetter(RuntimeObject *list, int32_t, int32_t count);
stringStorage *listColumnWidthsGetter(RuntimeObject *list, int32_t);
// ListboxCreatePane passes the object's own columnWidths field here, so the setter must cope with
// text that is the storage it is about to replace.
void listColumnWidthsSetter(RuntimeObject *list, int32_t,
                            stringStorage *widths);
void listHierarchicalSetter(RuntimeObject *list, int32_t, int32_t value);
int32_t listLastIndexGetter(RuntimeObject *list, int32_t);
void listEnableDragSetter(RuntimeObject *list, int32_t, int32_t value);
void ListEnableDragReorderSetter(RuntimeObject *list, int32_t, int32_t value);
int32_t listSelCountGetter(RuntimeObject *list, int32_t);
void RuntimeListInitialValueSetter(RuntimeObject *list, int32_t,
                                   stringStorage *text);
void listHasHeadingSetter(RuntimeObject *list, int32_t, int32_t value);
int32_t listSortedColumnGetter(RuntimeObject *list, int32_t);
void listSortedColumnSetter(RuntimeObject *list, int32_t, int32_t column);
// Used by ListboxCreatePane to apply sortedColumn. It may run the application's handlers, so the
// pane has to be checked afterwards.
void listHeadingIndexSetter(RuntimeObject *list, int32_t, int32_t column);
int32_t listScrollPositionGetter(RuntimeObject *list, int32_t);
void listScrollPositionSetter(RuntimeObject *list, int32_t, int32_t row);
int32_t listScrollPositionXGetter(RuntimeObject *list, int32_t);
void listScrollPositionXSetter(RuntimeObject *list, int32_t, int32_t x);
void listHScrollBarSetter(RuntimeObject *list, int32_t, int32_t value);
void listVScrollBarSetter(RuntimeObject *list, int32_t, int32_t value);
stringStorage *ListboxDataSourceGetter(RuntimeObject *list, int32_t);
void ListboxDataSourceSetter(RuntimeObject *list, int32_t, stringStorage *name);
void ListboxDataFieldSetter(RuntimeObject *list, int32_t, stringStorage *name);
void listHGridLinesSetter(RuntimeObject *list, int32_t, int32_t value);
void listVGridLinesSetter(RuntimeObject *list, int32_t, int32_t value);
void listDefaultRowHeightSetter(RuntimeObject *list, int32_t, int32_t value);
RuntimeObject *listActiveCellGetter(RuntimeObject *list, int32_t);
void listRequiresSelectionSetter(RuntimeObject *list, int32_t, int32_t value);
void listAutoHideScrollbarSetter(RuntimeObject *list, int32_t, int32_t value);
// Also called when the pane reports changed bounds, through ListboxObjectOwner::BoundsChanged.
void listRelayoutColumns(RuntimeObject *list);

// Row members (listbox/class/ListboxRowMembers.cpp).
void RuntimeListEmpty(RuntimeObject *list);
void RuntimeListAddRow(RuntimeObject *list, stringStorage *text);
void RuntimeListAddParent(RuntimeObject *list, stringStorage *text);
void RuntimeListInsertRow(RuntimeObject *list, int32_t row,
                          stringStorage *text, int32_t indent);
void RuntimeListInsertParent(RuntimeObject *list, int32_t row,
                             stringStorage *text, int32_t indent);
void RuntimeRemoveRow(RuntimeObject *list, int32_t row);
stringStorage *RuntimeGetRow(RuntimeObject *list, int32_t row);
void RuntimeSetRow(RuntimeObject *list, int32_t row, stringStorage *text);
void RuntimeListResort(RuntimeObject *list);
RuntimeObject *listGetRowPicture(RuntimeObject *list, int32_t row);
void listSetRowPicture(RuntimeObject *list, int32_t row,
                       RuntimeObject *picture);
int32_t listGetSelected(RuntimeObject *list, int32_t row);
void listSetSelected(RuntimeObject *list, int32_t row, int32_t value);
int32_t listGetExpanded(RuntimeObject *list, int32_t row);
void listSetExpanded(RuntimeObject *list, int32_t row, int32_t value);
int32_t listRowFromXY(RuntimeObject *list, int32_t x, int32_t y);
int32_t listColFromXY(RuntimeObject *list, int32_t x, int32_t y);

// Cell members (listbox/class/ListboxCellMembers.cpp).
stringStorage *listGetCell(RuntimeObject *list, int32_t row, int32_t column);
// Setting a cell is also how a bound column value writes to the selected row, through
// lcvpSetString.
void listSetCell(RuntimeObject *list, int32_t row, int32_t column,
                 stringStorage *text);
RuntimeObject *listGetCellTag(RuntimeObject *list, int32_t row,
                              int32_t column);
void listSetCellTag(RuntimeObject *list, int32_t row, int32_t column,
                    RuntimeObject *tag);
int32_t listCellCheckGetter(RuntimeObject *list, int32_t row, int32_t column);
void listCellCheckSetter(RuntimeObject *list, int32_t row, int32_t column,
                         int32_t value);
int32_t listCellTypeGetter(RuntimeObject *list, int32_t row, int32_t column);
void listCellTypeSetter(RuntimeObject *list, int32_t row, int32_t column,
                        int32_t value);
int32_t listCellAlignmentGetter(RuntimeObject *list, int32_t row,
                                int32_t column);
void listCellAlignmentSetter(RuntimeObject *list, int32_t row, int32_t column,
                             int32_t value);
int32_t listCellAlignmentOffsetGetter(RuntimeObject *list, int32_t row,
                                      int32_t column);
void listCellAlignmentOffsetSetter(RuntimeObject *list, int32_t row,
                                   int32_t column, int32_t value);
int32_t listGetCellBold(RuntimeObject *list, int32_t row, int32_t column);
int32_t listGetCellItalic(RuntimeObject *list, int32_t row, int32_t column);
int32_t listGetCellUnderline(RuntimeObject *list, int32_t row, int32_t column);
void listSetCellBold(RuntimeObject *list, int32_t row, int32_t column,
                     int32_t value);
void listSetCellItalic(RuntimeObject *list, int32_t row, int32_t column,
                       int32_t value);
void listSetCellUnderline(RuntimeObject *list, int32_t row, int32_t column,
                          int32_t value);
int32_t listGetCellBorderTop(RuntimeObject *list, int32_t row, int32_t column);
int32_t listGetCellBorderLeft(RuntimeObject *list, int32_t row,
                              int32_t column);
int32_t listGetCellBorderBottom(RuntimeObject *list, int32_t row,
                                int32_t column);
int32_t listGetCellBorderRight(RuntimeObject *list, int32_t row,
                               int32_t column);
void listSetCellBorderTop(RuntimeObject *list, int32_t row, int32_t column,
                          int32_t value);
void listSetCellBorderLeft(RuntimeObject *list, int32_t row, int32_t column,
                           int32_t value);
void listSetCellBorderBottom(RuntimeObject *list, int32_t row, int32_t column,
                             int32_t value);
void listSetCellBorderRight(RuntimeObject *list, int32_t row, int32_t column,
                            int32_t value);
void listInvalidateCell(RuntimeObject *list, int32_t row, int32_t column);

// Column members (listbox/class/ListboxColumnMembers.cpp).
int32_t listColumnTypeGetter(RuntimeObject *list, int32_t column);
void listColumnTypeSetter(RuntimeObject *list, int32_t column, int32_t value);
int32_t listColumnAlignmentGetter(RuntimeObject *list, int32_t column);
void listColumnAlignmentSetter(RuntimeObject *list, int32_t column,
                               int32_t value);
int32_t listColumnAlignmentOffsetGetter(RuntimeObject *list, int32_t column);
void listColumnAlignmentOffsetSetter(RuntimeObject *list, int32_t column,
                                     int32_t value);
stringStorage *listGetHeading(RuntimeObject *list, int32_t column);
void listSetHeading(RuntimeObject *list, int32_t column, stringStorage *text);
void listColumnPressHeader(RuntimeObject *list, int32_t column);
int32_t listColumnSortDirectionGetter(RuntimeObject *list, int32_t column);
void listColumnSortDirectionSetter(RuntimeObject *list, int32_t column,
                                   int32_t direction);
}
