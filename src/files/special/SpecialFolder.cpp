// The SpecialFolder entry points.
#include "files/special/SpecialFolder.h"

#include <string.h>

#include "files/FolderItem.h"
#include "files/unix/FolderItemImpUnix.h"
#include "objects/classes/DefinitionConverter.h"

extern "C" {

RuntimeObject* systemGetSpecialFoldersClass() {
  return DefinitionNewInstance(SpecialFolderClassDefinition());
}

RuntimeObject* getSpecialFolderObject() { return systemGetSpecialFoldersClass(); }

RuntimeObject* GetSpecialFolder(RuntimeObject*, int32_t code) {
  FolderItemImpUnix none{string()};
  FolderItemImp* folder = none.FindFolder(code);
  return folder ? FolderItemNewWithImp(folder) : nullptr;
}

RuntimeObject* GetSpecialFolderFromCode(RuntimeObject* module, stringStorage* text) {
  string code(text);
  if (code.Length() == 0) return nullptr;
  uint8_t bytes[4] = {0, 0, 0, 0};
  memcpy(bytes, code.CString(), (size_t)(code.Length() < 4 ? code.Length() : 4));
  int32_t value = (int32_t)(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (uint32_t)bytes[3] << 24);
  return GetSpecialFolder(module, value);
}

}  // extern "C"
