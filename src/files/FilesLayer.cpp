#include "files/FilesLayer.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "files/folderitem/FolderItem.h"
#include "files/folderitem/ResourceFork.h"
#include "files/dialogs/FolderItemDialog.h"
#include "files/unix/FolderItemImpUnix.h"
#include "runtime/core/UpperLayers.h"

namespace {

RuntimeObject* ApplicationFile() {
  return FolderItemNewWithImp(FolderItemImpUnixNewForApplication());
}

// A document named on the command line: the user typed it relative to the
// working directory, not to the application's folder.
RuntimeObject* DocumentFromArgument(const string& argument) {
  const char* text = argument.CString();
  if (text[0] == '/') return FolderItemFromNativePath(argument);
  std::string path;
  if (char* cwd = getcwd(nullptr, 0)) {
    path = cwd;
    free(cwd);
  }
  if (path.empty() || path.back() != '/') path += '/';
  path.append(text, (size_t)argument.Length());
  return FolderItemFromNativePath(string(path.data(), (int32_t)path.size(), argument.Encoding()));
}

// The file layer's bitmap writer for layers below it (picture export).
bool SavePictureToItem(RuntimeObject* item, RuntimeObject* picture, int32_t format) {
  FolderItemImp* imp = FolderItemGetImp(item);
  return imp && imp->SaveAsPicture(picture, format);
}

}  // namespace

void RegisterFilesLayer() {
  FilesLayerHooks hooks = {};
  hooks.folderItemClass = FolderItemClassDefinition;
  hooks.folderItemFromPath = DocumentFromArgument;
  hooks.applicationFile = ApplicationFile;
  hooks.resourceForkClass = ResourceForkClassDefinition;
  hooks.askSaveFolderItem = AskForSaveFolderItem;
  hooks.savePicture = SavePictureToItem;
  RegisterFilesLayerHooks(hooks);
}
