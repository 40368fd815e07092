// The dialect's EditField: a RectControl holding one-line or multi-line
// text, with an optional display format, an input mask (EditFieldMask.h)
// and a data source. Its pane is an EditControl (controls/editcontrol),
// which reports to the field's router (RuntimeEditRouter.h); the router
// raises the events below.
//
// Before the pane exists the setters only store their values; CreatePane
// hands the pane text, style, colours and flags. Border, MultiLine and the
// scroll bars are read only then.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class RuntimeEditRouter;
class EditControl;
struct RGBColor;

struct EditFieldObject {
  ControlObject control;
  stringStorage* dataSource;   // DataSource, locked
  stringStorage* dataField;    // DataField, locked
  ControlFontGroup font;       // TextFont ... Underline
  RuntimeEditRouter* router;   // owned; made by CreatePane
  uint8_t border;
  uint8_t multiLine;
  uint8_t scrollBarHorizontal;
  uint8_t scrollBarVertical;
  uint8_t readOnly;
  stringStorage* text;         // as last set; the raw text under a Format
  int32_t limitText;
  uint32_t backColor;          // 0x00RRGGBB
  uint32_t textColor;
  uint8_t textGuard;           // set while the router changes the text
  uint8_t selectionGuard;      // set while SelChange runs
  uint8_t password;
  uint8_t styled;
  uint8_t acceptTabs;
  uint8_t liveUpdate;
  uint8_t useFocusRing;
  RuntimeObject* boundSource;  // a weak slot: null once the source is gone
  int32_t alignment;
  int32_t savedSelStart;       // the selection while a Format is shown
  int32_t savedSelEnd;
  stringStorage* format;       // Format, locked
  stringStorage* formattedText;
  stringStorage* mask;         // Mask, locked; empty: no mask
  RuntimeObject* styledText;   // locked; null unless Styled
};
QN_ASSERT_OFFSET(EditFieldObject, dataSource, 100);
QN_ASSERT_OFFSET(EditFieldObject, font, 108);
QN_ASSERT_OFFSET(EditFieldObject, router, 120);

inline EditFieldObject* EditFieldFields(RuntimeObject* field) {
  return reinterpret_cast<EditFieldObject*>(field);
}
// The field's pane, or null.
EditControl* EditFieldPane(RuntimeObject* field);

ObjectDefinition* EditFieldClassDefinition();
extern const ClassSpec kEditFieldClass;

inline Event<bool(RuntimeObject*, stringStorage*)> EditFieldKeyDownEvent{
    EditFieldClassDefinition, "KeyDown", "Key As String", 0};
inline Event<void(RuntimeObject*)> EditFieldGotFocusEvent{EditFieldClassDefinition, "GotFocus",
                                                          "", 0};
