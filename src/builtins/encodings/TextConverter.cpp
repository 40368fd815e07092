// The TextConverter entry points: made from two encoding objects, it
// converts texts from the one to the other.
#include "builtins/encodings/TextConverter.h"

#include "builtins/encodings/TextEncoding.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/EncodingConversion.h"
#include "support/report/FailureReport.h"

namespace {

TextConverterObject* Fields(RuntimeObject* o) { return reinterpret_cast<TextConverterObject*>(o); }

// The value a converter uses for an encoding object: its base, except that
// the Unicode base in format 2 is UTF-8.
uint32_t ConverterValue(RuntimeObject* encoding) {
  const TextEncodingObject* e = reinterpret_cast<TextEncodingObject*>(encoding);
  return (e->base == 0x100 && e->format == 2) ? kEncodingUTF8 : (uint32_t)e->base;
}

}  // namespace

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
