// How a text and a pattern of other encodings meet in the string built-ins
// (searches, replacements, fields): both are brought to one encoding that
// can express them, and bytes of unset encoding are read as the system
// encoding when they meet a text whose encoding is known.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// s as it meets other: a text of unset encoding is relabelled as the
// system encoding when other's encoding is known and other holds more than
// ASCII (beside ASCII, or beside bytes of unset encoding, it stays as it
// is: it reads the same either way).
string ReadAsKnown(const string& s, const string& other);

// The encoding in which source is searched for other (and other's text is
// put into source) without converting source: its own, except that an
// ASCII source takes the common encoding of both (its bytes read the same
// in any encoding outside the UTF-16 family; UTF-8 stands in for that
// family). Bytes of unset encoding in other count as the system encoding.
uint32_t WorkingEncoding(const string& source, const string& other);

// pattern in the encoding of the text it is searched in or put into (the
// system encoding for a text of unset encoding, unless pattern is raw
// bytes too). exact, when given, is set false when some character of
// pattern has no form there: a text of that encoding cannot hold it.
string IntoEncoding(const string& pattern, uint32_t encoding, bool* exact = nullptr);
