// The dialect's PopupMenu: a RectControl that shows one chosen row of a list
// of text rows and lets the user pick another from a drop-down list. Each
// row carries a tag (any object). Its pane (PopupMenuPane.h) reports to its
// router (RuntimePopupRouter.h), which raises the events below.
//
// Before the pane exists the setters store into the fields below and the
// row members answer nothing (ListCount 0, ListIndex -1, Text empty);
// CreatePane makes the rows of InitialValue and chooses the pending
// ListIndex (row 0 unless code set another) without a Change.
//
// Data binding: the popup binds to the DataControl its DataSource names
// (part kBoundPopupMenu), fills its rows from a listDataProvider
// (BindList), tells its data-notification receivers of every Change, and
// hands out row-tag providers (getBoundPart "RowTagProvider"): objects of
// sys$popupRowTag whose getString is the chosen row's tag as text. A
// provider does not hold its popup; when the popup goes first, the popup
// tells each provider it made, which then answers "" and False.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/binding/ReceiverList.h"
#include "support/records/RecordLayout.h"
#include "support/strings/String.h"

class RuntimePopupRouter;

struct PopupMenuObject {
  ControlObject control;
  stringStorage* dataSource;       // DataSource, locked
  stringStorage* dataField;        // DataField, locked
  ControlFontGroup font;           // TextFont ... Underline
  uint8_t inChange;                // set while Change and its notifications run
  stringStorage* initialValue;     // InitialValue (locked); CreatePane consumes it
  ReceiverNode* receivers;         // data-notification receivers, told after each Change
  RuntimeObject* boundList;        // the last BindList data, locked
  int32_t pendingListIndex;        // ListIndex set before the pane exists
  uint8_t autoComplete;            // ComboBox only: stored, read back
  uint8_t useFocusRing;            // ComboBox only: stored, read back
  RuntimePopupRouter* router;      // owned; made by CreatePane
  RuntimeObject* rowTagProviders;  // the providers made for this popup (not locked)
};
QN_ASSERT_OFFSET(PopupMenuObject, dataSource, 100);
QN_ASSERT_OFFSET(PopupMenuObject, dataField, 104);
QN_ASSERT_OFFSET(PopupMenuObject, font, 108);
QN_ASSERT_OFFSET(PopupMenuObject, inChange, 120);
QN_ASSERT_OFFSET(PopupMenuObject, initialValue, 124);
QN_ASSERT_OFFSET(PopupMenuObject, receivers, 128);
QN_ASSERT_OFFSET(PopupMenuObject, boundList, 132);
QN_ASSERT_OFFSET(PopupMenuObject, pendingListIndex, 136);
QN_ASSERT_OFFSET(PopupMenuObject, autoComplete, 140);
QN_ASSERT_OFFSET(PopupMenuObject, useFocusRing, 141);
QN_ASSERT_OFFSET(PopupMenuObject, router, 144);
QN_ASSERT_OFFSET(PopupMenuObject, rowTagProviders, 148);
QN_ASSERT_SIZE(PopupMenuObject, 152);

inline PopupMenuObject* PopupMenuFields(RuntimeObject* popup) {
  return reinterpret_cast<PopupMenuObject*>(popup);
}

// The row-tag provider: the popup it serves (not locked; cleared when the
// popup goes), its own receivers, and the next provider of the same popup.
struct PopupRowTagObject {
  RuntimeObject header;
  RuntimeObject* popup;
  ReceiverNode* receivers;
  RuntimeObject* next;
};
QN_ASSERT_OFFSET(PopupRowTagObject, popup, 24);
QN_ASSERT_OFFSET(PopupRowTagObject, receivers, 28);
QN_ASSERT_OFFSET(PopupRowTagObject, next, 32);

inline PopupRowTagObject* PopupRowTagFields(RuntimeObject* provider) {
  return reinterpret_cast<PopupRowTagObject*>(provider);
}

