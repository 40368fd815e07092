// The SpecialFolder entry points.
#include "files/special/SpecialFolder.h"

#include <string.h>

#include "files/folderitem/FolderItem.h"
#include "files/unix/FolderItemImpUnix.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/records/ByteOrder.h"

extern "C" {

RuntimeObject* systemGetSpecialFoldersClass() {
  return DefinitionNewInstance(SpecialFolderClassDefinition());
}

RuntimeObject* getSpecialFolderObject() { return systemGetSpecialFoldersClass(); }

RuntimeObject* GetSpecialFolder(RuntimeObject*, int32_t code) {
  // This item has an empty path and serves only to reach FindFolder; the folder it finds becomes
  // the new FolderItem's.
  FolderItemImpUnix none{string()};
  FolderItemImp* folder = none.FindFolder(code);
  return folder ? FolderItemNewWithImp(folder) : nullptr;
}

RuntimeObject* GetSpecialFolderFromCode(RuntimeObject* module, stringStorage* text) {
  string code(text);
  if (code.Length() == 0) return nullptr;
  // Bytes after the fourth are ignored, and a shorter text leaves zeros at the high end: "abc"
  // gives 61 62 63 00, which loads as 0x00636261.
  uint8_t bytes[4] = {0, 0, 0, 0};
  memcpy(bytes, code.CString(), (size_t)(code.Length() < 4 ? code.Length() : 4));
  return GetSpecialFolder(module, (int32_t)LoadLittle32(bytes));
}

}  // extern "C"
