// The descriptions of MessageDialog, MessageDialogButton and the three
// button classes.
#include <stddef.h>

#include "ui/dialogs/MessageDialog.h"

namespace {

// The three Boolean properties share one getter and one setter, and the parameter tells them
// apart. The numbers 0, 1 and 2 must match the cases of the switches in MDBBooleanGetter and
// MDBBooleanSetter. The caption accessors ignore their parameter, so none is given.
constexpr PropertySpec kButtonProperties[] = {
    Property("Visible", gBooleanType, QN_ROUTINE(MDBBooleanGetter), QN_ROUTINE(MDBBooleanSetter))
        .Parameter(0),
    Property("Default", gBooleanType, QN_ROUTINE(MDBBooleanGetter), QN_ROUTINE(MDBBooleanSetter))
        .Parameter(1),
    Property("Cancel", gBooleanType, QN_ROUTINE(MDBBooleanGetter), QN_ROUTINE(MDBBooleanSetter))
        .Parameter(2),
    Property("Caption", gStringType, QN_ROUTINE(MDBCaptionGetter), QN_ROUTINE(MDBCaptionSetter)),
};

// Describes a button property of the dialog with a getter and no setter. The code travels as the
// parameter to MDButtonGetter, which picks the field by it.
constexpr PropertySpec Button(const char* name, int32_t code) {
  return Property(name, MessageDialogButtonClassDefinition, QN_ROUTINE(MDButtonGetter))
      .Parameter(code);
}

// The texts and the icon are bound to the record by offset. Only the icon adds a setter, so that
// writes pass the range test of MDIconSetter while reads take the field.
constexpr PropertySpec kDialogProperties[] = {
    FieldProperty("Message", gStringType, offsetof(MessageDialogObject, message)),
    FieldProperty("Explanation", gStringType, offsetof(MessageDialogObject, explanation)),
    FieldProperty("Title", gStringType, offsetof(MessageDialogObject, title)),
    FieldProperty("Icon", gIntegerType, offsetof(MessageDialogObject, icon))
        .Setter(QN_ROUTINE(MDIconSetter)),
    Button("ActionButton", kMessageDialogAction),
    Button("CancelButton", kMessageDialogCancel),
    Button("AlternateActionButton", kMessageDialogAlternate),
};

// The window class is referred to by name, so its header is not needed here.
constexpr ParameterSpec kParent[] = {{"parent", TypeRef::Named("Window")}};

constexpr MethodSpec kDialogMethods[] = {
    Function("ShowModal", MessageDialogButtonClassDefinition,
             QN_ROUTINE(MessageDialogShowModal)),
    Function("ShowModalWithin", MessageDialogButtonClassDefinition, kParent,
             QN_ROUTINE(MessageDialogShowModalWithin)),
};

// The message box functions belong to no object; they are listed with the dialog class as its
// entry points.
constexpr Routine kMsgBoxEntryPoints[] = {QN_ROUTINE(RuntimeMsgBox), QN_ROUTINE(VB_RuntimeMsgBox)};

}  // namespace

// The header declares these specs extern, which gives the constexpr definitions external linkage;
// without that they would be private to their translation unit.
constexpr ClassSpec kMessageDialogButtonClass =
    ClassSpec("MessageDialogButton", MessageDialogButtonClassDefinition,
              sizeof(MessageDialogButtonObject))
        .Properties(kButtonProperties);

// The three buttons differ by their class alone.
constexpr ClassSpec ButtonRole(const char* name, DefinitionGetter definition) {
  // The role classes add no fields, so they keep the size of the base record and the same cast
  // serves them all.
  return ClassSpec(name, definition, sizeof(MessageDialogButtonObject))
      .Super(MessageDialogButtonClassDefinition);
}

// MessageDialogButtonCode tells the roles apart by these definitions, not by the names.
constexpr ClassSpec kActionButtonClass = ButtonRole("_ActionButton", ActionButtonClassDefinition);
constexpr ClassSpec kCancelButtonClass = ButtonRole("_CancelButton", CancelButtonClassDefinition);
constexpr ClassSpec kAlternateActionButtonClass =
    ButtonRole("_AlternateActionButton", AlternateActionButtonClassDefinition);

constexpr ClassSpec kMessageDialogClass =
    ClassSpec("MessageDialog", MessageDialogClassDefinition, sizeof(MessageDialogObject))
        .Initializer(QN_ROUTINE(MessageDialogInitializer))
        .Finalizer(QN_ROUTINE(MessageDialogFinalizer))
        .Properties(kDialogProperties)
        .Methods(kDialogMethods)
        .EntryPoints(kMsgBoxEntryPoints);

// The specs hold the addresses of these getters, and the getters take the specs as template
// arguments. The declarations in the header make that circle possible.
ObjectDefinition* MessageDialogButtonClassDefinition() {
  return DefinitionOf<kMessageDialogButtonClass>();
}
ObjectDefinition* ActionButtonClassDefinition() { return DefinitionOf<kActionButtonClass>(); }
ObjectDefinition* CancelButtonClassDefinition() { return DefinitionOf<kCancelButtonClass>(); }
ObjectDefinition* AlternateActionButtonClassDefinition() {
  return DefinitionOf<kAlternateActionButtonClass>();
}
ObjectDefinition* MessageDialogClassDefinition() { return DefinitionOf<kMessageDialogClass>(); }
