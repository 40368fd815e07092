// The class description of TextConverter, bound to the entry points of
// TextConverter.cpp.
#include "builtins/encodings/TextConverter.h"
#include "objects/classes/DefinitionRows.h"
#include "objects/classes/TypeDescriptor.h"

namespace {

ParameterRecord gConvertParameters[1] = {{"text", &gStringType, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* TextConverterClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("TextConverter");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(TextConverterObject);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  defn.finalizer.toc = (void*)textConverterDestructor;
  defn.finalizer.linkName = "textConverterDestructor";

  MemberRow methods[2] = {
      ConsoleSafeMemberRow("convert", &gStringType, (void*)textConverterConvert,
                           "textConverterConvert", gConvertParameters, 1),
      ConsoleSafeMemberRow("clear", nullptr, (void*)textConverterClear, "textConverterClear"),
  };
  ObjectDefinitionAddMethods(&defn, methods, 2);
  return &defn;
}
