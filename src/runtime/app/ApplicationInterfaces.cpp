#include "runtime/app/ApplicationInterfaces.h"

#include "objects/classes/TypeDescriptor.h"

namespace {

ParameterRecord gReadParameters[2] = {
    {"Count", &gIntegerType, 0, 0, 0, {}},
    // The text encoding of the result; nil leaves the bytes untagged.
    {"Encoding", nullptr, kParamOptional, 0, 0, {}},
};
ParameterRecord gWriteParameters[1] = {{"Data", &gStringType, 0, 0, 0, {}}};

ObjectDefinition* BuildInterface(ObjectDefinition* d, const char* name, const MemberRow* rows,
                                 int32_t count) {
  d->className = string(name);
  d->isInterface = 1;
  d->consoleSafe = 1;
  d->staticRows = 1;
  ObjectDefinitionAddMethods(d, rows, count);
  return d;
}

}  // namespace

ObjectDefinition* ReadableInterfaceDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  // Text encodings are objects; the encoding classes type the parameter
  // once they are registered.
  gReadParameters[1].type = ObjectClassDefinition();
  const MemberRow rows[] = {
      ConsoleSafeMemberRow("Read", &gStringType, nullptr, nullptr, gReadParameters, 2),
      ConsoleSafeMemberRow("EOF", &gBooleanType, nullptr, nullptr)};
  return BuildInterface(&defn, "Readable", rows, 2);
}

ObjectDefinition* WriteableInterfaceDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const MemberRow rows[] = {
      ConsoleSafeMemberRow("Write", nullptr, nullptr, nullptr, gWriteParameters, 1)};
  return BuildInterface(&defn, "Writeable", rows, 1);
}

ObjectDefinition* PollableInterfaceDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  const MemberRow rows[] = {ConsoleSafeMemberRow("_Poll", nullptr, nullptr, nullptr)};
  return BuildInterface(&defn, "_Pollable", rows, 1);
}
