// The class description of the dialect's Window: 38 properties, 28
// methods and 28 events, bound to the entry points of the Window files.
#include "graphics/pictures/Picture.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/loop/MainLoop.h"
#include "ui/input/MouseCursor.h"
#include "ui/windows/WindowObject.h"

namespace {

// The older names of a property or method.
constexpr uint32_t kHidden = kRowOtherPlatform;

// The four position properties share one getter and setter, told apart by the parameter: 0 left, 1
// top, 2 width, 3 height. The numbers must agree with what those two routines expect.
constexpr PropertySpec Pos(const char* name, int32_t which) {
  return Property(name, gIntegerType, QN_ROUTINE(windowPosGetter), QN_ROUTINE(windowPosSetter))
      .Parameter(which);
}

// Works like Pos with a numbering of its own: 0 and 1 are the minimum width and height, 2 and 3
// the maximum width and height. So 2 is a maximum here but the plain width there.
constexpr PropertySpec MinMax(const char* name, int32_t which) {
  return Property(name, gIntegerType, QN_ROUTINE(windowMinMaxWidthHeightGetter),
                  QN_ROUTINE(windowMinMaxWidthHeightSetter))
      .Parameter(which);
}

// The row names no setter, which is what makes the property read-only. The result can still take
// flags, as the MacWindowPtr row does.
constexpr PropertySpec ReadOnlyInteger(const char* name, Routine getter) {
  return Property(name, gIntegerType, getter);
}

// A Property row goes through routines both ways, or only for reading when it names no setter. A
// FieldProperty row works on the object's field at the given offset, so its declared type must fit
// that field; with a Setter added, as for BalloonHelp and MouseCursor, writing goes through the
// routine instead. An older name shares the routines of its newer one, as GrowIcon does with
// Resizeable, so both reach the same state.
constexpr PropertySpec kProperties[] = {
    Property("Visible", gBooleanType, QN_ROUTINE(WindowVisibleGetter),
             QN_ROUTINE(WindowVisibleSetter)),
    Pos("Left", 0),
    Pos("Top", 1),
    Pos("Width", 2),
    Pos("Height", 3),
    Property("Placement", gIntegerType, QN_ROUTINE(windowPlacementGetter),
             QN_ROUTINE(windowPlacementSetter)),
    Property("Title", gStringType, QN_ROUTINE(windowTitleGetter), QN_ROUTINE(windowTitleSetter)),
    Property("FullScreen", gBooleanType, QN_ROUTINE(windowFullScreenGetter),
             QN_ROUTINE(windowFullScreenSetter)),
    Property("MenuBarVisible", gBooleanType, QN_ROUTINE(windowMenusVisibleGetter),
             QN_ROUTINE(windowMenusVisibleSetter)),
    Property("CloseBox", gBooleanType, QN_ROUTINE(windowCloseBoxGetter),
             QN_ROUTINE(windowCloseBoxSetter))
        .Flags(kHidden),
    Property("CloseButton", gBooleanType, QN_ROUTINE(windowCloseBoxGetter),
             QN_ROUTINE(windowCloseBoxSetter)),
    Property("GrowIcon", gBooleanType, QN_ROUTINE(windowGrowIconGetter),
             QN_ROUTINE(windowGrowIconSetter))
        .Flags(kHidden),
    Property("Resizeable", gBooleanType, QN_ROUTINE(windowGrowIconGetter),
             QN_ROUTINE(windowGrowIconSetter)),
    Property("ZoomIcon", gBooleanType, QN_ROUTINE(windowZoomIconGetter),
             QN_ROUTINE(windowZoomIconSetter))
        .Flags(kHidden),
    Property("MaximizeButton", gBooleanType, QN_ROUTINE(windowZoomIconGetter),
             QN_ROUTINE(windowZoomIconSetter)),
    Property("Frame", gIntegerType, QN_ROUTINE(windowFrameGetter), QN_ROUTINE(windowFrameSetter)),
    FieldProperty("Composite", gBooleanType, offsetof(WindowObject, composite))
        .Flags(kRowCarriedOption),
    Property("LiveResize", gBooleanType, QN_ROUTINE(windowLiveResizeGetter),
             QN_ROUTINE(windowLiveResizeSetter)),
    Property("Backdrop", PictureClassDefinition, QN_ROUTINE(windowBackdropGetter),
             QN_ROUTINE(windowBackdropSetter)),
    Property("Graphics", TypeRef::Named("Graphics"), QN_ROUTINE(windowGraphicsGetter)),
    Property("HasBackColor", gBooleanType, QN_ROUTINE(windowHasBackColorGetter),
             QN_ROUTINE(windowHasBackColorSetter)),
    Property("BackColor", gColorType, QN_ROUTINE(windowBackColorGetter),
             QN_ROUTINE(windowBackColorSetter)),
    FieldProperty("BalloonHelp", gStringType, offsetof(WindowObject, balloonHelp))
        .Setter(QN_ROUTINE(windowBalloonHelpSetter)),
    MinMax("MinWidth", 0),
    MinMax("MinHeight", 1),
    MinMax("MaxWidth", 2),
    MinMax("MaxHeight", 3),
    FieldProperty("MacProcId", gIntegerType, offsetof(WindowObject, macProcId)),
    FieldProperty("MouseCursor", MouseCursorClassDefinition, offsetof(WindowObject, mouseCursor))
        .Setter(QN_ROUTINE(formMouseCursorSetter)),
    ReadOnlyInteger("ControlCount", QN_ROUTINE(windowControlCountGetter)),
    FieldProperty("FloaterProcess", gStringType, offsetof(WindowObject, floaterProcess)),
    ReadOnlyInteger("MouseX", QN_ROUTINE(windowMouseXGetter)),
    ReadOnlyInteger("MouseY", QN_ROUTINE(windowMouseYGetter)),
    ReadOnlyInteger("MacWindowPtr", QN_ROUTINE(windowWindowPtrGetter)).Flags(kHidden),
    ReadOnlyInteger("WinHWND", QN_ROUTINE(windowHWNDGetter)).Flags(kHidden),
    ReadOnlyInteger("Handle", QN_ROUTINE(WindowHandleGetter)),
    Property("DockItem", TypeRef::Named("DockItem"), QN_ROUTINE(WindowDockItemGetter))
        .Flags(kRowRunTimeOnly),
    Property("MenuBar", TypeRef::Named("MenuBar"), QN_ROUTINE(WindowMenuBarGetter),
             QN_ROUTINE(WindowMenuBarSetter)),
};
// Stops the build when a row is added or lost without the number being changed on purpose. The 38
// include the five kHidden rows.
static_assert(sizeof(kProperties) / sizeof(kProperties[0]) == 38, "Window has 38 properties");

// Classes are named by their definition functions, passed without being called, so Window can
// appear in its own tables before its description exists. A ShowWithin call that leaves out facing
// gets -1.
constexpr ParameterSpec kShowWithin[] = {{"parentWindow", WindowClassDefinition},
                                         Optional("facing", gIntegerType, -1)};
// ShowModalWithin takes no facing, so it cannot share the list above.
constexpr ParameterSpec kParentWindow[] = {{"parentWindow", WindowClassDefinition}};
// Refresh without an argument asks for the background to be erased, as the default is 1.
constexpr ParameterSpec kErase[] = {Optional("eraseBackground", gBooleanType, 1)};
// Four required values, then the same optional flag as for Refresh: a call with 0, 0, 10, 10
// erases the background too.
constexpr ParameterSpec kRefreshRect[] = {{"x", gIntegerType},
                                          {"y", gIntegerType},
                                          {"width", gIntegerType},
                                          {"height", gIntegerType},
                                          Optional("eraseBackground", gBooleanType, 1)};
// For NewDragItem, where the whole rectangle must be given.
constexpr ParameterSpec kRect[] = {{"x", gIntegerType},
                                   {"y", gIntegerType},
                                   {"width", gIntegerType},
                                   {"height", gIntegerType}};
// Shared by AcceptFileDrop, AcceptMacDataDrop and AcceptRawDataDrop; a change here alters all
// three signatures.
constexpr ParameterSpec kType[] = {{"type", gStringType}};
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};
// The last parameter may be left out, but unlike eraseBackground it states no default value here.
constexpr ParameterSpec kDrawInto[] = {{"g", TypeRef::Named("Graphics")},
                                       {"x", gIntegerType},
                                       {"y", gIntegerType},
                                       Optional("_asActive", gBooleanType)};
