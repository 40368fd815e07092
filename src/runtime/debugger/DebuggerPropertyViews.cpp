// Property views (DPVB ... DPVS): the getter found by name is called with
// the object and the parameter the environment gives, and its result sent.
#include <string.h>

#include "runtime/RelocEntry.h"
#include "runtime/debugger/DebuggerCommands.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerObjectText.h"
#include "runtime/debugger/DebuggerSession.h"
#include "support/CString.h"
#include "support/FailureReport.h"

namespace {

struct PropertyCall {
  RuntimeObject* object = nullptr;
  int32_t parameter = 0;
  void* getter = nullptr;
};

// The plain name: what follows the last "." and comes before any "%".
std::string PlainName(const std::string& name) {
  size_t dot = name.rfind('.');
  std::string plain = dot == std::string::npos ? name : name.substr(dot + 1);
  return plain.substr(0, plain.find('%'));
}

// The getter of the property of that name in the object's class or one of
// its super classes; null when there is none.
void* ClassPropertyGetter(RuntimeObject* object, const std::string& name) {
  std::string plain = PlainName(name);
  for (RuntimeClass* c = object->runtimeClass; c; c = c->superClass) {
    for (int32_t i = 0; i < c->propertyCount; ++i) {
      const PropertyEntry& row = c->propertyTable[i];
      const char* text = stringStorage::CString(row.text);
      const char* end = strchr(text, '%');
      int32_t length = end ? (int32_t)(end - text) : (int32_t)strlen(text);
      if (ustrcmpi(text, length, plain.c_str(), (int32_t)plain.size()) != 0) continue;
      // A property served by the default accessor has no getter to call.
      if (!row.getter)
        QNReportAssertion(__FILE__, __LINE__,
                          "searchProperty->getter != (void*)RuntimeProperty::kDefaultAccessor");
      return row.getter;
    }
  }
  return nullptr;
}

// Object, name and parameter; false (no reply) for a nil or unknown object,
// or a property without a getter.
bool FindPropertyGetter(const std::string& argument, PropertyCall* call) {
  std::vector<std::string> fields = DebuggerFields(argument);
  uint32_t object = 0, parameter = 0;
  if (fields.size() != 3 || !DebuggerHexDecode32(fields[0], &object) ||
      !DebuggerHexDecode32(fields[2], &parameter) || !object)
    return false;
  call->object = (RuntimeObject*)(uintptr_t)object;
  call->parameter = (int32_t)parameter;
  if (!DebuggerIsLiveObject(call->object)) return false;
  RelocEntry* entry = FindRelocEntry(fields[1].c_str());
  call->getter = entry ? entry->code : ClassPropertyGetter(call->object, fields[1]);
  return call->getter != nullptr;
}

template <typename Result>
Result CallGetter(const PropertyCall& call) {
  return reinterpret_cast<Result (*)(RuntimeObject*, int32_t)>(call.getter)(call.object,
                                                                         call.parameter);
}

}  // namespace

bool DebuggerPropertyBoolean(const std::string& argument) {
  PropertyCall call;
  if (FindPropertyGetter(argument, &call)) {
    bool value = CallGetter<uint8_t>(call) != 0;
    DebuggerSendReply(QN_DEBUG_REPLY_VALPVB, argument + (value ? " 01" : " 00"));
  }
  return false;
}

bool DebuggerPropertyInteger(const std::string& argument) {
  PropertyCall call;
  if (FindPropertyGetter(argument, &call))
    DebuggerSendReply(QN_DEBUG_REPLY_VALPVI,
                      argument + " " + DebuggerHex32((uint32_t)CallGetter<int32_t>(call)));
  return false;
}

bool DebuggerPropertySingle(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, &call)) return false;
  float value = CallGetter<float>(call);
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVF, argument + " " + DebuggerHexEncode(&value, 4));
  return false;
}

bool DebuggerPropertyDouble(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, &call)) return false;
  double value = CallGetter<double>(call);
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVD, argument + " " + DebuggerHexEncode(&value, 8));
  return false;
}

bool DebuggerPropertyObject(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, &call)) return false;
  RuntimeObject* value = CallGetter<RuntimeObject*>(call);
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVO, argument + " " + DebuggerDescribeObject(value));
  RuntimeUnlockObject(value);
  return false;
}

bool DebuggerPropertyVariant(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, &call)) return false;
  RuntimeObject* value = CallGetter<RuntimeObject*>(call);
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVV, argument + " " + DebuggerDescribeVariant(value));
  RuntimeUnlockObject(value);
  return false;
}

bool DebuggerPropertyString(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, &call)) return false;
  string value = string::Adopt(CallGetter<stringStorage*>(call));
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVS, argument + " " + DebuggerEncodeString(value));
  return false;
}
