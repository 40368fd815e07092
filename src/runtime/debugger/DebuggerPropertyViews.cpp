// Property views (DPVB ... DPVS): the getter of one of the object's
// properties, named by its entry point or by the property's name, is called
// with the object and the parameter the environment gives, and its result
// sent when it is of the kind the command reads.
#include <string.h>

#include "runtime/debugger/DebuggerCommands.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerObjectText.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/debugger/GuardedMemory.h"
#include "runtime/linking/RelocEntry.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"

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

// The type code of a property row ("name%code%"): what its getter answers.
std::string RowTypeCode(const PropertyEntry& row) {
  const char* text = stringStorage::CString(row.text);
  const char* code = strchr(text, '%');
  if (!code) return std::string();
  const char* end = strchr(++code, '%');
  return std::string(code, end ? (size_t)(end - code) : strlen(code));
}

// The row of the object's class or one of its super classes whose getter
// is that entry point, or else whose plain name is name; null when none.
const PropertyEntry* FindPropertyRow(RuntimeObject* object, const std::string& name) {
  RelocEntry* entry = FindRelocEntry(name.c_str());
  std::string plain = PlainName(name);
  for (RuntimeClass* c = object->runtimeClass; c; c = c->superClass) {
    // From the end: a property the class declares again after its
    // superclass's row is the class's own, and it comes last.
    for (int32_t i = c->propertyCount - 1; i >= 0; --i) {
      const PropertyEntry& row = c->propertyTable[i];
      if (entry) {
        if (row.getter == entry->code) return &row;
        continue;
      }
      const char* text = stringStorage::CString(row.text);
      const char* end = strchr(text, '%');
      int32_t length = end ? (int32_t)(end - text) : (int32_t)strlen(text);
      if (ustrcmpi(text, length, plain.c_str(), (int32_t)plain.size()) == 0) return &row;
    }
  }
  return nullptr;
}

// Whether a getter answering type code answers what the command reads:
// 'B' Boolean, 'I' 32-bit integer, 'F' and 'D' single and double, 'O' and
// 'V' an object, 'S' a string.
bool KindFits(char kind, const std::string& code) {
  switch (kind) {
    case 'B': return code == "b";
    case 'I': return code == "i4" || code == "u4" || code == "c";
    case 'F': return code == "f4";
    case 'D': return code == "f8";
    case 'O':
    case 'V': return code.compare(0, 2, "o<") == 0;
    case 'S': return code == "s";
    default: return false;
  }
}

// Object, name and parameter; false (no reply) for a nil or unknown object,
// a property that is not the object's or has no getter, and one whose
// getter answers another kind than the command reads (its result would be
// misread, and a string or object result leaked or released wrongly).
bool FindPropertyGetter(const std::string& argument, char kind, PropertyCall* call) {
  std::vector<std::string> fields = DebuggerFields(argument);
  uint32_t object = 0, parameter = 0;
  if (fields.size() != 3 || !DebuggerHexDecode32(fields[0], &object) ||
      !DebuggerHexDecode32(fields[2], &parameter) || !object)
    return false;
  call->object = (RuntimeObject*)(uintptr_t)object;
  call->parameter = (int32_t)parameter;
  if (!RecordMayStandAt<RuntimeObject>(call->object) || !DebuggerIsLiveObject(call->object))
    return false;
  const PropertyEntry* row = FindPropertyRow(call->object, fields[1]);
  if (!row) return false;
  // A property served by the default accessor has no getter to call.
  if (!row->getter)
    QNReportAssertion(__FILE__, __LINE__,
                      "searchProperty->getter != (void*)RuntimeProperty::kDefaultAccessor");
  call->getter = row->getter;
  return call->getter && KindFits(kind, RowTypeCode(*row));
}

template <typename Result>
Result CallGetter(const PropertyCall& call) {
  return reinterpret_cast<Result (*)(RuntimeObject*, int32_t)>(call.getter)(call.object,
                                                                         call.parameter);
}

}  // namespace

bool DebuggerPropertyBoolean(const std::string& argument) {
  PropertyCall call;
  if (FindPropertyGetter(argument, 'B', &call)) {
    bool value = CallGetter<uint8_t>(call) != 0;
    DebuggerSendReply(QN_DEBUG_REPLY_VALPVB, argument + (value ? " 01" : " 00"));
  }
  return false;
}

bool DebuggerPropertyInteger(const std::string& argument) {
  PropertyCall call;
  if (FindPropertyGetter(argument, 'I', &call))
    DebuggerSendReply(QN_DEBUG_REPLY_VALPVI,
                      argument + " " + DebuggerHex32((uint32_t)CallGetter<int32_t>(call)));
  return false;
}

bool DebuggerPropertySingle(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, 'F', &call)) return false;
  float value = CallGetter<float>(call);
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVF, argument + " " + DebuggerHexEncode(&value, 4));
  return false;
}

bool DebuggerPropertyDouble(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, 'D', &call)) return false;
  double value = CallGetter<double>(call);
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVD, argument + " " + DebuggerHexEncode(&value, 8));
  return false;
}

bool DebuggerPropertyObject(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, 'O', &call)) return false;
  RuntimeObject* value = CallGetter<RuntimeObject*>(call);
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVO, argument + " " + DebuggerDescribeObject(value));
  RuntimeUnlockObject(value);
  return false;
}

bool DebuggerPropertyVariant(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, 'V', &call)) return false;
  RuntimeObject* value = CallGetter<RuntimeObject*>(call);
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVV, argument + " " + DebuggerDescribeVariant(value));
  RuntimeUnlockObject(value);
  return false;
}

bool DebuggerPropertyString(const std::string& argument) {
  PropertyCall call;
  if (!FindPropertyGetter(argument, 'S', &call)) return false;
  string value = string::Adopt(CallGetter<stringStorage*>(call));
  DebuggerSendReply(QN_DEBUG_REPLY_VALPVS, argument + " " + DebuggerEncodeString(value));
  return false;
}
