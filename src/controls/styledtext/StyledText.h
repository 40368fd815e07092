// The dialect's styled text: StyledText (a text seen as style runs and as
// paragraphs, through its StyledTextDelegate), StyleRun (one run of text in
// one style), Range (a start and a length) and Paragraph (a Range with an
// alignment). A StyledText made by the program owns a private store of runs
// (StyledTextBaseImp.h); one that belongs to a styled EditField speaks to
// the field's pane and owns nothing (EditFieldStyledText.cpp).
//
// Positions and lengths count characters from 0; colours are 0x00RRGGBB.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "controls/styledtext/StyledTextDelegate.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/core/RuntimeObject.h"
#include "support/records/RecordLayout.h"

struct StyledTextObject {
  RuntimeObject header;
  StyledTextDelegate* delegate;  // null once the field's pane has gone
  uint8_t ownsDelegate;          // the finalizer deletes the delegate
};
QN_ASSERT_OFFSET(StyledTextObject, delegate, 24);
QN_ASSERT_OFFSET(StyledTextObject, ownsDelegate, 28);

struct StyleRunObject {
  RuntimeObject header;
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  uint32_t textColor;    // 0x00RRGGBB
  stringStorage* font;   // locked
  int32_t size;
  stringStorage* text;   // locked
};
QN_ASSERT_OFFSET(StyleRunObject, bold, 24);
QN_ASSERT_OFFSET(StyleRunObject, underline, 26);
QN_ASSERT_OFFSET(StyleRunObject, textColor, 28);
QN_ASSERT_OFFSET(StyleRunObject, font, 32);
QN_ASSERT_OFFSET(StyleRunObject, size, 36);
QN_ASSERT_OFFSET(StyleRunObject, text, 40);

struct RangeObject {
  RuntimeObject header;
  int32_t startPos;
  int32_t end;  // start + length where a range is made; EndPos computes it
  int32_t length;
};
QN_ASSERT_OFFSET(RangeObject, startPos, 24);
QN_ASSERT_OFFSET(RangeObject, end, 28);
QN_ASSERT_OFFSET(RangeObject, length, 32);

struct ParagraphObject {
  RangeObject range;
  int32_t alignment;
};
QN_ASSERT_OFFSET(ParagraphObject, alignment, 36);

struct StyledTextPrinterObject {
  RuntimeObject header;
  int32_t width;
};
QN_ASSERT_OFFSET(StyledTextPrinterObject, width, 24);

inline StyledTextObject* StyledTextFields(RuntimeObject* o) {
  return reinterpret_cast<StyledTextObject*>(o);
}
inline StyleRunObject* StyleRunFields(RuntimeObject* o) {
  return reinterpret_cast<StyleRunObject*>(o);
}
inline RangeObject* RangeFields(RuntimeObject* o) { return reinterpret_cast<RangeObject*>(o); }

ObjectDefinition* StyledTextClassDefinition();
ObjectDefinition* StyleRunClassDefinition();
ObjectDefinition* RangeClassDefinition();
ObjectDefinition* ParagraphClassDefinition();
ObjectDefinition* StyledTextPrinterClassDefinition();
extern const ClassSpec kStyledTextPrinterClass;
// The four classes in registration order: StyledText, StyleRun, Paragraph,
// Range (a group of the class library).
extern const ClassSpecList kStyledTextClasses;

// A new StyledText speaking to delegate, which it does not own (one
// reference, the caller's).
RuntimeObject* NewStyledTextOver(StyledTextDelegate* delegate);
// The StyledText's delegate is going: the object answers nothing from now
// on.
void StyledTextForgetDelegate(RuntimeObject* styledText);
StyledTextDelegate* StyledTextDelegateOf(RuntimeObject* styledText);

// The paragraphs of a text: stretches between runs of line endings.
struct ParagraphSpan {
  int32_t start;
  int32_t length;
};
// Paragraph index of the text (line endings of any platform), or false when
// there is no such paragraph.
bool FindParagraph(const string& text, int32_t index, ParagraphSpan* out);
int32_t CountParagraphs(const string& text);

extern "C" {
void StyledTextClassInitializer(RuntimeObject* self);
void StyledTextClassFinalizer(RuntimeObject* self);
stringStorage* StyledTextGetter(RuntimeObject* self, int32_t parameter);
void StyledTextSetter(RuntimeObject* self, int32_t parameter, stringStorage* text);
int32_t StyledTextGetBold(RuntimeObject* self, int32_t start, int32_t length);
void StyledTextSetBold(RuntimeObject* self, int32_t start, int32_t length, int32_t on);
int32_t StyledTextGetItalic(RuntimeObject* self, int32_t start, int32_t length);
void StyledTextSetItalic(RuntimeObject* self, int32_t start, int32_t length, int32_t on);
int32_t StyledTextGetUnderline(RuntimeObject* self, int32_t start, int32_t length);
void StyledTextSetUnderline(RuntimeObject* self, int32_t start, int32_t length, int32_t on);
stringStorage* StyledTextGetFont(RuntimeObject* self, int32_t start, int32_t length);
void StyledTextSetFont(RuntimeObject* self, int32_t start, int32_t length, stringStorage* name);
int32_t StyledTextGetSize(RuntimeObject* self, int32_t start, int32_t length);
void StyledTextSetSize(RuntimeObject* self, int32_t start, int32_t length, int32_t size);
int32_t StyledTextGetColor(RuntimeObject* self, int32_t start, int32_t length);
void StyledTextSetColor(RuntimeObject* self, int32_t start, int32_t length, int32_t colour);
int32_t StyledTextRunCountGetter(RuntimeObject* self, int32_t parameter);
RuntimeObject* StyledTextRunGetter(RuntimeObject* self, int32_t index);
RuntimeObject* TextRangeGetter(RuntimeObject* self, int32_t index);
void InsertStyledTextRun(RuntimeObject* self, RuntimeObject* run, int32_t index);
void AppendStyledTextRun(RuntimeObject* self, RuntimeObject* run);
void RemoveStyledTextRun(RuntimeObject* self, int32_t index);
int32_t StyledTextParagraphCountGetter(RuntimeObject* self, int32_t parameter);
RuntimeObject* StyledTextParagraphGetter(RuntimeObject* self, int32_t index);
void StyledTextSetAlignment(RuntimeObject* self, int32_t index, int32_t alignment);
void StyleRunQNConstructor(RuntimeObject* run, stringStorage* text);
void StyleRunFinalizer(RuntimeObject* run);
int32_t RangeEndPosGetter(RuntimeObject* range, int32_t parameter);
void StyledTextDestructor(RuntimeObject* printer);
int32_t styledPrinterEOF(RuntimeObject* printer, int32_t parameter);
void styledPrinterWidthSetter(RuntimeObject* printer, int32_t parameter, int32_t width);
void styledPrinterDrawBlock(RuntimeObject* printer, int32_t x, int32_t y, int32_t height);
}
