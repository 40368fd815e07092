// The class description of the Canvas.
#include "ui/controlbase/Control.h"
#include "controls/canvas/Canvas.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Graphics has no setter. Backdrop is read by the general getter through its field offset, but
// written by its own setter, which manages the locks and repaints. The four flags are plain record
// bytes, so setting one runs no canvas code.
constexpr PropertySpec kProperties[] = {
    Property("Graphics", TypeRef::Named("Graphics"), QN_ROUTINE(canvasGraphicsGetter)),
    Property("Backdrop", TypeRef::Named("Picture"), QN_ROUTINE(objGetter),
             QN_ROUTINE(canvasBackdropSetter))
        .Parameter(offsetof(CanvasObject, backdrop)),
    FieldProperty("AcceptFocus", gBooleanType, offsetof(CanvasObject, acceptFocus)),
    FieldProperty("AcceptTabs", gBooleanType, offsetof(CanvasObject, acceptTabs)),
    FieldProperty("UseFocusRing", gBooleanType, offsetof(CanvasObject, useFocusRing)),
    FieldProperty("EraseBackground", gBooleanType, offsetof(CanvasObject, eraseBackground)),
};

// The order must match canvasScroll's arguments after the canvas. With only dx and dy given, the
// whole canvas scrolls and its child controls move along.
constexpr ParameterSpec kScroll[] = {
    {"dx", gIntegerType},
    {"dy", gIntegerType},
    Optional("x", gIntegerType, 0),
    Optional("y", gIntegerType, 0),
    Optional("width", gIntegerType, kCanvasWholeSize),
    Optional("height", gIntegerType, kCanvasWholeSize),
    Optional("moveControls", gBooleanType, 1),
};
constexpr MethodSpec kMethods[] = {
    Sub("Scroll", kScroll, QN_ROUTINE(canvasScroll)),
};

// These are the same objects the pane raises its events through, so name and signature are
// declared once.
EventDecl* const kEvents[] = {&CanvasPaintEvent,     &CanvasGotFocusEvent,
                              &CanvasLostFocusEvent, &CanvasKeyDownEvent,
                              &CanvasMouseDownEvent, &CanvasMouseDragEvent,
                              &CanvasMouseUpEvent,   &CanvasEnableMenuItemsEvent};

// The initializer is empty; the pane is built through this hook.
constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(CanvasCreatePane)),
};

}  // namespace

// The extern declaration in Canvas.h gives this constant external linkage, which a constexpr alone
// would not have.
constexpr ClassSpec kCanvasClass =
    ClassSpec("Canvas", CanvasClassDefinition, sizeof(CanvasObject))
        .Super(RectControlClassDefinition)
        .Initializer(QN_ROUTINE(RuntimeCanvasInitializer))
        .Finalizer(QN_ROUTINE(RuntimeCanvasDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks);

ObjectDefinition* CanvasClassDefinition() { return DefinitionOf<kCanvasClass>(); }
