// StyleRun and Range objects: made for the stores and panes that hand runs
// and ranges out, and the few entry points of their own.
#include "controls/styledtext/StyledText.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"
#include "support/report/FailureReport.h"

// The new object goes to the caller, or null when none could be made. Storage lends the strings,
// so the values passed in keep theirs.
RuntimeObject* NewStyleRunObject(const StyleRunValues& values) {
  RuntimeObject* run = DefinitionNewInstance(StyleRunClassDefinition());
  if (!run) return nullptr;
  StyleRunObject* r = StyleRunFields(run);
  r->bold = values.bold;
  r->italic = values.italic;
  r->underline = values.underline;
  r->textColor = values.colour;
  r->size = values.size;
  StoreStringField(&r->font, values.font.Storage());
  StoreStringField(&r->text, values.text.Storage());
  return run;
}

// The result is reset before the null test, so a null run leaves default values behind along with
// the answer false.
bool StyleRunValuesOf(RuntimeObject* run, StyleRunValues* out) {
  *out = StyleRunValues();
  if (!run) return false;
  StyleRunObject* r = StyleRunFields(run);
  out->bold = r->bold != 0;
  out->italic = r->italic != 0;
  out->underline = r->underline != 0;
  out->colour = r->textColor;
  out->size = r->size;
  out->font = string(r->font);
  out->text = string(r->text);
  return true;
}

RuntimeObject* NewRangeObject(int32_t start, int32_t length) {
  RuntimeObject* range = DefinitionNewInstance(RangeClassDefinition());
  if (!range) return nullptr;
  RangeObject* r = RangeFields(range);
  r->startPos = start;
  r->length = length;
  // One past the last character: start 3 and length 4 give end 7.
  r->end = start + length;
  return range;
}

extern "C" {

void StyleRunQNConstructor(RuntimeObject* run, stringStorage* text) {
  if (!run) {
    QNReportAssertion(__FILE__, __LINE__, "srd");
    return;
  }
  StoreStringField(&StyleRunFields(run)->text, text);
}

// Storing null lets go of the string that the field held.
void StyleRunFinalizer(RuntimeObject* run) {
  StyleRunObject* r = StyleRunFields(run);
  StoreStringField(&r->font, nullptr);
  StoreStringField(&r->text, nullptr);
}

// Worked out anew from start and length instead of read from the stored end, so it follows a later
// change to either of them.
int32_t RangeEndPosGetter(RuntimeObject* range, int32_t) {
  if (!range) return 0;
  return RangeFields(range)->startPos + RangeFields(range)->length;
}

}  // extern "C"
