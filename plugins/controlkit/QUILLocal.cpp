// The operations of the plug-in interface that need no runtime.
#include <string.h>

#include "QUILServices.h"

namespace {

// The definition's field after its interfaces carries the class flags.
constexpr uint32_t kClassConsoleSafe = 4;

}  // namespace

extern "C" {

void* QUILGetControlData(void* instance, const QUILcontrol* control) {
  if (!instance || !control) return nullptr;
  return static_cast<char*>(instance) + control->dataOffset;
}

void* QUILGetClassData(QUILobjectStruct* object, const QUILclassDefinition* definition) {
  if (!object || !definition) return nullptr;
  return reinterpret_cast<char*>(object) + definition->dataOffset;
}

QUILclassDefinition* SetClassConsoleSafe(QUILclassDefinition* definition) {
  if (definition) definition->unused[0] |= kClassConsoleSafe;
  return definition;
}

uint32_t QUILstringToOSType(QUILstringStruct* text) {
  unsigned char code[4] = {' ', ' ', ' ', ' '};
  int32_t length = stringStorage::Length(text);
  const char* bytes = stringStorage::CString(text);
  for (int32_t i = 0; i < length && i < 4; i++) code[i] = (unsigned char)bytes[i];
  uint32_t value;
  memcpy(&value, code, sizeof value);
  return value;
}

}  // extern "C"
