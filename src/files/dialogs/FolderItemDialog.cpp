// The file dialogs' entry points: the initializers and finalizer, ShowModal
// and ShowWithin, the three global functions, and the run they share.
#include "files/dialogs/FolderItemDialog.h"

#include <errno.h>
#include <unistd.h>

#include <string>

#include "files/folderitem/FolderItem.h"
#include "files/dialogs/FileChooser.h"
#include "files/types/FileTypeRegistry.h"
#include "files/unix/FolderItemImpUnix.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/report/FailureReport.h"
#include "support/streams/PlantedLinks.h"
#include "ui/subpane/SubPane.h"

namespace {

FolderItemDialogObject* Fields(RuntimeObject* o) {
  return reinterpret_cast<FolderItemDialogObject*>(o);
}

void SetKind(RuntimeObject* self, int32_t kind) {
  if (self) Fields(self)->kind = kind;
}

void SetString(stringStorage** field, const string& value) {
  stringStorage* old = *field;
  *field = value.ExtractStringStorage();
  RuntimeUnlockString(old);
}

void FreeFileTypes(FolderItemDialogObject* d) {
  delete[] d->fileTypes;
  d->fileTypes = nullptr;
  d->fileTypeCount = d->fileTypeCapacity = 0;
}

// Fills the dialog's file-type list from Filter; true when this run made it.
bool TakeFileTypesFromFilter(FolderItemDialogObject* d) {
  string filter(d->filter);
  if (filter.Length() == 0 || d->fileTypeCount != 0) return false;
  std::vector<FileTypeEntry> types;
  FileTypesFromList(filter, &types);
  if (types.empty()) return false;
  FreeFileTypes(d);
  d->fileTypes = new FileTypeEntry[types.size()];
  for (size_t i = 0; i < types.size(); ++i) d->fileTypes[i] = types[i];
  d->fileTypeCount = d->fileTypeCapacity = (int32_t)types.size();
  return true;
}

FileChooserRequest RequestFor(FolderItemDialogObject* d) {
  FileChooserRequest request;
  request.kind = d->kind;
  request.title = string(d->title);
  request.suggestedName = string(d->suggestedFileName);
  if (string(d->noFilterText).Length() == 0) {
    for (int32_t i = 0; i < d->fileTypeCount; ++i) {
      const FileTypeEntry& type = d->fileTypes[i];
      string name = type.name.GetUTF8String();
      request.filters.push_back(FileChooserFilter{std::string(name.CString(), (size_t)name.Length()),
                                                  FileChooserPatterns(type.extensions)});
    }
  }
  return request;
}

// The dialog opens in the working directory: an initial directory moves it
// there, for good.
void EnterInitialDirectory(FolderItemDialogObject* d) {
  FolderItemImp* imp = d->initialDirectory ? FolderItemGetImp(d->initialDirectory) : nullptr;
  if (!imp) return;
  string path = imp->GetPath();
  if (path.Length() == 0) return;
  // The folder looked up once, no planted link followed, and entered
  // through that look.
  int folder = OpenFolderWithoutPlantedLinks(path.CString());
  if (folder < 0 || fchdir(folder) != 0) imp->lastError = errno;
  if (folder >= 0) close(folder);
}

}  // namespace

RuntimeObject* RunFileChooser(RuntimeObject* dialog, RuntimeObject* parent) {
  if (!dialog) return nullptr;
  FolderItemDialogObject* d = Fields(dialog);
  if (d->kind == kDialogAbstract) {
    QNReportAssertion(__FILE__, __LINE__, "-1 != mType",
                      "It looks like you're trying to use the abstract FolderItemDialog class "
                      "instead of a concrete class");
    return nullptr;
  }
  // Kept for platforms that place a dialog over its window; GTK's chooser
  // here is shown without a parent.
  d->parentHandle = parent;
  bool madeTypes = TakeFileTypesFromFilter(d);
  RuntimeObject* previous = d->result;
  d->result = nullptr;
  RuntimeUnlockObject(previous);
  if (d->kind > kDialogSelectFolder || d->kind < kDialogAbstract) {
    if (madeTypes) FreeFileTypes(d);
    return nullptr;
  }
  EnterInitialDirectory(d);
  // The dialog object stays alive while the dialog runs, whatever the
  // application does meanwhile.
  RuntimeLockObject(dialog);
  std::string path;
  bool chosen = FileChooserRun(RequestFor(d), &path);
  if (madeTypes) FreeFileTypes(d);
  RuntimeObject* item = nullptr;
  if (chosen) {
    string native(path.data(), (int32_t)path.size(), kEncodingASCII);
    item = FolderItemNewWithImp(new FolderItemImpUnix(native));
  }
  if (item) {
    RuntimeUnlockObject(d->result);
    d->result = item;  // the dialog's reference
    RuntimeLockObject(item);  // the caller's
  }
  RuntimeUnlockObject(dialog);
  return item;
}

