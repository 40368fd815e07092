// The StyledText entry points: every member goes through the object's
// delegate (its own store, or the pane of the EditField it belongs to) and
// does nothing, answering 0, False or "", once the delegate has gone.
// Paragraphs are found in the text itself.
#include "controls/styledtext/StyledText.h"

#include <glib.h>

#include <string>

#include "builtins/text/EndOfLine.h"
#include "controls/styledtext/StyledTextBaseImp.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"

namespace {

// The object's delegate; a null object is reported (condition "std").
StyledTextDelegate* Delegate(RuntimeObject* self, int line) {
  if (!self) {
    QNReportAssertion(__FILE__, line, "std");
    return nullptr;
  }
  return StyledTextFields(self)->delegate;
}
// A macro, so that __LINE__ is the line of the entry point using it and a report shows which one
// was given the null object.
#define QN_DELEGATE(self) Delegate(self, __LINE__)

// The text with every line ending as one carriage return, as UTF-8.
std::string ParagraphText(const string& text) {
  // A two-character ending shrinks to one here, and all paragraph offsets count in this shortened
  // text: in "a", CR, LF, "b" the second paragraph starts at 2, not 3.
  string cr = ReplaceLineEndings(text, string("\r")).GetUTF8String();
  // The length is passed along, so the copy does not stop at a zero byte within the text.
  return std::string(cr.IsEmpty() ? "" : cr.CString(), cr.Length());
}

// Walks the paragraphs: each ends at a run of carriage returns, the last
// one at the end of a text that does not end in one. Offsets in
// characters. visit answers false to stop.
template <typename Visit>
void WalkParagraphs(const std::string& utf8, Visit visit) {
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  int32_t offset = 0, start = 0, index = 0;
  bool inBreak = false;
  while (p < end) {
    // Testing a single byte is enough: p stands at the start of a character, and no byte of a
    // longer UTF-8 character equals a carriage return.
    bool cr = *p == '\r';
    if (cr && !inBreak) {
      // The first return of a run ends the paragraph and further ones are skipped. For "ab", two
      // returns and "cd" this reports index 0, start 0, length 2; start then becomes 4 at the "c",
      // and the call after the loop reports index 1, start 4, length 2. A text that begins with a
      // return yields an empty first paragraph.
      if (!visit(index++, start, offset - start)) return;
      inBreak = true;
    } else if (!cr && inBreak) {
      inBreak = false;
      start = offset;
    }
    p = g_utf8_find_next_char(p, end);
    // GLib answers null when no further character begins before end; moving p to end finishes the
    // loop with the last character still counted.
    if (!p) p = end;
    ++offset;
  }
  // After a closing return the last paragraph was already reported, so "ab" and a return count as
  // one. The offset test keeps an empty text at no paragraphs.
  if (!inBreak && offset > 0) visit(index, start, offset - start);
}

}  // namespace

int32_t CountParagraphs(const string& text) {
  int32_t count = 0;
  WalkParagraphs(ParagraphText(text), [&](int32_t, int32_t, int32_t) {
    ++count;
    return true;
  });
  return count;
}

// Indexes count from 0. The span is written just when the paragraph is found; a negative or too
// large index walks the whole text and answers false.
bool FindParagraph(const string& text, int32_t index, ParagraphSpan* out) {
  bool found = false;
  WalkParagraphs(ParagraphText(text), [&](int32_t i, int32_t start, int32_t length) {
    if (i != index) return true;
    *out = ParagraphSpan{start, length};
    found = true;
    return false;
  });
  return found;
}

RuntimeObject* NewStyledTextOver(StyledTextDelegate* delegate) {
  RuntimeObject* o = DefinitionNewInstance(StyledTextClassDefinition());
  if (!o) return nullptr;
  StyledTextObject* s = StyledTextFields(o);
  // An instance may already have a store of its own from StyledTextClassInitializer, which would
  // leak if the pointer were simply replaced.
  if (s->ownsDelegate) delete s->delegate;
  s->delegate = delegate;
  // The delegate stays its maker's: the object will not delete it, so whoever owns it must call
  // StyledTextForgetDelegate before it goes.
  s->ownsDelegate = 0;
  return o;
}

