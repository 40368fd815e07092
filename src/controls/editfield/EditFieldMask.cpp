/*
 * Checks text against an input mask and works out what a single edit leaves in a masked field.
 * EditFieldMaskEdit cuts and inserts on a copy of the text, passes the result to
 * EditFieldMaskMatch, then fits the caret to what was accepted. The matcher walks by byte index,
 * the edit counts in characters, and Slice converts between them. Text is turned into UTF-8 on
 * entry because the character helpers assert that encoding. Nothing is kept between calls.
 */
#include "controls/editfield/EditFieldMask.h"

#include <string.h>

#include "builtins/text/NumberText.h"
#include "builtins/text/StringFunctions.h"
#include "builtins/text/StringText.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"
#include "support/strings/TextEncoding.h"

namespace {

// Bytes of the UTF-8 character that starts with lead; a stray continuation
// byte counts as one so that a damaged text still advances.
int32_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  // Bytes from 0xF8 up also land here and count as one.
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

const unsigned char* Bytes(const string& s) { return (const unsigned char*)s.CString(); }

unsigned char FirstByte(const string& c) { return c.Length() ? Bytes(c)[0] : 0; }

bool IsDigit(const string& c) { return c.Length() == 1 && FirstByte(c) >= '0' && FirstByte(c) <= '9'; }

bool IsLetterOrDigit(const string& c) {
  // Only ASCII counts: "é" is two bytes in UTF-8 and fails the length test.
  return c.Length() == 1 && (IsDigit(c) || MaskIsLower(c) || MaskIsUpper(c));
}

bool IsControl(const string& c) {
  // The length test keeps out the empty string, whose FirstByte is 0.
  return c.Length() == 1 && (FirstByte(c) < 32 || FirstByte(c) == 127);
}

string AsUTF8(const string& s) {
  string u = s.GetUTF8String();
  u.SetEncoding(kEncodingUTF8);
  return u;
}

// strchr also finds the terminating zero, hence the test of m first.
bool IsPlaceholder(unsigned char m) { return m && strchr("#&9<>?ACa~", m) != nullptr; }

}  // namespace

string MaskCharAt(const string& s1, int32_t index) {
  if (!s1.IsEmpty()) QN_ASSERT(kEncodingUTF8 == s1.Encoding());
  if (index < 0 || index >= s1.Length()) return string();
  // MaskAdvance stops at the end, so a character cut short yields the bytes that are there.
  int32_t n = MaskAdvance(s1, index) - index;
  return string(Bytes(s1) + index, n, kEncodingUTF8);
}

int32_t MaskAdvance(const string& s1, int32_t index) {
  if (!s1.IsEmpty()) QN_ASSERT(kEncodingUTF8 == s1.Encoding());
  if (index >= s1.Length()) return s1.Length();
  int32_t next = index + SequenceLength(Bytes(s1)[index]);
  return next > s1.Length() ? s1.Length() : next;
}

bool MaskSameChar(const string& s1, int32_t index1, const string& s2, int32_t index2,
                  string* out) {
  if (!s1.IsEmpty()) QN_ASSERT(kEncodingUTF8 == s1.Encoding());
  if (!s2.IsEmpty()) QN_ASSERT(kEncodingUTF8 == s2.Encoding());
  string a = MaskCharAt(s1, index1), b = MaskCharAt(s2, index2);
  // Two positions past the end do not count as equal.
  if (a.IsEmpty() || a.Length() != b.Length() || memcmp(a.CString(), b.CString(), a.Length()))
    return false;
  if (out) *out = a;
  return true;
}

bool MaskIsLower(const string& c) { return FirstByte(c) >= 'a' && FirstByte(c) <= 'z'; }
bool MaskIsUpper(const string& c) { return FirstByte(c) >= 'A' && FirstByte(c) <= 'Z'; }

void MaskToLower(string* s) { *s = string::Adopt(StringLCase(s->Storage())); }
void MaskToUpper(string* s) { *s = string::Adopt(StringUCase(s->Storage())); }

