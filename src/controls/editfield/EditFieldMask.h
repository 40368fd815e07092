// The input mask of an edit field: which texts a mask accepts, and the
// literal characters the mask places after an accepted text. The router
// runs every edit of a masked field through EditFieldMaskMatch before the
// text changes.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// True when the whole text fits the mask. accepted receives the part of the
// text that the mask accepted (case-converted where "<" or ">" applied);
// suffix, when not null and the text fits, the run of literals that the
// mask places next. Both outputs are UTF-8. A "~" reached in the mask raises
// UnsupportedFormatException.
bool EditFieldMaskMatch(const string& text, const string& mask, string* accepted,
                        string* suffix);

// Character helpers on UTF-8 strings, walked by byte indexes that always
// stand at the start of a character. Each reports a string that is not
// UTF-8 through the failure reporter.
string MaskCharAt(const string& s1, int32_t index);
// The index past the character at index, never beyond the end.
int32_t MaskAdvance(const string& s1, int32_t index);
// True when the characters at the two indexes are equal; out then receives
// the character.
bool MaskSameChar(const string& s1, int32_t index1, const string& s2, int32_t index2,
                  string* out);
bool MaskIsLower(const string& c);
bool MaskIsUpper(const string& c);
void MaskToLower(string* s);
void MaskToUpper(string* s);

// One edit of a masked field worked out on its text: the range [start,
// start + length) removed, then inserted placed at insertAt (all character
// positions from 0), and the result run through the mask. selLength is the
// pane's selection length before the edit.
struct MaskedEdit {
  string text;         // what the field shows afterwards (UTF-8)
  int32_t caret;       // selection start afterwards
  int32_t selLength;   // selection length afterwards
  bool valid;          // the whole candidate fitted the mask
  string candidate;    // the text the edit would have produced
  int32_t errorAt;     // 1-based position of the first refused character
};
MaskedEdit EditFieldMaskEdit(const string& current, int32_t selLength, int32_t start,
                             int32_t length, int32_t insertAt, const string& inserted,
                             bool selectInserted, const string& mask);