// Deletes a store the object owns and merely drops a borrowed delegate. Clearing both fields makes
// a second call, such as the finalizer's after a pane has gone, do nothing.
void StyledTextForgetDelegate(RuntimeObject* styledText) {
  if (!styledText) return;
  StyledTextObject* s = StyledTextFields(styledText);
  if (s->ownsDelegate) delete s->delegate;
  s->delegate = nullptr;
  s->ownsDelegate = 0;
}

// Unlike the entry points' lookup, a null object is answered with null and not reported.
StyledTextDelegate* StyledTextDelegateOf(RuntimeObject* styledText) {
  return styledText ? StyledTextFields(styledText)->delegate : nullptr;
}

extern "C" {

void StyledTextClassInitializer(RuntimeObject* self) {
  if (!self) {
    QNReportAssertion(__FILE__, __LINE__, "obj");
    return;
  }
  // Overwrites the pointer without looking at it, so this must run on a fresh object, before
  // NewStyledTextOver puts another delegate in.
  StyledTextFields(self)->delegate = new StyledTextBaseImp();
  StyledTextFields(self)->ownsDelegate = 1;
}

void StyledTextClassFinalizer(RuntimeObject* self) {
  if (!self) {
    QNReportAssertion(__FILE__, __LINE__, "obj");
    return;
  }
  StyledTextForgetDelegate(self);
}

stringStorage* StyledTextGetter(RuntimeObject* self, int32_t) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  if (!d) return nullptr;
  string text;
  int32_t count = d->GetStyleRunCount();
  for (int32_t i = 0; i < count; ++i) {
    // GetStyleRun hands over a reference; adopting it releases the run at the end of each round.
    ObjectRef run = ObjectRef::Adopt(d->GetStyleRun(i));
    if (!run) {
      QNReportAssertion(__FILE__, __LINE__, "data");
      // A missing run is reported and passed over, so the text of the others is still returned.
      continue;
    }
    text += string(StyleRunFields(run.Get())->text);
  }
  return text.ExtractStringStorage();
}

void StyledTextSetter(RuntimeObject* self, int32_t, stringStorage* value) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  if (!d) return;
  // The count is taken once and the first run removed that many times, so the loop ends even if a
  // delegate keeps a run.
  for (int32_t n = d->GetStyleRunCount(); n > 0; --n) d->RemoveStyleRun(0);
  StyleRunValues values;
  // The whole text becomes one run with the default style of StyleRunValues; the earlier fonts,
  // sizes and colours go with the removed runs.
  values.text = string(value);
  ObjectRef run = ObjectRef::Adopt(NewStyleRunObject(values));
  if (!run) {
    QNReportAssertion(__FILE__, __LINE__, "first");
    return;
  }
  d->AppendStyleRun(run.Get());
}

// Defines a getter and a setter for one style flag: Bold gives StyledTextGetBold and
// StyledTextSetBold, which call GetRangeBold and SetRangeBold. The setter looks at the low byte
// alone, so 256 clears the flag.
#define QN_STYLED_FLAG(Name)                                                           \
  int32_t StyledTextGet##Name(RuntimeObject* self, int32_t start, int32_t length) {    \
    StyledTextDelegate* d = QN_DELEGATE(self);                                         \
    return d ? (uint8_t)d->GetRange##Name(start, length) : 0;                          \
  }                                                                                    \
  void StyledTextSet##Name(RuntimeObject* self, int32_t start, int32_t length, int32_t on) { \
    if (StyledTextDelegate* d = QN_DELEGATE(self))                                     \
      d->SetRange##Name(start, length, (on & 0xFF) != 0);                              \
  }
QN_STYLED_FLAG(Bold)
QN_STYLED_FLAG(Italic)
QN_STYLED_FLAG(Underline)
#undef QN_STYLED_FLAG

stringStorage* StyledTextGetFont(RuntimeObject* self, int32_t start, int32_t length) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  return d ? d->GetRangeFont(start, length).ExtractStringStorage() : nullptr;
}

void StyledTextSetFont(RuntimeObject* self, int32_t start, int32_t length, stringStorage* name) {
  if (StyledTextDelegate* d = QN_DELEGATE(self)) d->SetRangeFont(start, length, string(name));
}

