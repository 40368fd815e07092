#include "builtins/encodings/TextConverter.h"

#include "builtins/encodings/TextEncoding.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionRows.h"
#include "objects/classes/TypeDescriptor.h"
#include "support/EncodingConversion.h"
#include "support/FailureReport.h"

namespace {

TextConverterObject* Fields(RuntimeObject* o) { return reinterpret_cast<TextConverterObject*>(o); }

ParameterRecord gConvertParameters[1] = {{"text", &gStringType, 0, 0, 0, {}}};

// The value a converter uses for an encoding object: its base, except that
// the Unicode base in format 2 is UTF-8.
uint32_t ConverterValue(RuntimeObject* encoding) {
  const TextEncodingObject* e = reinterpret_cast<TextEncodingObject*>(encoding);
  return (e->base == 0x100 && e->format == 2) ? kEncodingUTF8 : (uint32_t)e->base;
}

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

extern "C" RuntimeObject* getTextConverter(RuntimeObject* input, RuntimeObject* output) {
  if (!input || !output) return nullptr;
  RuntimeObject* o = DefinitionNewInstance(TextConverterClassDefinition());
  if (!o) return nullptr;
  Fields(o)->input = ConverterValue(input);
  Fields(o)->output = ConverterValue(output);
  return o;
}

extern "C" stringStorage* textConverterConvert(RuntimeObject* self, stringStorage* text) {
  if (!self) {
    // Nothing to convert with: the text comes back as it was.
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "TextConverter", __LINE__, "self",
                         nullptr);
    return RuntimeLockString(text);
  }
  if (stringStorage::Length(text) == 0) return nullptr;
  uint32_t in = Fields(self)->input;
  uint32_t out = Fields(self)->output;
  if (in != out) return ConvertTextUnix(text, in, out);
  if (text->mEncoding == out) return RuntimeLockString(text);
  return string(stringStorage::CString(text), text->mLength, out).ExtractStringStorage();
}

extern "C" void textConverterClear(RuntimeObject*) {}

extern "C" void textConverterDestructor(RuntimeObject*) {}
