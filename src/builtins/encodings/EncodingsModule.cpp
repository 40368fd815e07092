/*
 * Turns a property index into a TextEncoding object through the row of kEncodingsProperties it
 * selects; a lookup by code bypasses the table.
 */
#include "builtins/encodings/EncodingsModule.h"

#include "builtins/encodings/EncodingsModuleTable.h"
#include "builtins/encodings/TextEncoding.h"
#include "builtins/encodings/TextEncodingFunctions.h"
#include "objects/classes/DefinitionConverter.h"

extern "C" RuntimeObject* GetEncodingsObject() {
  return DefinitionNewInstance(EncodingsModuleDefinition());
}

extern "C" RuntimeObject* EncodingsGetter(RuntimeObject*, int32_t index) {
  // Indexes start at 1, so index 92 reads row 91, the last.
  if (index < 1 || index > kEncodingsPropertyCount) return nullptr;
  const EncodingProperty& p = kEncodingsProperties[index - 1];
  switch (p.source) {
    case kShared: return GetTEObjectFromEncoding(p.value);
    case kUCS4: return NewTextEncoding(0x100, 0, 3);
    case kSystemFont: return getFontTextEncoding(string("System").Storage());
    case kNewOfBase: break;
  }
  // Reached by kNewOfBase rows, whose value is the base.
  return NewTextEncoding((int32_t)p.value, 0, 0);
}

extern "C" RuntimeObject* EncodingsGetFromCode(RuntimeObject*, int32_t code) {
  return GetTEObjectFromEncoding((uint32_t)code);
}