int32_t StyledTextGetSize(RuntimeObject* self, int32_t start, int32_t length) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  return d ? d->GetRangeSize(start, length) : 0;
}

void StyledTextSetSize(RuntimeObject* self, int32_t start, int32_t length, int32_t size) {
  if (StyledTextDelegate* d = QN_DELEGATE(self)) d->SetRangeSize(start, length, size);
}

int32_t StyledTextGetColor(RuntimeObject* self, int32_t start, int32_t length) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  return d ? (int32_t)d->GetRangeColor(start, length) : 0;
}

void StyledTextSetColor(RuntimeObject* self, int32_t start, int32_t length, int32_t colour) {
  if (StyledTextDelegate* d = QN_DELEGATE(self)) d->SetRangeColor(start, length, (uint32_t)colour);
}

int32_t StyledTextRunCountGetter(RuntimeObject* self, int32_t) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  return d ? d->GetStyleRunCount() : 0;
}

RuntimeObject* StyledTextRunGetter(RuntimeObject* self, int32_t index) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  // The index goes to the delegate unchecked, and the reference it returns passes on to the
  // caller.
  return d ? d->GetStyleRun(index) : nullptr;
}

RuntimeObject* TextRangeGetter(RuntimeObject* self, int32_t index) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  return d ? d->GetStyleRunRange(index) : nullptr;
}

void InsertStyledTextRun(RuntimeObject* self, RuntimeObject* run, int32_t index) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  if (!d) return;
  // Tested after the delegate, so a nil run raises the exception only while there is a delegate to
  // take it.
  if (!run) {
    RuntimeRaiseNilObjectException();
    return;
  }
  d->InsertStyleRun(run, index);
  // Told after the insertion, so the delegate sees the new list of runs when it reacts.
  d->StyleRunsChanged();
}

void AppendStyledTextRun(RuntimeObject* self, RuntimeObject* run) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  if (!d) return;
  if (!run) {
    RuntimeRaiseNilObjectException();
    return;
  }
  d->AppendStyleRun(run);
  d->StyleRunsChanged();
}

void RemoveStyledTextRun(RuntimeObject* self, int32_t index) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  if (!d) return;
  d->RemoveStyleRun(index);
  d->StyleRunsChanged();
}

int32_t StyledTextParagraphCountGetter(RuntimeObject* self, int32_t) {
  // Leaving here keeps a null object from being reported a second time by StyledTextGetter.
  if (!QN_DELEGATE(self)) return 0;
  return CountParagraphs(string::Adopt(StyledTextGetter(self, 0)));
}

// Only the paragraphs the text has: any other index raises
// OutOfBoundsException and answers nil.
RuntimeObject* StyledTextParagraphGetter(RuntimeObject* self, int32_t index) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  if (!d) return nullptr;
  ParagraphSpan span;
  // The getter's result belongs to this call, so it is adopted; a plain string would take a
  // further reference and leak the first.
  if (!FindParagraph(string::Adopt(StyledTextGetter(self, 0)), index, &span)) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  RuntimeObject* paragraph = DefinitionNewInstance(ParagraphClassDefinition());
  if (!paragraph) return nullptr;
  ParagraphObject* p = reinterpret_cast<ParagraphObject*>(paragraph);
  p->range.startPos = span.start;
  p->range.length = span.length;
  p->range.end = span.start + span.length;
  // The text does not carry the alignment, so the delegate is asked for it by the paragraph's
  // span.
  p->alignment = d->GetParagraph(span.start, span.length);
  return paragraph;
}

void StyledTextSetAlignment(RuntimeObject* self, int32_t index, int32_t alignment) {
  StyledTextDelegate* d = QN_DELEGATE(self);
  if (!d) return;
  ParagraphSpan span;
  // The index is turned into a span of characters because the delegate knows positions, not
  // paragraph numbers. With a bad index the exception is raised and no alignment changes.
  if (!FindParagraph(string::Adopt(StyledTextGetter(self, 0)), index, &span)) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  d->SetParagraphAlignment(span.start, span.length, alignment);
}

}  // extern "C"
