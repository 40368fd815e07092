// Views of objects, variants and arrays: their class names, values and
// bounds. Objects given by address are read through guarded copies, and
// called into only when they are live objects.
#include <string.h>

#include "objects/arrays/RuntimeArray.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantRecords.h"
#include "runtime/debugger/DebuggerCommands.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerObjectText.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/debugger/GuardedMemory.h"

bool DebuggerClassName(RuntimeObject* object, std::string* name) {
  name->clear();
  RuntimeClass* c = nullptr;
  stringStorage* className = nullptr;
  uint32_t encoding = 0;
  return object && GuardedLoad(&object->runtimeClass, &c) && c &&
         GuardedLoad(&c->className, &className) &&
         GuardedStringBytes(className, name, &encoding);
}

bool DebuggerIsLiveObject(RuntimeObject* object) {
  for (RuntimeObject* o = RuntimeFirstLiveObject(); o; o = o->nextLive)
    if (o == object) return true;
  return false;
}

std::string DebuggerDescribeVariant(RuntimeObject* variant) {
  int32_t type = VarType(variant);
  std::string text = DebuggerHex32((uint32_t)type);
  if (!variant) return text;
  if (type == QN_VARTYPE_OBJECT) {
    RuntimeObject* object = variantToObject(variant);
    std::string name;
    DebuggerClassName(object, &name);
    text += " " + DebuggerHex32((uint32_t)(uintptr_t)object) + " " + name;
    RuntimeUnlockObject(object);
  } else {
    text += " " + DebuggerEncodeString(string::Adopt(variantToString(variant)));
  }
  return text;
}

std::string DebuggerDescribeObject(RuntimeObject* object) {
  std::string text = DebuggerHex32((uint32_t)(uintptr_t)object), name;
  if (object && DebuggerClassName(object, &name)) text += " " + name;
  return text;
}

namespace {

// The word at a variable's address; false for address 0 or one that
// cannot be read.
bool LoadVariable(const std::string& argument, RuntimeObject** value) {
  uint32_t address = 0;
  return DebuggerHexDecode32(argument, &address) && address &&
         GuardedLoad((const void*)(uintptr_t)address, value);
}

}  // namespace

bool DebuggerDisplayObject(const std::string& argument) {
  RuntimeObject* object = nullptr;
  if (LoadVariable(argument, &object))
    DebuggerSendReply(QN_DEBUG_REPLY_VALO, argument + " " + DebuggerDescribeObject(object));
  return false;
}

bool DebuggerDisplayObjectClass(const std::string& argument) {
  uint32_t address = 0;
  std::string name, reply = argument;
  if (!DebuggerHexDecode32(argument, &address) || !address) return false;
  if (DebuggerClassName((RuntimeObject*)(uintptr_t)address, &name)) reply += " " + name;
  DebuggerSendReply(QN_DEBUG_REPLY_VALOC, reply);
  return false;
}

bool DebuggerDisplayVariant(const std::string& argument) {
  RuntimeObject* variant = nullptr;
  if (!LoadVariable(argument, &variant)) return false;
  std::string reply = argument;
  if (!variant || DebuggerIsLiveObject(variant)) reply += " " + DebuggerDescribeVariant(variant);
  DebuggerSendReply(QN_DEBUG_REPLY_VALV, reply);
  return false;
}

bool DebuggerDisplayArrayBounds(const std::string& argument) {
  uint32_t address = 0;
  if (!DebuggerHexDecode32(argument, &address) || !address) return false;
  RuntimeArray* array = (RuntimeArray*)(uintptr_t)address;
  RuntimeArray head;
  ArrayTypeDescriptor table;
  std::string reply = argument;
  // Only a record whose operation table can be read is asked for its
  // bounds.
  if (GuardedRead(address, &head, sizeof head) && GuardedLoad(head.descriptor, &table)) {
    reply += " " + DebuggerHex32((uint32_t)(uintptr_t)head.data);
    int32_t dimensions = RuntimeUBound2Param(array, -1);
    for (int32_t k = 1; k <= dimensions; ++k)
      reply += " " + DebuggerHex32((uint32_t)RuntimeUBound2Param(array, k));
  }
  DebuggerSendReply(QN_DEBUG_REPLY_VALABB, reply);
  return false;
}
