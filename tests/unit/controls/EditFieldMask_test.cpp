/*
 * Checks, against a live string type, how an edit field's input mask filters text. Two tables
 * drive the work: the first gives whole texts to the matcher and compares the verdict, the
 * accepted prefix and the literals due next; the second describes one edit and compares the
 * resulting text, caret and selection. Between them, smaller tests cover the reserved tilde, which
 * raises an exception, and the helpers that step through UTF-8 by byte offset. Each table row
 * stands alone, so rows can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include "../builtins/ValueClassTestSupport.h"
#include "controls/editfield/EditFieldMask.h"
#include "support/strings/TextEncoding.h"

namespace {

// Copies by byte length, so a zero byte inside the string would not cut the comparison short.
std::string Text(const string& s) { return s.IsEmpty() ? "" : std::string(s.CString(), s.Length()); }

TEST(EditFieldMask, AcceptsThePrefixThatFitsAndTheLiteralsThatFollow) {
  struct Case {
    const char* mask;
    const char* text;
    bool valid;
    // The leading part of the text that fits, after case conversion. It is filled in on a mismatch
    // too: "1234" against "###" is invalid yet gives "123".
    const char* accepted;
    // The literals between the accepted text and the next placeholder: after "(555" the mask
    // "(###) ###-####" gives ") ". Rows that do not match expect none.
    const char* suffix;
  } cases[] = {
      // A literal first position rejects a digit typed into an empty field.
      {"(###) ###-####", "5", false, "", ""},
      {"(###) ###-####", "(555", true, "(555", ") "},
      {"(###) ###-####", "(555) 12", true, "(555) 12", ""},
      {"(###) ###-####", "", true, "", "("},
      {"###", "123", true, "123", ""},
      {"###", "1234", false, "123", ""},
      {"###", "1x", false, "1", ""},
      {">?????", "abc", true, "ABC", ""},
      {">?????", "ab1", false, "AB", ""},
      {"<??", "AB", true, "ab", ""},
      // A case mark at the end lets any further text through, converted.
      {">", "hello 1", true, "HELLO 1", ""},
      // Optional placeholders skip a character that does not fit them.
      {"99", "a", false, "", ""},
      {"99", "1", true, "1", ""},
      {"9#", "x", false, "", ""},
      {"a#", "5", true, "5", ""},
      {"a#", "-", false, "", ""},
      {"A", "x", true, "x", ""},
      {"A", "!", false, "", ""},
      // Control characters pass over "any character" without being taken.
      {"&&&", "\t", false, "", ""},
      {"CC", "\xc3\xa9z", true, "\xc3\xa9z", ""},
      {"##/##", "12", true, "12", "/"},
      {"##:##", "12:3", true, "12:3", ""},
      {"##.##", "1.5", false, "1", ""},
      {"#.##", "1.5", true, "1.5", ""},
      {"#,###", "1,234", true, "1,234", ""},
      // An escaped placeholder is a literal, in the text and in the suffix.
      {"\\##", "#1", true, "#1", ""},
      {"\\##", "5", false, "", ""},
      {"#\\#", "1", true, "1", "#"},
      // A backslash that ends the mask rejects what reaches it.
      {"#\\", "12", false, "1", ""},
      {"#\\", "1", true, "1", ""},
      {"x\xc3\xa9#", "x\xc3\xa9", true, "x\xc3\xa9", ""},
      {"x\xc3\xa9#", "xe", false, "x", ""},
  };
  for (const Case& c : cases) {
    string accepted, suffix;
    string text(c.text, (int32_t)strlen(c.text), kEncodingUTF8);
    // The length is in bytes, so an accented letter in a mask counts as two here.
    string mask(c.mask, (int32_t)strlen(c.mask), kEncodingUTF8);
    bool valid = EditFieldMaskMatch(text, mask, &accepted, &suffix);
    std::string what = std::string("mask \"") + c.mask + "\" text \"" + c.text + "\"";
    EXPECT_EQ(c.valid, valid) << what;
    EXPECT_EQ(c.accepted, Text(accepted)) << what;
    EXPECT_EQ(c.suffix, Text(suffix)) << what;
    if (!accepted.IsEmpty()) EXPECT_EQ(kEncodingUTF8, accepted.Encoding()) << what;
  }
}

TEST(EditFieldMask, TheTildeIsRefusedWhenACharacterReachesIt) {
  string accepted;
  // The "1" is used up by "#", so the tilde is never compared with a character and nothing is
  // raised.
  std::vector<RaisedException> raised =
      ExceptionsRaisedBy([&] { EditFieldMaskMatch("1", "#~", &accepted, nullptr); });
  EXPECT_TRUE(raised.empty());
  raised = ExceptionsRaisedBy([&] { EditFieldMaskMatch("12", "#~", &accepted, nullptr); });
  // Must stop the test on failure, because raised[0] is read next.
  ASSERT_EQ(1u, raised.size());
  EXPECT_EQ("UnsupportedFormatException", raised[0].className);
  EXPECT_EQ("Invalid Mask.  The tilde character (~) is reserved for future use.",
            raised[0].message);
  EXPECT_EQ("1", Text(accepted));
}

TEST(EditFieldMask, CharacterHelpersWalkWholeCharacters) {
  // Byte offsets: "a" is at 0, the accented letter fills 1 and 2, "z" is at 3, and 4 is the end,
  // where advancing stays put.
  string s("a\xc3\xa9z", 4, kEncodingUTF8);
  EXPECT_EQ(1, MaskAdvance(s, 0));
  EXPECT_EQ(3, MaskAdvance(s, 1));
  EXPECT_EQ(4, MaskAdvance(s, 4));
  EXPECT_EQ("\xc3\xa9", Text(MaskCharAt(s, 1)));
  string t("\xc3\xa9", 2, kEncodingUTF8), same;
  // Each string has its own offset; the matching character comes back through the last argument.
  EXPECT_TRUE(MaskSameChar(s, 1, t, 0, &same));
  EXPECT_EQ("\xc3\xa9", Text(same));
  EXPECT_FALSE(MaskSameChar(s, 0, t, 0, &same));
}

}  // namespace

namespace {

string U(const char* s) { return string(s, (int32_t)strlen(s), kEncodingUTF8); }

TEST(EditFieldMaskEdit, TypingDeletingAndPastingThroughAMask) {
  struct Case {
    const char* what;
    const char* mask;
    const char* current;
    // The edit removes length characters at start, then puts the inserted text at insertAt: "123"
    // with 0, 2, 0 and "9" becomes "93". A start of -1 removes nothing.
    int32_t selLength, start, length, insertAt;
    const char* inserted;
    bool selectInserted;
    const char* text;
    int32_t caret, selection;
    bool valid;
    // The edited text before the mask converts or cuts it: "Ab" where the text becomes "AB".
    const char* candidate;
    // In every row this is one more than the length of the resulting text, valid or not: "123"
    // gives 4.
    int32_t errorAt;
  } cases[] = {
      {"a refused first key", "(###) ###-####", "", 0, 0, 0, 0, "5", false, "", 0, 0, false, "5", 1},
      {"the literals follow the third digit", "(###) ###-####", "(55", 0, 3, 0, 3, "5", false,
       "(555) ", 6, 0, true, "(555", 7},
      {"a fourth digit", "###", "123", 0, 3, 0, 3, "4", false, "123", 3, 0, false, "1234", 4},
      {"upper case", ">???", "A", 0, 1, 0, 1, "b", false, "AB", 2, 0, true, "Ab", 3},
      {"the date separator", "##/##", "1", 0, 1, 0, 1, "2", false, "12/", 3, 0, true, "12", 4},
      {"Backspace in the middle", "###", "123", 0, 1, 1, 1, "", false, "13", 1, 0, true, "13", 3},
      // A deletion does not bring the literals back after it.
      {"Backspace after a literal", "##/##", "12/", 0, 2, 1, 2, "", false, "12", 2, 0, true,
       "12", 3},
      {"Backspace before the text", "###", "12", 0, -1, 1, -1, "", false, "12", 0, 0, true,
       "12", 3},
      {"a paste selected", "###-###", "", 0, 0, 0, 0, "123", true, "123-", 0, 4, true, "123", 5},
      {"replacing a selection", "###", "123", 2, 0, 2, 0, "9", false, "93", 1, 0, true, "93", 3},
      {"a mask put on present text", "##", "1a2", 0, 0, 0, 3, "", false, "1", 1, 0, false,
       "1a2", 2},
  };
  for (const Case& c : cases) {
    MaskedEdit e = EditFieldMaskEdit(U(c.current), c.selLength, c.start, c.length, c.insertAt,
                                     U(c.inserted), c.selectInserted, U(c.mask));
    EXPECT_EQ(c.text, Text(e.text)) << c.what;
    // When the insertion is to be selected, the caret stays at its beginning and the selection
    // also covers the literals added after it: pasting "123" gives caret 0, selection 4.
    EXPECT_EQ(c.caret, e.caret) << c.what;
    EXPECT_EQ(c.selection, e.selLength) << c.what;
    EXPECT_EQ(c.valid, e.valid) << c.what;
    EXPECT_EQ(c.candidate, Text(e.candidate)) << c.what;
    EXPECT_EQ(c.errorAt, e.errorAt) << c.what;
  }
}

}  // namespace