// All seven are required: where to draw, how large, and then the left and top of the source.
constexpr ParameterSpec kDrawBackground[] = {
    {"g", TypeRef::Named("Graphics")}, {"x", gIntegerType},       {"y", gIntegerType},
    {"width", gIntegerType},           {"height", gIntegerType},  {"srcLeft", gIntegerType},
    {"srcTop", gIntegerType}};
// The object is typed as the base Object class, so the signature itself does not demand a Control.
constexpr ParameterSpec kAddControl[] = {{"name", gStringType}, {"obj", ObjectClassDefinition}};
// The handler is a plain pointer, so its signature is not checked by this description.
constexpr ParameterSpec kAddMenuHandler[] = {{"name", gStringType}, {"handler", gPtrType}};
constexpr ParameterSpec kNew[] = {{"classToCreate", gClassType}};
// Same shape as kRect, but with the names left and top. The order is also that of the Pos numbers
// 0 to 3.
constexpr ParameterSpec kMove[] = {{"left", gIntegerType},
                                   {"top", gIntegerType},
                                   {"width", gIntegerType},
                                   {"height", gIntegerType}};

// Sub rows return nothing; Function rows name their result type right after the method's name. A
// parameter list, where there is one, stands just before the routine and has to match what that
// routine takes. AcceptRawDataDrop and AcceptMacDataDrop lead to one routine, so a change to it
// shows under both names. The row called Window is the default constructor.
constexpr MethodSpec kMethods[] = {
    Sub("Show", QN_ROUTINE(RuntimeShowWindow)),
    Sub("ShowWithin", kShowWithin, QN_ROUTINE(RuntimeShowWithinWindow)),
    Sub("ShowModalWithin", kParentWindow, QN_ROUTINE(RuntimeShowModalWithinWindow)),
    Sub("Hide", QN_ROUTINE(RuntimeHideWindow)),
    Sub("Close", QN_ROUTINE(RuntimeCloseWindow)),
    Sub("Refresh", kErase, QN_ROUTINE(formRefresh)),
    Sub("RefreshRect", kRefreshRect, QN_ROUTINE(formRefreshRect)),
    Sub("ShowModal", QN_ROUTINE(RuntimeShowModal)),
    Function("NewDragItem", TypeRef::Named("DragItem"), kRect, QN_ROUTINE(formNewDragItem)),
    Sub("AcceptTextDrop", QN_ROUTINE(formAcceptTextDrop)),
    Sub("AcceptPictureDrop", QN_ROUTINE(formAcceptPictureDrop)),
    Sub("AcceptFileDrop", kType, QN_ROUTINE(formAcceptFileDrop)),
    Sub("AcceptMacDataDrop", kType, QN_ROUTINE(formAcceptMacDataDrop)),
    Sub("AcceptRawDataDrop", kType, QN_ROUTINE(formAcceptMacDataDrop)).Flags(kHidden),
    Function("Control", TypeRef::Named("Control"), kIndex, QN_ROUTINE(windowControl)),
    Sub("SetFocus", QN_ROUTINE(formSetFocus)),
    Sub("DrawInto", kDrawInto, QN_ROUTINE(formDrawInto)),
    Sub("_DrawBackground", kDrawBackground, QN_ROUTINE(formDrawBackground)),
    Sub("UpdateNow", QN_ROUTINE(WindowForceUpdateFrontBuffer)),
    Sub("_AddControl", kAddControl, QN_ROUTINE(WindowAddControl)),
    Sub("_AddMenuHandler", kAddMenuHandler, QN_ROUTINE(WindowAddMenuHandler)),
    Sub("Window", QN_ROUTINE(WindowDefaultConstructor)),
    Function("Operator_Convert", gWindowPtrType, QN_ROUTINE(WindowToWindowPtr)),
    Function("__New", ObjectClassDefinition, kNew, QN_ROUTINE(WindowAllocateObject)),
    Sub("_Move", kMove, QN_ROUTINE(WindowMove)),
    Sub("Maximize", QN_ROUTINE(WindowMaximize)),
    Sub("Minimize", QN_ROUTINE(WindowMinimize)),
    Sub("Restore", QN_ROUTINE(WindowRestore)),
};
// Guards the row count as the property check does; both names of the data drop method count.
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == 28, "Window has 28 methods");

