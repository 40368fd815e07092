// The class descriptions of Control, RectControl and the hidden interface
// _PaneChild.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlEvents.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "objects/classes/ClassSpec.h"
#include "ui/input/MouseCursor.h"

namespace {

// Tables that describe Control to the runtime, each read through the ClassSpec built from them
// further down. A FieldProperty names a byte offset in ControlObject, so the field's type there
// must agree with the type given here. Name and Index have no setter routine. TabPanelIndex is
// read from its field but written through a routine. MouseX, MouseY, Window and Handle have a
// getter alone, so they cannot be assigned.
constexpr PropertySpec kControlProperties[] = {
    FieldProperty("Name", gStringType, offsetof(ControlObject, name))
        .Flags(kRowCarriedSetting | kRowConsoleSafe),
    FieldProperty("Index", gIntegerType, offsetof(ControlObject, index))
        .Flags(kRowCarriedSetting | kRowConsoleSafe),
    FieldProperty("TabPanelIndex", gIntegerType, offsetof(ControlObject, tabPanelIndex))
        .Setter(QN_ROUTINE(ControlTabPanelIndexSetter))
        .Flags(kRowHidden | kRowRunTimeOnly),
    Property("PanelIndex", gIntegerType, QN_ROUTINE(ControlPanelIndexGetter),
             QN_ROUTINE(ControlPanelIndexSetter))
        .Flags(kRowRunTimeOnly),
    Property("MouseX", gIntegerType, QN_ROUTINE(controlMouseXGetter))
        .Flags(kRowRunTimeOnly),
    Property("MouseY", gIntegerType, QN_ROUTINE(controlMouseYGetter))
        .Flags(kRowRunTimeOnly),
    Property("Window", TypeRef::Named("Window"), QN_ROUTINE(controlWindowGetter))
        .Flags(kRowRunTimeOnly),
    Property("Handle", gIntegerType, QN_ROUTINE(controlMacControlHandleGetter))
        .Flags(kRowRunTimeOnly),
};

// ControlClose works from the innermost controls outwards, so a call on a container also closes
// what is inside it. Nil is ignored.
constexpr MethodSpec kControlMethods[] = {
    Sub("Close", QN_ROUTINE(ControlClose)),
};

// These are the same Event objects that the control base raises. ControlAttach raises CreatePane
// before it links pane and control. CloseOne raises Close while the control still has its pane and
// its window, and takes both away only afterwards, so a Close handler can still use them.
EventDecl* const kControlEvents[] = {&ControlCreatePaneEvent, &ControlOpenEvent,
                                     &ControlCloseEvent};

// Linked by compiled code, outside the class rows; the empty CreatePane
// is linked under a second name too.
constexpr Routine kControlEntryPoints[] = {
    QN_ROUTINE(NilCreatePane),
    QN_ROUTINE_AS("CreatePane", NilCreatePane),
};

// Left, Top, Width and Height share one getter and one setter, told apart by the number in
// Parameter: reading Height calls ctlPosGetter with which = 3, while Left gives no number and
// takes the default. The help texts and MouseCursor are read straight from their fields but stored
// through setters. Active has no setter. InitialParent has an empty getter, so it can be set but
// not read; its setter takes the parent's name as a string, whereas Parent takes the object.
constexpr PropertySpec kRectControlProperties[] = {
    FieldProperty("HelpTag", gStringType, offsetof(ControlObject, helpTag))
        .Setter(QN_ROUTINE(controlHelpTagSetter))
        .Flags(kRowNoFlags),
    FieldProperty("BalloonHelp", gStringType, offsetof(ControlObject, balloonHelp))
        .Setter(QN_ROUTINE(controlBalloonHelpSetter))
        .Flags(kRowNoFlags),
    FieldProperty("DisabledBalloonHelp", gStringType,
                  offsetof(ControlObject, disabledBalloonHelp))
        .Setter(QN_ROUTINE(controlDisabledBalloonHelpSetter))
        .Flags(kRowNoFlags),
    FieldProperty("MouseCursor", MouseCursorClassDefinition, offsetof(ControlObject, mouseCursor))
        .Setter(QN_ROUTINE(controlMouseCursorSetter))
        .Flags(kRowRunTimeOnly),
    Property("Visible", gBooleanType, QN_ROUTINE(controlVisibleGetter),
             QN_ROUTINE(ControlVisibleSetter))
        .Flags(kRowNoFlags),
    Property("Left", gIntegerType, QN_ROUTINE(ctlPosGetter), QN_ROUTINE(ctlPosSetter))
        .Flags(kRowNoFlags),
    Property("Top", gIntegerType, QN_ROUTINE(ctlPosGetter), QN_ROUTINE(ctlPosSetter))
        .Parameter(1)
        .Flags(kRowNoFlags),
    Property("Width", gIntegerType, QN_ROUTINE(ctlPosGetter), QN_ROUTINE(ctlPosSetter))
        .Parameter(2)
        .Flags(kRowNoFlags),
    Property("Height", gIntegerType, QN_ROUTINE(ctlPosGetter), QN_ROUTINE(ctlPosSetter))
        .Parameter(3)
        .Flags(kRowNoFlags),
    Property("Enabled", gBooleanType, QN_ROUTINE(controlEnabledGetter),
             QN_ROUTINE(controlEnabledSetter))
        .Flags(kRowNoFlags),
    Property("Active", gBooleanType, QN_ROUTINE(controlActiveGetter)).Flags(kRowNoFlags),
    Property("AutoDeactivate", gBooleanType, QN_ROUTINE(controlAutoDeactivateGetter),
             QN_ROUTINE(controlAutoDeactivateSetter))
        .Flags(kRowNoFlags),
    Property("LockLeft", gBooleanType, QN_ROUTINE(controlLockLeftGetter),
             QN_ROUTINE(controlLockLeftSetter))
        .Flags(kRowNoFlags),
    Property("LockTop", gBooleanType, QN_ROUTINE(controlLockTopGetter),
             QN_ROUTINE(controlLockTopSetter))
        .Flags(kRowNoFlags),
    Property("LockRight", gBooleanType, QN_ROUTINE(controlLockRightGetter),
             QN_ROUTINE(controlLockRightSetter))
        .Flags(kRowNoFlags),
    Property("LockBottom", gBooleanType, QN_ROUTINE(controlLockBottomGetter),
             QN_ROUTINE(controlLockBottomSetter))
        .Flags(kRowNoFlags),
    Property("Parent", RectControlClassDefinition, QN_ROUTINE(ControlParentGetter),
             QN_ROUTINE(ControlParentSetter))
        .Flags(kRowRunTimeOnly),
    Property("InitialParent", gStringType, Routine(), QN_ROUTINE(ControlInitialParentSetter))
        .Flags(kRowHidden),
};

// Parameter rows follow the C++ routine's arguments after the control itself, in the same order
// and with matching types.
constexpr ParameterSpec kDrawInto[] = {
    {"graphics", GraphicsClassDefinition}, {"left", gIntegerType}, {"top", gIntegerType}};
// The argument may be left out and then counts as 1, so a plain Refresh erases the background.
constexpr ParameterSpec kRefresh[] = {Optional("eraseBackground", gBooleanType, 1)};
// The optional flag comes last: RefreshRect 10, 20, 30, 40 reaches the routine as x 10, y 20,
// width 30, height 40, erase 1.
constexpr ParameterSpec kRefreshRect[] = {{"x", gIntegerType},
                                          {"y", gIntegerType},
                                          {"width", gIntegerType},
                                          {"height", gIntegerType},
                                          Optional("eraseBackground", gBooleanType, 1)};
// Shared by the three drop methods that take a type.
constexpr ParameterSpec kType[] = {{"type", gStringType}};
// For NewDragItem, whose routine adds the window's drag origin to x and y and leaves the size
// alone: x 10 with an origin of 5 across gives 15.
constexpr ParameterSpec kRect[] = {{"x", gIntegerType},
                                   {"y", gIntegerType},
                                   {"width", gIntegerType},
                                   {"height", gIntegerType}};
// The handler travels as a bare pointer, matching the void* of ControlAddMenuHandler;
// ControlMenuHandler finds it again by name.
constexpr ParameterSpec kMenuHandler[] = {{"name", gStringType}, {"handler", gPtrType}};
// Same order as the numbers 0 to 3 of the position properties.
constexpr ParameterSpec kMove[] = {{"left", gIntegerType},
                                   {"top", gIntegerType},
                                   {"width", gIntegerType},
                                   {"height", gIntegerType}};

// AcceptMacDataDrop and AcceptRawDataDrop are two names for one routine, so a change to it affects
// both. The Sub named after the class is its constructor.
constexpr MethodSpec kRectControlMethods[] = {
    Sub("DrawInto", kDrawInto, QN_ROUTINE(RuntimeControlDrawInto)),
    Sub("Refresh", kRefresh, QN_ROUTINE(RuntimeControlRefresh)),
    Sub("RefreshRect", kRefreshRect, QN_ROUTINE(RuntimeControlRefreshRect)),
    Sub("SetFocus", QN_ROUTINE(RuntimeSetFocus)),
    Sub("AcceptTextDrop", QN_ROUTINE(controlAcceptTextDrop)),
    Sub("AcceptPictureDrop", QN_ROUTINE(controlAcceptPictureDrop)),
    Sub("AcceptFileDrop", kType, QN_ROUTINE(controlAcceptFileDrop)),
    Sub("AcceptMacDataDrop", kType, QN_ROUTINE(controlAcceptMacDataDrop)),
    Sub("AcceptRawDataDrop", kType, QN_ROUTINE(controlAcceptMacDataDrop)),
    Function("NewDragItem", TypeRef::Named("DragItem"), kRect, QN_ROUTINE(controlNewDragItem)),
    Sub("_AddMenuHandler", kMenuHandler, QN_ROUTINE(ControlAddMenuHandler)),
    Sub("RectControl", QN_ROUTINE(RectControlDefaultConstructor)),
    Sub("_Move", kMove, QN_ROUTINE(RuntimeControlMove)),
};

// Each event here is declared with RectControlClassDefinition in Control.h; the table and that
// declaration must name the same class.
EventDecl* const kRectControlEvents[] = {
    &ControlMouseMoveEvent,    &ControlMouseEnterEvent,
    &ControlMouseExitEvent,    &ControlDropObjectEvent,
    &ControlMouseWheelEvent,   &ControlConstructContextualMenuEvent,
    &ControlContextualMenuActionEvent,
};

constexpr ParameterSpec kOwner[] = {{"owner", TypeRef::Named("Window")}};
constexpr ParameterSpec kIndex[] = {{"index", gIntegerType}};

// The empty Routine entries give signatures only: the interface brings no code, and a class that
// implements it has to supply the four members.
constexpr MethodSpec kPaneChildMembers[] = {
    Sub("_SetWindow", kOwner, Routine()),
    Function("Window", TypeRef::Named("Window"), Routine()),
    Function("_Index", gIntegerType, Routine()),
    Sub("_SetIndex", kIndex, Routine()),
};

}  // namespace

