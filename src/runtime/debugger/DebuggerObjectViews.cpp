// Views of objects, variants and arrays: their class names, values and
// bounds. Objects given by address are read through guarded copies, and
// called into only when they are live objects.
#include <stddef.h>
#include <string.h>

#include <vector>

#include "objects/arrays/ArrayInternal.h"
#include "objects/core/RuntimeArray.h"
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
  // Only a live object has a class to name: anything else at the address
  // would give a "name" of whatever bytes lie there (line ends among them,
  // which would break the link's lines).
  return RecordMayStandAt<RuntimeObject>(object) && DebuggerIsLiveObject(object) &&
         GuardedLoad(&object->runtimeClass, &c) && RecordMayStandAt<RuntimeClass>(c) &&
         GuardedLoad(&c->className, &className) && GuardedStringBytes(className, name, &encoding);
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

// More dimensions than any array has: such a record is not believed.
constexpr int32_t kMaxDimensions = 4096;

// Whether the record at address is an array the runtime made: its
// operation table is one of the runtime's and its bounds can be read; a
// typed view (when allowed) wraps such an array.
bool IsArrayRecord(uintptr_t address, bool viewAllowed) {
  // The view record is the smaller of the two heads: read that much first.
  static_assert(sizeof(RuntimeArrayCastWrapper) <= sizeof(RuntimeArray), "view head");
  RuntimeArrayCastWrapper record;
  if (!RecordMayStandAt<RuntimeArray>((const void*)address) ||
      !RecordMayStandAt<RuntimeArrayCastWrapper>((const void*)address) ||
      !GuardedRead(address, &record, sizeof record))
    return false;
  if (record.descriptor == ArrayViewDescriptor())
    return viewAllowed && IsArrayRecord((uintptr_t)record.innerArray, false);
  bool known = false;
  for (int32_t kind = 0; kind < kArrayKindCount && !known; ++kind)
    for (int32_t dimensions = 1; dimensions <= 3 && !known; ++dimensions)
      known = record.descriptor == ArrayDescriptorFor(dimensions, kind);
  RuntimeArray head;
  if (!known || !GuardedRead(address, &head, sizeof head) || head.dimensions < 0 ||
      head.dimensions > kMaxDimensions)
    return false;
  std::vector<int32_t> bounds((size_t)head.dimensions + 1);
  return GuardedRead(address + offsetof(RuntimeArray, ubound), bounds.data(),
                     (size_t)head.dimensions * sizeof(int32_t));
}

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
  std::string reply = argument;
  // Asking for bounds calls through the record's operation table: only a
  // record that is one of the runtime's arrays is asked.
  if (IsArrayRecord(address, true)) {
    RuntimeArray* array = (RuntimeArray*)(uintptr_t)address;
    reply += " " + DebuggerHex32((uint32_t)(uintptr_t)array->data);
    int32_t dimensions = RuntimeUBound2Param(array, -1);
    for (int32_t k = 1; k <= dimensions; ++k)
      reply += " " + DebuggerHex32((uint32_t)RuntimeUBound2Param(array, k));
  }
  DebuggerSendReply(QN_DEBUG_REPLY_VALABB, reply);
  return false;
}