inline Event<void(RuntimeObject*)> EditFieldLostFocusEvent{EditFieldClassDefinition,
                                                           "LostFocus", "", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> EditFieldMouseDownEvent{
    EditFieldClassDefinition, "MouseDown", "X As Integer, Y As Integer", 0};
inline Event<bool(RuntimeObject*, int32_t, int32_t)> EditFieldMouseUpEvent{
    EditFieldClassDefinition, "MouseUp", "X As Integer, Y As Integer", 0};
inline Event<void(RuntimeObject*)> EditFieldSelChangeEvent{EditFieldClassDefinition, "SelChange",
                                                           "", 0};
inline Event<void(RuntimeObject*)> EditFieldTextChangeEvent{EditFieldClassDefinition,
                                                            "TextChange", "", 0};
inline Event<void(RuntimeObject*)> EditFieldEnableMenuItemsEvent{
    EditFieldClassDefinition, "EnableMenuItems", "", 0x20};
inline Event<void(RuntimeObject*, stringStorage*, int32_t)> EditFieldValidationErrorEvent{
    EditFieldClassDefinition, "ValidationError", "InvalidText As String, StartPosition As Integer",
    0};

// Colours cross to the pane as three 16-bit components (each 8-bit one
// times 257) and come back packed as 0x00RRGGBB.
RGBColor EditPaneColour(uint32_t colour);
uint32_t EditColourFromPane(const RGBColor& colour);

// The data control the field's pane is bound to went first: the pane
// forgets it (and has nothing to leave later).
void EditFieldForgetDataControl(RuntimeObject* field, RuntimeObject* dataControl);

// Shows Format(Val(text)) in a field that has a Format and is not focused,
// keeping the raw text in Text and the shown one in FormattedText.
void EditFieldApplyFormat(RuntimeObject* field, EditControl* pane);

// The field's StyledText (defined in EditFieldStyledText.cpp):
// a styled field's object is made over its new pane, lets go of the pane
// when it closes (true when it held it), and is dropped with the field.
void EditFieldAttachStyledText(RuntimeObject* field, EditControl* pane);
bool EditFieldReleaseStyledText(RuntimeObject* field, EditControl* pane);
void EditFieldDropStyledText(RuntimeObject* field);

extern "C" {
// The StyledText property (EditFieldStyledText.cpp).
RuntimeObject* StyledTextObjectGetter(RuntimeObject* field, int32_t parameter);
void StyledTextObjectSetter(RuntimeObject* field, int32_t parameter, RuntimeObject* styledText);

void EditCreatePane(RuntimeObject* field);
void RuntimeEditDestructor(RuntimeObject* field);
stringStorage* editTextGetter(RuntimeObject* field, int32_t parameter);
void editTextSetter(RuntimeObject* field, int32_t parameter, stringStorage* text);
void editSetString(RuntimeObject* field, stringStorage* text);
int32_t editReadOnlyGetter(RuntimeObject* field, int32_t parameter);
void editReadOnlySetter(RuntimeObject* field, int32_t parameter, int32_t flag);
int32_t editPasswordGetter(RuntimeObject* field, int32_t parameter);
void editPasswordSetter(RuntimeObject* field, int32_t parameter, int32_t flag);
int32_t editBorderGetter(RuntimeObject* field, int32_t parameter);
void editBorderSetter(RuntimeObject* field, int32_t parameter, int32_t flag);
int32_t editMultiLineGetter(RuntimeObject* field, int32_t parameter);
void editMultiLineSetter(RuntimeObject* field, int32_t parameter, int32_t flag);
int32_t editScrollBarGetter(RuntimeObject* field, int32_t parameter);
void editScrollBarSetter(RuntimeObject* field, int32_t parameter, int32_t flag);
int32_t editLimitTextGetter(RuntimeObject* field, int32_t parameter);
void editLimitTextSetter(RuntimeObject* field, int32_t parameter, int32_t limit);
void editTextColorSetter(RuntimeObject* field, int32_t parameter, int32_t colour);
void editBackColorSetter(RuntimeObject* field, int32_t parameter, int32_t colour);
void EditAlignmentSetter(RuntimeObject* field, int32_t parameter, int32_t alignment);
int32_t editSelStartGetter(RuntimeObject* field, int32_t parameter);
void editSelStartSetter(RuntimeObject* field, int32_t parameter, int32_t position);
int32_t editSelLengthGetter(RuntimeObject* field, int32_t parameter);
void editSelLengthSetter(RuntimeObject* field, int32_t parameter, int32_t length);
stringStorage* editSelTextGetter(RuntimeObject* field, int32_t parameter);
void editSelTextSetter(RuntimeObject* field, int32_t parameter, stringStorage* text);
void EditMaskSetter(RuntimeObject* field, int32_t parameter, stringStorage* mask);
stringStorage* EditDataSourceGetter(RuntimeObject* field, int32_t parameter);
void EditDataSourceSetter(RuntimeObject* field, int32_t parameter, stringStorage* name);
void EditDataFieldSetter(RuntimeObject* field, int32_t parameter, stringStorage* name);
void editSelectAll(RuntimeObject* field);
void editCopyToClipboard(RuntimeObject* field);
void editPasteFromClipboard(RuntimeObject* field);

// EditFieldMembers.cpp: what only the pane answers.
stringStorage* editTextStyleDataGetter(RuntimeObject* field, int32_t parameter);
void editSetTextAndStyle(RuntimeObject* field, stringStorage* text, stringStorage* style);
int32_t EditSelAlignmentGetter(RuntimeObject* field, int32_t parameter);
void EditSelAlignmentSetter(RuntimeObject* field, int32_t parameter, int32_t alignment);
#define QN_EDIT_SEL_STYLE(Name)                                               \
  int32_t editSel##Name##Getter(RuntimeObject* field, int32_t parameter);     \
  void editSel##Name##Setter(RuntimeObject* field, int32_t parameter, int32_t flag);
QN_EDIT_SEL_STYLE(Bold)
QN_EDIT_SEL_STYLE(Underline)
QN_EDIT_SEL_STYLE(Italic)
QN_EDIT_SEL_STYLE(Outline)
QN_EDIT_SEL_STYLE(Shadow)
QN_EDIT_SEL_STYLE(Condense)
QN_EDIT_SEL_STYLE(Extend)
QN_EDIT_SEL_STYLE(Plain)
#undef QN_EDIT_SEL_STYLE
void editToggleSelectionBold(RuntimeObject* field);
void editToggleSelectionUnderline(RuntimeObject* field);
void editToggleSelectionItalic(RuntimeObject* field);
void editToggleSelectionShadow(RuntimeObject* field);
void editToggleSelectionOutline(RuntimeObject* field);
void editToggleSelectionCondense(RuntimeObject* field);
void editToggleSelectionExtend(RuntimeObject* field);
stringStorage* editSelTextFontGetter(RuntimeObject* field, int32_t parameter);
void editSelTextFontSetter(RuntimeObject* field, int32_t parameter, stringStorage* name);
int32_t editSelTextSizeGetter(RuntimeObject* field, int32_t parameter);
void editSelTextSizeSetter(RuntimeObject* field, int32_t parameter, int32_t size);
int32_t editSelTextColorGetter(RuntimeObject* field, int32_t parameter);
void editSelTextColorSetter(RuntimeObject* field, int32_t parameter, int32_t colour);
int32_t editScrollPositionGetter(RuntimeObject* field);
void editScrollPositionSetter(RuntimeObject* field, int32_t line);
int32_t EditScrollPositionXGetter(RuntimeObject* field);
void EditScrollPositionXSetter(RuntimeObject* field, int32_t x);
int32_t editLineNumAtCharPos(RuntimeObject* field, int32_t position);
int32_t editCharPosAtLineNum(RuntimeObject* field, int32_t line);
int32_t editCharPosAtXY(RuntimeObject* field, int32_t x, int32_t y);
int32_t editInsertionPosAtXY(RuntimeObject* field, int32_t x, int32_t y);
// The pane's printer of its styled text: nil on this platform, and
// without a pane.
RuntimeObject* editStyleTextPrinter(RuntimeObject* field, RuntimeObject* graphics, int32_t width);
}