namespace {

// A new dialog of the class with those texts, run once and released.
RuntimeObject* RunNewDialog(ObjectDefinition* definition, const string& title,
                            const string& filter, const string& suggestedName) {
  RuntimeObject* dialog = DefinitionNewInstance(definition);
  if (!dialog) return nullptr;
  FolderItemDialogObject* d = Fields(dialog);
  SetString(&d->title, title);
  SetString(&d->filter, filter);
  SetString(&d->suggestedFileName, suggestedName);
  RuntimeObject* item = RunFileChooser(dialog, nullptr);
  RuntimeUnlockObject(dialog);
  return item;
}

}  // namespace

RuntimeObject* AskForSaveFolderItem(const string& title, const string& suggestedName) {
  return RunNewDialog(SaveAsDialogClassDefinition(), title, string(), suggestedName);
}

extern "C" {

void FolderItemDialogInitializer(RuntimeObject* self) {
  if (!self) return;
  FolderItemDialogObject* d = Fields(self);
  d->kind = kDialogAbstract;
  d->left = d->top = -1;
  d->result = nullptr;
}

void OpenDialogInitializer(RuntimeObject* self) { SetKind(self, kDialogOpen); }
void SaveAsDialogInitializer(RuntimeObject* self) { SetKind(self, kDialogSave); }
void SelectFolderDialogInitializer(RuntimeObject* self) { SetKind(self, kDialogSelectFolder); }

void FolderItemDialogFinalizer(RuntimeObject* self) {
  if (!self) return;
  FolderItemDialogObject* d = Fields(self);
  RuntimeObject* result = d->result;
  RuntimeObject* initial = d->initialDirectory;
  d->result = d->initialDirectory = nullptr;
  RuntimeUnlockObject(result);
  RuntimeUnlockObject(initial);
  stringStorage** strings[] = {&d->title,     &d->actionButtonCaption, &d->cancelButtonCaption,
                               &d->suggestedFileName, &d->promptText,  &d->filter,
                               &d->noFilterText};
  for (stringStorage** field : strings) {
    stringStorage* s = *field;
    *field = nullptr;
    RuntimeUnlockString(s);
  }
  FreeFileTypes(d);
}

RuntimeObject* FolderItemDialogShowModal(RuntimeObject* self) {
  return RunFileChooser(self, nullptr);
}

RuntimeObject* FolderItemDialogShowWithin(RuntimeObject* self, RuntimeObject* parent) {
  return RunFileChooser(self, parent);
}

// The global functions first take the keyboard focus from the focused
// control, so that it sees no keys meant for the dialog.
RuntimeObject* RuntimeGetOpenFolderItem(stringStorage* filter) {
  WindowClearKeyboardFocus();
  return RunNewDialog(OpenDialogClassDefinition(), string(), string(filter), string());
}

RuntimeObject* RuntimeGetSaveFolderItem(stringStorage* filter, stringStorage* defaultName) {
  WindowClearKeyboardFocus();
  return RunNewDialog(SaveAsDialogClassDefinition(), string(), string(filter),
                      string(defaultName));
}

RuntimeObject* RuntimeSelectFolder() {
  WindowClearKeyboardFocus();
  return RunNewDialog(SelectFolderDialogClassDefinition(), string(), string(), string());
}

}  // extern "C"