// The root of the control classes, hence NoSuper. The initializer and finalizer are named here and
// not repeated for RectControl. The extern declaration in Control.h gives this constexpr object
// external linkage; without it the constant would be private to this source file.
constexpr ClassSpec kControlClass =
    ClassSpec("Control", ControlClassDefinition, sizeof(ControlObject))
        .NoSuper()
        .Initializer(QN_ROUTINE(RuntimeControlInitializer))
        .Finalizer(QN_ROUTINE(RuntimeControlFinalizer))
        .Properties(kControlProperties)
        .Methods(kControlMethods)
        .Events(kControlEvents)
        .EntryPoints(kControlEntryPoints);

// The instance size equals Control's: RectControl adds no fields of its own, and its properties
// use offsets in the same ControlObject. That is why ControlFieldsOf can cast either kind.
constexpr ClassSpec kRectControlClass =
    ClassSpec("RectControl", RectControlClassDefinition, sizeof(ControlObject))
        .Super(ControlClassDefinition)
        .Properties(kRectControlProperties)
        .Methods(kRectControlMethods)
        .Events(kRectControlEvents);

// An object in a window's control list may have only this interface and no ControlObject fields,
// so code walking the list asks IsControl before it touches them.
constexpr ClassSpec kPaneChildInterface =
    Interface("_PaneChild", PaneChildInterfaceDefinition).Methods(kPaneChildMembers);

// The specs refer to these functions by address and not to finished definitions, which lets a spec
// name its own class, or a superclass, before any definition has been asked for.
ObjectDefinition* ControlClassDefinition() { return DefinitionOf<kControlClass>(); }
ObjectDefinition* RectControlClassDefinition() { return DefinitionOf<kRectControlClass>(); }
ObjectDefinition* PaneChildInterfaceDefinition() { return DefinitionOf<kPaneChildInterface>(); }
