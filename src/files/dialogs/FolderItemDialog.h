// The file dialogs: FolderItemDialog and its three concrete kinds
// (OpenDialog, SaveAsDialog, SelectFolderDialog), and the global functions
// GetOpenFolderItem, GetSaveFolderItem and SelectFolder. Each runs one modal
// GTK dialog (files/dialogs/FileChooser.h) and answers the chosen file or
// folder as a FolderItem, or nil.
//
// Compiled code reads and writes the properties through the generic field
// accessors, whose parameter is the field's offset: the record's layout is
// asserted below.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/streams/FileTypeList.h"

// What a dialog asks for; the abstract class has none.
enum FolderItemDialogKind : int32_t {
  kDialogAbstract = -1,
  kDialogOpen = 0,
  kDialogSave = 1,
  kDialogSelectFolder = 2,
};

struct FolderItemDialogObject {
  RuntimeObject header;
  int32_t kind;  // FolderItemDialogKind
  int32_t left, top;  // -1 until set; stored, not applied on this platform
  stringStorage* title;
  stringStorage* actionButtonCaption;  // stored, not applied
  stringStorage* cancelButtonCaption;  // stored, not applied
  stringStorage* suggestedFileName;
  stringStorage* promptText;  // stored, not applied
  stringStorage* filter;      // ";"-separated names of registered file types
  RuntimeObject* initialDirectory;  // FolderItem, locked while held
  RuntimeObject* result;            // FolderItem, locked while held
  // The file types of Filter while one run uses them (new[]; null between
  // runs).
  FileTypeEntry* fileTypes;
  int32_t fileTypeCount;
  int32_t fileTypeCapacity;
  void* parentHandle;  // the window handle ShowWithin was given; not used here
  // When not empty, the chooser gets no filters (nothing sets it yet).
  stringStorage* noFilterText;
};
static_assert(offsetof(FolderItemDialogObject, kind) == 24, "fields follow the object header");
static_assert(offsetof(FolderItemDialogObject, left) == 28, "Left");
static_assert(offsetof(FolderItemDialogObject, top) == 32, "Top");
static_assert(offsetof(FolderItemDialogObject, title) == 36, "Title");
static_assert(offsetof(FolderItemDialogObject, actionButtonCaption) == 40, "ActionButtonCaption");
static_assert(offsetof(FolderItemDialogObject, cancelButtonCaption) == 44, "CancelButtonCaption");
static_assert(offsetof(FolderItemDialogObject, suggestedFileName) == 48, "SuggestedFileName");
static_assert(offsetof(FolderItemDialogObject, promptText) == 52, "PromptText");
static_assert(offsetof(FolderItemDialogObject, filter) == 56, "Filter");
static_assert(offsetof(FolderItemDialogObject, initialDirectory) == 60, "InitialDirectory");
static_assert(offsetof(FolderItemDialogObject, result) == 64, "Result");
static_assert(offsetof(FolderItemDialogObject, fileTypes) == 68, "the file-type list");
static_assert(offsetof(FolderItemDialogObject, parentHandle) == 80, "the parent handle");
static_assert(offsetof(FolderItemDialogObject, noFilterText) == 84, "the filter switch");
static_assert(sizeof(FolderItemDialogObject) == 88, "the instance size");

ObjectDefinition* FolderItemDialogClassDefinition();
ObjectDefinition* OpenDialogClassDefinition();
ObjectDefinition* SaveAsDialogClassDefinition();
ObjectDefinition* SelectFolderDialogClassDefinition();
extern const ClassSpec kFolderItemDialogClass;
extern const ClassSpec kOpenDialogClass;
extern const ClassSpec kSaveAsDialogClass;
extern const ClassSpec kSelectFolderDialogClass;

extern "C" {
void FolderItemDialogInitializer(RuntimeObject* self);
void OpenDialogInitializer(RuntimeObject* self);
void SaveAsDialogInitializer(RuntimeObject* self);
void SelectFolderDialogInitializer(RuntimeObject* self);
void FolderItemDialogFinalizer(RuntimeObject* self);
// The chosen FolderItem (one reference for the caller), or nil.
RuntimeObject* FolderItemDialogShowModal(RuntimeObject* self);
RuntimeObject* FolderItemDialogShowWithin(RuntimeObject* self, RuntimeObject* parent);
// The global functions.
RuntimeObject* RuntimeGetOpenFolderItem(stringStorage* filter);
RuntimeObject* RuntimeGetSaveFolderItem(stringStorage* filter, stringStorage* defaultName);
RuntimeObject* RuntimeSelectFolder();
}

// Runs the dialog object (a FolderItemDialog of any kind) modally; parent
// is a Window object or nil. The chosen FolderItem with one reference for
// the caller (the dialog's Result keeps another), or nil when the user
// cancelled, chose a folder where a file was asked for, or the dialog is of
// the abstract class (reported).
RuntimeObject* RunFileChooser(RuntimeObject* dialog, RuntimeObject* parent);

// Asks the user for a file to save, the way other layers do it: a
// SaveAsDialog with that title and suggested file name. The chosen
// FolderItem (one reference, the caller's), or nil when the user cancelled.
RuntimeObject* AskForSaveFolderItem(const string& title, const string& suggestedName);