// Each pass tries one text character against one mask position. The mask always moves on; the text
// moves only when consume is set. The walk ends with the text, so an unfilled mask still fits:
// "12" against "##-##" is accepted, with suffix "-".
bool EditFieldMaskMatch(const string& textIn, const string& maskIn, string* accepted,
                        string* suffix) {
  string text = AsUTF8(textIn), mask = AsUTF8(maskIn);
  string separators[4];  // thousands, decimal, date, time
  GetLocaleSeparators(&separators[0], &separators[1], &separators[2], &separators[3]);
  for (string& s : separators) s = AsUTF8(s);
  // The order must match separators, since a mark's place here is its index there.
  static const char kSeparatorMarks[] = ",./:";

  string out;
  out.SetEncoding(kEncodingUTF8);
  bool ok = true, consume = true, upper = false, lower = false;
  int32_t t = 0, m = 0;
  while (t < text.Length()) {
    // After "<" or ">" text may run past the mask: ">" turns "abc" into "ABC". Without a case
    // mark, extra text is refused.
    ok = upper || lower;
    consume = true;
    string current = MaskCharAt(text, t);
    if (upper)
      MaskToUpper(&current);
    else if (lower)
      MaskToLower(&current);
    if (m < mask.Length()) {
      unsigned char mc = Bytes(mask)[m];
      const char* sep = mc ? strchr(kSeparatorMarks, mc) : nullptr;
      switch (mc) {
        case '#': ok = IsDigit(current); break;
        // An optional place: a non-digit stays to be tried on the next mask character. With
        // "99-#", the "-" of "1-5" skips the second 9.
        case '9': ok = true; consume = IsDigit(current); break;
        case '&':
        case 'C': ok = true; consume = !IsControl(current); break;
        case '?': ok = MaskIsLower(current) || MaskIsUpper(current); break;
        case 'A': if (IsLetterOrDigit(current)) ok = true; break;
        case 'a': ok = true; consume = IsLetterOrDigit(current); break;
        // The mode lasts until the opposite mark. The current character is fetched again on the
        // next pass, so it gets the new case.
        case '<': ok = true; consume = false; lower = true; upper = false; break;
        case '>': ok = true; consume = false; upper = true; lower = false; break;
        case '~':
          RuntimeRaiseExceptionWithMessage(
              UnsupportedFormatExceptionClassDefinition(),
              "Invalid Mask.  The tilde character (~) is reserved for future use.", 0);
          break;
        case '\\':
          if (m + 1 >= mask.Length()) {
            ok = false;
            break;
          }
          // Steps onto the escaped character; the advance after the switch then passes it whole.
          m++;
          if (MaskSameChar(current, 0, mask, m, nullptr)) ok = true;
          break;
        default:
          if (sep) {
            // The text must hold the locale's separator, not the mark: with a decimal comma, "#.#"
            // takes "1,5".
            if (MaskSameChar(current, 0, separators[sep - kSeparatorMarks], 0, nullptr)) ok = true;
          } else if (MaskSameChar(current, 0, mask, m, nullptr)) {
            ok = true;
          }
      }
    }
    if (!ok) break;
    m = MaskAdvance(mask, m);
    if (consume) {
      out += current;
      t = MaskAdvance(text, t);
    }
  }

  if (suffix) {
    string tail;
    tail.SetEncoding(kEncodingUTF8);
    if (ok && consume) {
      while (m < mask.Length()) {
        unsigned char mc = Bytes(mask)[m];
        const char* sep = mc ? strchr(kSeparatorMarks, mc) : nullptr;
        // Stops at the first place that is not a literal. "~" stops it too, without raising.
        if (IsPlaceholder(mc)) break;
        if (sep) {
          tail += separators[sep - kSeparatorMarks];
        } else if (mc == '\\') {
          if (m + 1 >= mask.Length()) break;
          m++;
          tail += MaskCharAt(mask, m);
        } else {
          tail += MaskCharAt(mask, m);
        }
        m = MaskAdvance(mask, m);
      }
    }
    tail.SetEncoding(kEncodingUTF8);
    *suffix = tail;
  }
  out.SetEncoding(kEncodingUTF8);
  *accepted = out;
  return ok;
}

namespace {

int32_t Chars(const string& s) { return CharCount(s, s.Length(), TextUnit::kUTF8); }

// The characters of s from character from to character to (clamped).
string Slice(const string& s, int32_t from, int32_t to) {
  int32_t a = AdvanceChars(s, 0, from, TextUnit::kUTF8);
  // A negative end means the rest of the text.
  int32_t b = to < 0 ? s.Length() : AdvanceChars(s, 0, to, TextUnit::kUTF8);
  if (b <= a) return string();
  return string(Bytes(s) + a, b - a, kEncodingUTF8);
}

}  // namespace

MaskedEdit EditFieldMaskEdit(const string& current, int32_t selLength, int32_t start,
                             int32_t length, int32_t insertAt, const string& inserted,
                             bool selectInserted, const string& mask) {
  string candidate = AsUTF8(current);
  string insert = AsUTF8(inserted);
  // Positions outside the text (a Backspace before the first character)
  // delete nothing and leave the caret inside the text.
  int32_t count = Chars(candidate);
  if (start < 0) {
    // A Backspace at the start, start -1 and length 1, becomes start 0 and length 0.
    length += start;
    start = 0;
  }
  if (start > count) start = count;
  if (length > count - start) length = count - start;
  if (length > 0) {
    string joined = Slice(candidate, 0, start);
    joined += Slice(candidate, start + length, -1);
    candidate = AsUTF8(joined);
    // With no selection the caret follows the deletion.
    if (selLength == 0) insertAt = start;
  }
  count = Chars(candidate);
  if (insertAt < 0) insertAt = 0;
  if (insertAt > count) insertAt = count;
  if (!insert.IsEmpty()) {
    string joined = Slice(candidate, 0, insertAt);
    joined += insert;
    joined += Slice(candidate, insertAt, -1);
    candidate = AsUTF8(joined);
  }
  MaskedEdit edit;
  string suffix;
  edit.valid = EditFieldMaskMatch(candidate, mask, &edit.text, &suffix);
  int32_t added = insert.IsEmpty() ? 0 : Chars(insert);
  // A pure deletion gets no suffix; otherwise removing the "-" from "12-" under "##-##" would put
  // it straight back.
  if (!(length > 0 && insert.IsEmpty())) {
    edit.text += suffix;
    added += suffix.IsEmpty() ? 0 : Chars(suffix);
  }
  edit.text = AsUTF8(edit.text);
  int32_t shown = edit.text.IsEmpty() ? 0 : Chars(edit.text);
  // A refused edit leaves the accepted part: the caret stays inside it.
  edit.caret = selectInserted ? insertAt : insertAt + added;
  // The selection covers the added literals as well as the inserted text.
  edit.selLength = selectInserted ? added : 0;
  // The caret is limited first, so the length worked out next cannot become negative.
  if (edit.caret > shown) edit.caret = shown;
  if (edit.caret + edit.selLength > shown) edit.selLength = shown - edit.caret;
  edit.candidate = candidate;
  // Only of use when valid is false: "1x" under "##" keeps "1" and gives 2.
  edit.errorAt = shown + 1;
  return edit;
}