// These are the addresses of the very event objects the window code raises, such as
// WindowPaintEvent in the view's drawing, and not copies. An event missing from this list would
// not be part of the class description even though code could still raise it.
constexpr EventDecl* const kEvents[] = {
    &WindowLayoutEvent,        &WindowCreateControlsEvent,  &WindowAddMenuHandlersEvent,
    &WindowSetupBindingsEvent, &WindowOpenEvent,            &WindowCloseEvent,
    &WindowCancelCloseEvent,   &WindowKeyDownEvent,         &WindowMouseMoveEvent,
    &WindowMouseEnterEvent,    &WindowMouseExitEvent,       &WindowPaintEvent,
    &WindowMouseDownEvent,     &WindowMouseDragEvent,       &WindowMouseUpEvent,
    &WindowEnableMenuItemsEvent, &WindowResizedEvent,       &WindowResizingEvent,
    &WindowMovedEvent,         &WindowDropObjectEvent,      &WindowActivateEvent,
    &WindowDeactivateEvent,    &WindowMinimizeEvent,        &WindowMaximizeEvent,
    &WindowRestoreEvent,       &WindowMouseWheelEvent,      &WindowConstructContextualMenuEvent,
    &WindowContextualMenuActionEvent,
};
// The array holds pointers, so the division counts events whatever the size of an EventDecl.
static_assert(sizeof(kEvents) / sizeof(kEvents[0]) == 28, "Window has 28 events");

