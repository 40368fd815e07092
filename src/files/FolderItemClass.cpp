// The class description of FolderItem, bound to the entry points of
// FolderItem.cpp.
#include "files/FolderItem.h"
#include "objects/classes/TypeDescriptor.h"

namespace {

const PropertyRow kFolderItemProperties[] = {
    {5, "AbsolutePath", &gStringType, (void*)fileAbsolutePathGetter, "fileAbsolutePathGetter",
     nullptr, nullptr, 0, 0},
};

}  // namespace

ObjectDefinition* FolderItemClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("FolderItem");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(FolderItemObject);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  defn.finalizer.toc = (void*)FolderItemDestructor;
  defn.finalizer.linkName = "FolderItemDestructor";
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(kFolderItemProperties, 1));
  return &defn;
}
