// The class description of MDIWindow, bound to the entry points of
// MDIWindow.cpp.
#include "objects/classes/ClassSpec.h"
#include "objects/classes/PropertyAccessors.h"
#include "ui/windows/MDIWindow.h"

namespace {

// One getter and setter pair serves four properties; the parameter tells them apart, so reading
// Width calls MDIWindowPosGetter with which = 2.
constexpr PropertySpec Position(const char* name, int32_t which) {
  return Property(name, gIntegerType, QN_ROUTINE(MDIWindowPosGetter),
                  QN_ROUTINE(MDIWindowPosSetter))
      .Parameter(which)
      .Flags(kRowRunTimeOnly);
}

// Here the parameter is the field's byte offset, for the shared short accessors: MinWidth passes
// 32 and MaxHeight 38. The fields have to stay 16 bits wide for this to hold.
constexpr PropertySpec Limit(const char* name, size_t offset) {
  return Property(name, gIntegerType, QN_ROUTINE(shortGetter), QN_ROUTINE(shortSetter))
      .Parameter((int32_t)offset)
      .Flags(kRowRunTimeOnly);
}

// Title and Visible are the two rows without kRowRunTimeOnly. Handle is given no setter.
constexpr PropertySpec kProperties[] = {
    Position("Left", 0),
    Position("Top", 1),
    Position("Width", 2),
    Position("Height", 3),
    Limit("MinWidth", offsetof(MDIWindowObject, minWidth)),
    Limit("MinHeight", offsetof(MDIWindowObject, minHeight)),
    Limit("MaxWidth", offsetof(MDIWindowObject, maxWidth)),
    Limit("MaxHeight", offsetof(MDIWindowObject, maxHeight)),
    Property("Title", gStringType, QN_ROUTINE(MDIWindowTitleGetter),
             QN_ROUTINE(MDIWindowTitleSetter)),
    Property("Visible", gBooleanType, QN_ROUTINE(MDIWindowVisibleGetter),
             QN_ROUTINE(MDIWindowVisibleSetter)),
    Property("Handle", gIntegerType, QN_ROUTINE(MDIWindowHandleGetter)).Flags(kRowRunTimeOnly),
};

constexpr MethodSpec kMethods[] = {
    Sub("Maximize", QN_ROUTINE(MDIWindowMaximize)),
    Sub("Minimize", QN_ROUTINE(MDIWindowMinimize)),
    Sub("Restore", QN_ROUTINE(MDIWindowRestore)),
};

// The events are inline variables of the header, so these addresses are the same objects that
// other files including it use.
EventDecl* const kEvents[] = {&MDIWindowOpenEvent,     &MDIWindowResizedEvent,
                              &MDIWindowMovedEvent,    &MDIWindowMinimizeEvent,
                              &MDIWindowMaximizeEvent, &MDIWindowRestoreEvent};

}  // namespace

// The header's extern declaration gives this constant external linkage. The description and
// MDIWindowClassDefinition refer to each other, which works because only the function's address is
// taken here.
constexpr ClassSpec kMDIWindowClass =
    ClassSpec("MDIWindow", MDIWindowClassDefinition, sizeof(MDIWindowObject))
        .Initializer(QN_ROUTINE(MDIWindowConstructor))
        .Finalizer(QN_ROUTINE(MDIWindowDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents);

ObjectDefinition* MDIWindowClassDefinition() { return DefinitionOf<kMDIWindowClass>(); }