// Entry points the compiled code calls by name that no row names.
constexpr Routine kEntryPoints[] = {
    QN_ROUTINE(RuntimeGetImplicitWindow), QN_ROUTINE(WindowObjectOpen),
    QN_ROUTINE(WindowCancelClose),        QN_ROUTINE(WindowConstructContextualMenu),
    QN_ROUTINE(WindowContextualMenuAction), QN_ROUTINE(RuntimeControlFetch),
    QN_ROUTINE(RuntimeControlReference),  QN_ROUTINE(RuntimeControlArrayItemReference),
};

}  // namespace

// Ties the tables to the object's layout: the instance size is taken from WindowObject, as are the
// offsets in the field rows, so a changed struct needs this description compiled again with it.
// RuntimeCreateWindow sets a new object up and RuntimeViewDestructor takes it down.
constexpr ClassSpec kWindowClass = ClassSpec("Window", WindowClassDefinition, sizeof(WindowObject))
                                       .Initializer(QN_ROUTINE(RuntimeCreateWindow))
                                       .Finalizer(QN_ROUTINE(RuntimeViewDestructor))
                                       .Properties(kProperties)
                                       .Methods(kMethods)
                                       .Events(kEvents)
                                       .EntryPoints(kEntryPoints);

// The description is a template argument, so the definition belongs to this one constant. Other
// class descriptions can name Window through this function in the way the tables here name
// PictureClassDefinition.
ObjectDefinition* WindowClassDefinition() { return DefinitionOf<kWindowClass>(); }