ObjectDefinition* PopupMenuClassDefinition();
ObjectDefinition* PopupRowTagClassDefinition();
extern const ClassSpec kPopupMenuClass;
extern const ClassSpec kPopupRowTagClass;
// The ComboBox, a PopupMenu whose entry takes typing (ComboBox.h,
// ComboBoxClass.cpp and ComboBox.cpp beside this file).
ObjectDefinition* ComboBoxClassDefinition();
bool IsComboBox(RuntimeObject* object);

inline Event<void(RuntimeObject*)> PopupMenuChangeEvent{PopupMenuClassDefinition, "Change", "",
                                                        0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> PopupMenuMouseDownEvent{
    PopupMenuClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> PopupMenuMouseUpEvent{
    PopupMenuClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> PopupMenuGotFocusEvent{PopupMenuClassDefinition, "GotFocus",
                                                          "", 0};
inline Event<void(RuntimeObject*)> PopupMenuLostFocusEvent{PopupMenuClassDefinition,
                                                           "LostFocus", "", 0};
// The ComboBox's own event: the text of its entry changed.
inline Event<void(RuntimeObject*)> ComboBoxTextChangedEvent{ComboBoxClassDefinition,
                                                            "TextChanged", "", 0};

// The rows of an InitialValue: one per line, whatever its line endings; an
// empty line between two endings is an empty row, and the text after the
// last ending is a row only when it is not empty.
std::vector<string> PopupMenuInitialRows(const string& value);
// Makes the pane of a PopupMenu (editable false) or a ComboBox (true).
void PopupMenuMakePane(RuntimeObject* popup, bool editable);

extern "C" {
void PopupMenuCreatePane(RuntimeObject* popup);
void popupMenuDestructor(RuntimeObject* popup);
void RuntimeComboBoxEmpty(RuntimeObject* popup);
void RuntimeComboBoxAddRow(RuntimeObject* popup, stringStorage* text);
void RuntimeComboBoxAddSeparator(RuntimeObject* popup);
void RuntimeComboBoxRemoveRow(RuntimeObject* popup, int32_t index);
stringStorage* RuntimeComboBoxGetRow(RuntimeObject* popup, int32_t index);
void RuntimeComboBoxInsertRow(RuntimeObject* popup, int32_t row, stringStorage* text);
stringStorage* RuntimeComboBoxGetString(RuntimeObject* popup);
RuntimeObject* getPopupRowTag(RuntimeObject* popup, int32_t index);
void setPopupRowTag(RuntimeObject* popup, int32_t index, RuntimeObject* tag);
int32_t RuntimeComboBoxCountGetter(RuntimeObject* popup, int32_t parameter);
int32_t RuntimeComboBoxSelectionGetter(RuntimeObject* popup, int32_t parameter);
void RuntimeComboBoxSelectionSetter(RuntimeObject* popup, int32_t parameter, int32_t index);
stringStorage* RuntimeComboBoxTextGetter(RuntimeObject* popup, int32_t parameter);

void popupAddDNR(RuntimeObject* popup, RuntimeObject* receiver);
void popupRemoveDNR(RuntimeObject* popup, RuntimeObject* receiver);
int32_t popupDataAvailable(RuntimeObject* popup);
stringStorage* PopupDataSourceGetter(RuntimeObject* popup, int32_t parameter);
void PopupDataSourceSetter(RuntimeObject* popup, int32_t parameter, stringStorage* name);
void PopupDataFieldSetter(RuntimeObject* popup, int32_t parameter, stringStorage* name);
void popupBindList(RuntimeObject* popup, RuntimeObject* data);
RuntimeObject* popupGetBoundPart(RuntimeObject* popup, stringStorage* name);

stringStorage* popupRowTagGetString(RuntimeObject* provider);
void popupRowTagAddDNR(RuntimeObject* provider, RuntimeObject* receiver);
void popupRowTagRemoveDNR(RuntimeObject* provider, RuntimeObject* receiver);
int32_t popupRowTagDataAvailable(RuntimeObject* provider);
void popupRowTagDataChanged(RuntimeObject* provider);
void popupRowTagDestructor(RuntimeObject* provider);
}
