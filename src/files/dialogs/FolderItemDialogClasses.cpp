// The class descriptions of FolderItemDialog and its three concrete kinds,
// bound to the entry points of FolderItemDialog.cpp.
#include "files/folderitem/FolderItem.h"
#include "files/dialogs/FolderItemDialog.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Property access goes straight to a field of FolderItemDialogObject by its offset, with no getter
// or setter here. The base class holds all properties and both methods; the three concrete classes
// add only an initializer that picks the kind. Result is read-only because RunFileChooser replaces
// it and handles its references on each run. The kind, the file-type list and noFilterText are not
// listed, so they cannot be reached as properties.
constexpr PropertySpec kProperties[] = {
    FieldProperty("Left", gIntegerType, offsetof(FolderItemDialogObject, left)),
    FieldProperty("Top", gIntegerType, offsetof(FolderItemDialogObject, top)),
    FieldProperty("InitialDirectory", FolderItemClassDefinition,
                  offsetof(FolderItemDialogObject, initialDirectory)),
    FieldProperty("Result", FolderItemClassDefinition, offsetof(FolderItemDialogObject, result))
        .ReadOnly(),
    FieldProperty("Filter", gStringType, offsetof(FolderItemDialogObject, filter)),
    FieldProperty("Title", gStringType, offsetof(FolderItemDialogObject, title)),
    FieldProperty("ActionButtonCaption", gStringType,
                  offsetof(FolderItemDialogObject, actionButtonCaption)),
    FieldProperty("CancelButtonCaption", gStringType,
                  offsetof(FolderItemDialogObject, cancelButtonCaption)),
    FieldProperty("SuggestedFileName", gStringType,
                  offsetof(FolderItemDialogObject, suggestedFileName)),
    FieldProperty("PromptText", gStringType, offsetof(FolderItemDialogObject, promptText)),
};

// Only the declared argument is listed; the routine itself takes the dialog object first.
constexpr ParameterSpec kParent[] = {{"Parent", TypeRef::Named("Window")}};

// Members usable in any application carry this flag.
constexpr uint32_t kAny = kRowConsoleSafe;

// Both routines end in RunFileChooser and differ only in the parent they pass, nil for ShowModal.
constexpr MethodSpec kMethods[] = {
    Function("ShowModal", FolderItemClassDefinition, QN_ROUTINE(FolderItemDialogShowModal))
        .Flags(kAny),
    Function("ShowWithin", FolderItemClassDefinition, kParent,
             QN_ROUTINE(FolderItemDialogShowWithin))
        .Flags(kAny),
};

}  // namespace

// The header's extern declaration gives this constant external linkage; constexpr alone would keep
// it local to this file.
constexpr ClassSpec kFolderItemDialogClass =
    ClassSpec("FolderItemDialog", FolderItemDialogClassDefinition, sizeof(FolderItemDialogObject))
        .Initializer(QN_ROUTINE(FolderItemDialogInitializer))
        .Finalizer(QN_ROUTINE(FolderItemDialogFinalizer))
        .Properties(kProperties)
        .Methods(kMethods);

// The size equals the base's because the kinds add no fields, which lets the shared code cast any
// of them to FolderItemDialogObject.
constexpr ClassSpec kOpenDialogClass =
    ClassSpec("OpenDialog", OpenDialogClassDefinition, sizeof(FolderItemDialogObject))
        .Super(FolderItemDialogClassDefinition)
        .Initializer(QN_ROUTINE(OpenDialogInitializer));

// The base initializer must run before this one: it sets kind to -1, then this one makes it 1. In
// the other order the dialog would stay abstract and RunFileChooser would refuse it.
constexpr ClassSpec kSaveAsDialogClass =
    ClassSpec("SaveAsDialog", SaveAsDialogClassDefinition, sizeof(FolderItemDialogObject))
        .Super(FolderItemDialogClassDefinition)
        .Initializer(QN_ROUTINE(SaveAsDialogInitializer));

constexpr ClassSpec kSelectFolderDialogClass =
    ClassSpec("SelectFolderDialog", SelectFolderDialogClassDefinition,
              sizeof(FolderItemDialogObject))
        .Super(FolderItemDialogClassDefinition)
        .Initializer(QN_ROUTINE(SelectFolderDialogInitializer));

// The description and this function refer to each other, which works because the header declares
// both.
ObjectDefinition* FolderItemDialogClassDefinition() {
  return DefinitionOf<kFolderItemDialogClass>();
}
ObjectDefinition* OpenDialogClassDefinition() { return DefinitionOf<kOpenDialogClass>(); }
ObjectDefinition* SaveAsDialogClassDefinition() { return DefinitionOf<kSaveAsDialogClass>(); }
ObjectDefinition* SelectFolderDialogClassDefinition() {
  return DefinitionOf<kSelectFolderDialogClass>();
}
