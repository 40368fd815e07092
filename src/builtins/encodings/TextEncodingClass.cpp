// The class description of TextEncoding, bound to the entry points of
// TextEncoding.cpp.
#include "builtins/encodings/TextEncoding.h"
#include "objects/classes/DefinitionRows.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/classes/TypeDescriptor.h"

namespace {

ParameterRecord gChrParameters[1] = {{"codePoint", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gEqualsParameters[1] = {{"otherEncoding", nullptr, 0, 0, 0, {}}};

MemberRow Method(const char* name, const void* result, ParameterRecord* parameters, void* routine,
                 const char* linkName) {
  return ConsoleSafeMemberRow(name, result, routine, linkName, parameters, 1);
}

}  // namespace

ObjectDefinition* TextEncodingClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("TextEncoding");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(TextEncodingObject);
  defn.consoleSafe = 1;
  defn.staticRows = 1;

  // Every property is read-only: no row has a setter.
  const PropertyRow properties[] = {
      {kRowConsoleSafe, "base", &gIntegerType, (void*)textEncodingBaseGetter,
       "textEncodingBaseGetter", nullptr, nullptr, 0, 0},
      {kRowConsoleSafe, "variant", &gIntegerType, (void*)textEncodingVariantGetter,
       "textEncodingVariantGetter", nullptr, nullptr, 0, 0},
      {kRowConsoleSafe, "format", &gIntegerType, (void*)textEncodingFormatGetter,
       "textEncodingFormatGetter", nullptr, nullptr, 0, 0},
      {kRowConsoleSafe, "internetName", &gStringType, (void*)textEncodingInternetName,
       "textEncodingInternetName", nullptr, nullptr, 0, 0},
      {kRowConsoleSafe, "code", &gIntegerType, (void*)intGetter, "intGetter", nullptr, nullptr,
       (int32_t)offsetof(TextEncodingObject, code), 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 5));

  gEqualsParameters[0].type = &defn;
  const MemberRow methods[] = {
      Method("Chr", &gStringType, gChrParameters, (void*)TextEncodingChr, "TextEncodingChr"),
      Method("Equals", &gBooleanType, gEqualsParameters, (void*)TextEncodingEquals,
             "TextEncodingEquals"),
  };
  ObjectDefinitionAddMethods(&defn, methods, 2);
  return &defn;
}
