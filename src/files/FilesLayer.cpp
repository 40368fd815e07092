#include "files/FilesLayer.h"

#include "files/FolderItem.h"
#include "files/ResourceForkClass.h"
#include "runtime/UpperLayers.h"

namespace {
RuntimeObject* ApplicationFile() {
  return FolderItemNewWithImp(FolderItemImpUnixNewForApplication());
}
}  // namespace

void RegisterFilesLayer() {
  FilesLayerHooks hooks = {};
  hooks.folderItemClass = FolderItemClassDefinition;
  hooks.folderItemFromPath = FolderItemFromNativePath;
  hooks.applicationFile = ApplicationFile;
  hooks.resourceForkClass = ResourceForkClassDefinition;
  RegisterFilesLayerHooks(hooks);
}
