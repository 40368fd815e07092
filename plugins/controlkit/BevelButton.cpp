// BevelButton: a self-drawn push, toggle or sticky button with a caption,
// an icon and a popup menu, and an action source for data binding. Its
// record is complete; its drawing and behaviour come with the button's own
// change, and until then its slots and accessors do nothing.
#include <stddef.h>

#include "ControlKit.h"

namespace {

// The fields the property rows name, at the offsets the development
// environment knows.
enum BevelField : int32_t {
  kCaption = 4,
  kHasMenu = 12,
  kIconAlign = 20,
  kCaptionAlign = 24,
  kCaptionPlacement = 28,
  kMenuValue = 32,
  kValue = 34,
  kTextFont = 40,
  kTextSize = 44,
  kBold = 48,
  kItalic = 49,
  kUnderline = 50,
  kIcon = 76,
  kIconDX = 80,
  kIconDY = 84,
  kCaptionDelta = 88,
  kBevel = 92,
  kButtonType = 108,
};
constexpr int32_t kBevelDataSize = 148;

QUILstringStruct* BevelCaptionGetter(void*, int32_t) { return nullptr; }
void BevelStringSetter(void*, int32_t, QUILstringStruct*) {}
void BevelIntegerSetter(void*, int32_t, int32_t) {}
void BevelIconSetter(void*, int32_t, QUILobjectStruct*) {}
int32_t BevelMenuValueGetter(void*, int32_t) { return 0; }

void BevelRows(void*) {}
void BevelAddRow(void*, QUILstringStruct*) {}
void BevelRemoveRow(void*, int32_t) {}
void BevelInsertRow(void*, int32_t, QUILstringStruct*) {}
QUILstringStruct* BevelList(void*, int32_t) { return nullptr; }
void BevelSetList(void*, int32_t, QUILstringStruct*) {}
void BevelReceiver(void*, QUILobjectStruct*) {}

void BevelNothing(void*) {}
void BevelDraw(void*, void*) {}
unsigned char BevelMouseDown(void*, int32_t, int32_t, int32_t) { return 0; }
void BevelMouse(void*, int32_t, int32_t) {}
void BevelAction(void*, int32_t) {}
void* BevelGetControlHandle(void*) { return nullptr; }

const char* const kCaptionAlignLabels[] = {"=#484", "=#485", "=#486", "=#487"};
const char* const kCaptionPlacementLabels[] = {"=#488", "=#489", "=#490",
                                               "=#491", "=#492", "=#493"};
const char* const kIconAlignLabels[] = {"=#474", "=#475", "=#476", "=#477", "=#478",
                                        "=#479", "=#480", "=#481", "=#482", "=#483"};
const char* const kBevelLabels[] = {"=#468", "=#469", "=#470", "=#241",
                                    "=#240", "=#242", "=#243", "=#244"};
const char* const kHasMenuLabels[] = {"=#494", "=#495", "=#496"};
const char* const kButtonTypeLabels[] = {"=#471", "=#472", "=#473"};

void* const kString = (void*)&BevelStringSetter;
void* const kInteger = (void*)&BevelIntegerSetter;

QUILproperty gProperties[] = {
    PropertyRow("Appearance", "Caption", "String", 0, (void*)&BevelCaptionGetter, kString,
                kCaption),
    PropertyRow("Appearance", "CaptionAlign", "Integer", 1, QUIL_DIRECT, kInteger, kCaptionAlign,
                kCaptionAlignLabels),
    PropertyRow("Appearance", "CaptionPlacement", "Integer", 1, QUIL_DIRECT, kInteger,
                kCaptionPlacement, kCaptionPlacementLabels),
    PropertyRow("Appearance", "CaptionDelta", "Integer", 1, QUIL_DIRECT, kInteger, kCaptionDelta),
    PropertyRow("Appearance", "Icon", "Picture", 1, QUIL_DIRECT, (void*)&BevelIconSetter, kIcon),
    PropertyRow("Appearance", "IconAlign", "Integer", 1, QUIL_DIRECT, kInteger, kIconAlign,
                kIconAlignLabels),
    PropertyRow("Appearance", "IconDX", "Integer", 1, QUIL_DIRECT, kInteger, kIconDX),
    PropertyRow("Appearance", "IconDY", "Integer", 1, QUIL_DIRECT, kInteger, kIconDY),
    PropertyRow("Appearance", "Bevel", "Integer", 1, QUIL_DIRECT, QUIL_DIRECT, kBevel,
                kBevelLabels),
    PropertyRow("Appearance", "HasMenu", "Integer", 1, QUIL_DIRECT, QUIL_DIRECT, kHasMenu,
                kHasMenuLabels),
    PropertyRow("Initial State", "Value", "Boolean", 1, QUIL_DIRECT, kInteger, kValue),
    PropertyRow("Initial State", "MenuValue", "Integer", 1, (void*)&BevelMenuValueGetter,
                kInteger, kMenuValue),
    PropertyRow("Behavior", "ButtonType", "integer", 1, QUIL_DIRECT, QUIL_DIRECT, kButtonType,
                kButtonTypeLabels),
    PropertyRow("Font", "TextFont", "string", 1, QUIL_DIRECT, kString, kTextFont),
    PropertyRow("Font", "TextSize", "integer", 1, QUIL_DIRECT, QUIL_DIRECT, kTextSize),
    PropertyRow("Font", "Bold", "boolean", 1, QUIL_DIRECT, QUIL_DIRECT, kBold),
    PropertyRow("Font", "Italic", "boolean", 1, QUIL_DIRECT, QUIL_DIRECT, kItalic),
    PropertyRow("Font", "Underline", "boolean", 1, QUIL_DIRECT, QUIL_DIRECT, kUnderline),
};

QUILmethodDefinition gMethods[] = {
    {(QUILproc)&BevelRows, nullptr, "DeleteAllRows", 0},
    {(QUILproc)&BevelAddRow, nullptr, "AddRow(text As String)", 0},
    {(QUILproc)&BevelRows, nullptr, "AddSeparator", 0},
    {(QUILproc)&BevelRemoveRow, nullptr, "RemoveRow(row As Integer)", 0},
    {(QUILproc)&BevelInsertRow, nullptr, "InsertRow(row As Integer, text As String)", 0},
    {(QUILproc)&BevelList, (QUILproc)&BevelSetList, "List(row As Integer) As String", 0},
    {(QUILproc)&BevelReceiver, nullptr,
     "addActionNotificationReceiver(receiver As actionNotificationReceiver)", 0},
    {(QUILproc)&BevelReceiver, nullptr,
     "removeActionNotificationReceiver(receiver As actionNotificationReceiver)", 0},
};

QUILevent gEvents[] = {
    {"MouseUp(X As Integer, Y As Integer) As Boolean", nullptr},
    {"MouseDown(X As Integer, Y As Integer) As Boolean", nullptr},
    {"Action", nullptr},
};

// What binding shows of the button: the interface, the phrase, no extra.
const char* gBinding[] = {"ActionSource", "%1 pressed", ""};

QUILcontrolBehaviour gBehaviour = [] {
  QUILcontrolBehaviour b = {};
  b.constructor = BevelNothing;
  b.destructor = BevelNothing;
  b.redraw = BevelDraw;
  b.mouseDown = BevelMouseDown;
  b.mouseDrag = BevelMouse;
  b.mouseUp = BevelMouse;
  b.open = BevelNothing;
  b.close = commonClose;
  b.drawInto = BevelDraw;
  b.unused[0] = (QUILproc)&BevelNothing;  // re-applies the caption
  b.unused[1] = (QUILproc)&BevelNothing;  // takes the default font
  b.mouseEnter = BevelNothing;
  b.mouseExit = BevelNothing;
  b.stateChanged = CommonControlStateChanged;
  b.action = BevelAction;
  b.controlHandle = BevelGetControlHandle;
  return b;
}();

}  // namespace

QUILcontrol gBevelButtonControl = ControlRecord(
    "BevelButton", kBevelDataSize, 0x1D8, 172, 173, 60, 22,
    gProperties, 18, gMethods, 8, gEvents, 3, &gBehaviour,
    "ActionSource", gBinding, 1);
