/*
 * Builds the definitions of three interfaces, Readable, Writeable and _Pollable, each on the first
 * request for it. Each function owns one static definition, fills it through Method and
 * BuildInterface, and returns the same pointer from then on, so callers may compare or keep the
 * pointer.
 */
#include "runtime/ApplicationInterfaces.h"

#include "objects/TypeDescriptor.h"

namespace {

ParameterRecord gReadParameters[2] = {
    {"Count", &gIntegerType, 0, 0, 0, {}},
    // The text encoding of the result; nil leaves the bytes untagged.
    {"Encoding", nullptr, kParamOptional, 0, 0, {}},
};
ParameterRecord gWriteParameters[1] = {{"Data", &gStringType, 0, 0, 0, {}}};

ObjectDefinition* BuildInterface(ObjectDefinition* d, const char* name, const MemberRow* rows,
                                 int32_t count) {
  // The name doubles as the mark that the definition is built: the callers test className for
  // emptiness and skip the work once it is set.
  d->className = string(name);
  d->isInterface = 1;
  d->consoleSafe = 1;
  d->staticRows = 1;
  ObjectDefinitionAddMethods(d, rows, count);
  return d;
}

// Fields not set here stay zero. A null result is passed for methods that return nothing, such as
// _Poll.
MemberRow Method(const char* name, const void* result, ParameterRecord* parameters,
                 int32_t count) {
  MemberRow row = {};
  row.name = name;
  row.resultType = result;
  row.parameters = parameters;
  row.parameterCount = count;
  row.flags = 0x4;
  return row;
}

}  // namespace

ObjectDefinition* ReadableInterfaceDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  // Text encodings are objects; the encoding classes type the parameter
  // once they are registered.
  gReadParameters[1].type = ObjectClassDefinition();
  const MemberRow rows[] = {Method("Read", &gStringType, gReadParameters, 2),
                            Method("EOF", &gBooleanType, nullptr, 0)};
  return BuildInterface(&defn, "Readable", rows, 2);
}

ObjectDefinition* WriteableInterfaceDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const MemberRow rows[] = {Method("Write", nullptr, gWriteParameters, 1)};
  return BuildInterface(&defn, "Writeable", rows, 1);
}

ObjectDefinition* PollableInterfaceDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const MemberRow rows[] = {Method("_Poll", nullptr, nullptr, 0)};
  return BuildInterface(&defn, "_Pollable", rows, 1);
}
