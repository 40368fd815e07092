// The StyledText of a program, on its own store of runs: ranges split and
// join runs, queries over mixed runs, runs in and out, the text and its
// paragraphs, and the index checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditControlFixtures.h"
#include "controls/styledtext/StyledText.h"
#include "controls/styledtext/StyledTextBaseImp.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"
#include "objects/ObjectTestSupport.h"

namespace {

// Each test gets a fresh StyledText object and changes it through the same functions a program's
// calls use, then reads the result back as one short string of runs. Positions count characters
// from 0, and ranges are given as start and length. Style changes split runs at the range's
// borders, and neighbours with equal styles are joined, so the expected strings check both at
// once. Some tests go past the object to the store itself, which works only while the object still
// has its delegate.
class StyledTextStore : public ::testing::Test {
 protected:
  void SetUp() override { st = ObjectRef::Adopt(DefinitionNewInstance(StyledTextClassDefinition())); }
  RuntimeObject* S() { return st.Get(); }
  // The cast is unchecked: it relies on the delegate of a new StyledText being a
  // StyledTextBaseImp.
  StyledTextBaseImp* Store() { return static_cast<StyledTextBaseImp*>(StyledTextDelegateOf(S())); }
  void SetText(const char* text) { StyledTextSetter(S(), 0, string(text).Storage()); }
  std::string Text() { return Bytes(string::Adopt(StyledTextGetter(S(), 0))); }
  // The runs as "text" with "*" after a bold one, "/" after an italic one.
  std::string Runs() {
    std::string out;
    int32_t n = StyledTextRunCountGetter(S(), 0);
    for (int32_t i = 0; i < n; ++i) {
      // The getters hand over a reference of their own, so it is adopted here; r below points into
      // the run and is good only as long as run lives.
      ObjectRef run = ObjectRef::Adopt(StyledTextRunGetter(S(), i));
      StyleRunObject* r = StyleRunFields(run.Get());
      // Run i and text range i describe the same stretch, which is why one index serves both.
      ObjectRef range = ObjectRef::Adopt(TextRangeGetter(S(), i));
      out += (i ? " " : "") + Bytes(string(r->text)) + (r->bold ? "*" : "") +
             (r->italic ? "/" : "") + "@" + std::to_string(RangeFields(range.Get())->startPos);
    }
    return out;
  }
  ObjectRef NewRun(const char* text, bool bold = false) {
    StyleRunValues v;
    v.text = string(text);
    v.bold = bold;
    return ObjectRef::Adopt(NewStyleRunObject(v));
  }

  ObjectRef st;
};

TEST_F(StyledTextStore, RangesSplitRunsAndEqualNeighboursJoinAgain) {
  EXPECT_EQ("", Text());
  EXPECT_EQ(0, StyledTextParagraphCountGetter(S(), 0));
  SetText("abcdef");
  EXPECT_EQ("abcdef@0", Runs());
  StyledTextSetBold(S(), 2, 2, 1);
  EXPECT_EQ("ab@0 cd*@2 ef@4", Runs());
  // Start 3, length 2 covers d, which is bold, and e, which is not. Both runs are split, and each
  // piece keeps its own bold setting.
  StyledTextSetItalic(S(), 3, 2, 1);  // across the border of two runs
  EXPECT_EQ("ab@0 c*@2 d*/@3 e/@4 f@5", Runs());
  EXPECT_EQ("abcdef", Text());
  // Clearing the italics leaves ab, cd* and ef; clearing the bold then makes all three equal, and
  // they become one run again.
  StyledTextSetItalic(S(), 0, 6, 0);
  StyledTextSetBold(S(), 2, 2, 0);
  EXPECT_EQ("abcdef@0", Runs());
  ObjectRef range = ObjectRef::Adopt(TextRangeGetter(S(), 0));
  EXPECT_EQ(6, RangeFields(range.Get())->length);
  EXPECT_EQ(6, RangeEndPosGetter(range.Get(), 0));

  SetText("abcd");
  StyledTextSetBold(S(), 0, 2, 1);
  EXPECT_EQ(2, StyledTextRunCountGetter(S(), 0));
}

TEST_F(StyledTextStore, QueriesOverMixedRuns) {
  SetText("abcdef");
  StyledTextSetBold(S(), 0, 3, 1);
  StyledTextSetSize(S(), 0, 2, 12);
  StyledTextSetSize(S(), 2, 4, 18);
  StyledTextSetFont(S(), 0, 6, string("Courier").Storage());
  StyledTextSetColor(S(), 5, 1, 0xFF0000);
  // The runs are now ab (bold, 12), c (bold, 18), de (18) and f (18, coloured). Start 1, length 4
  // is b to e, mixed in both bold and size; start 2, length 2 is c and d, mixed in bold only. A
  // mixed size answers 0xFFFFFFFF, and a negative start answers false, not mixed and 0.
  struct Case {
    int32_t start, length;
    bool bold, boldMixed;
    uint32_t size;
  } cases[] = {
      {0, 2, true, false, 12},  {3, 2, false, false, 18},  {1, 4, true, true, 0xFFFFFFFF},
      {2, 2, true, true, 18},   {-1, 2, false, false, 0},
  };
  for (const Case& c : cases) {
    bool mixed = false;
    EXPECT_EQ(c.bold, Store()->GetBoolRange(c.start, c.length, &mixed, 0)) << c.start;
    EXPECT_EQ(c.boldMixed, mixed) << c.start;
    EXPECT_EQ(c.size, Store()->GetUInt32Range(c.start, c.length, nullptr, 5)) << c.start;
  }
  // The store's 0xFFFFFFFF for mixed sizes, seen as a signed number.
  EXPECT_EQ(-1, StyledTextGetSize(S(), 1, 4));
  EXPECT_EQ("Courier", Bytes(string::Adopt(StyledTextGetFont(S(), 0, 6))));
  EXPECT_EQ(0xFF0000, StyledTextGetColor(S(), 5, 1));
  EXPECT_EQ(0, StyledTextGetColor(S(), 0, 2));
  FailureCapture failures;
  // Attribute 5 is the size asked for above. Read as a boolean it answers false and reports one
  // failure, even with no place given for the mixed flag.
  EXPECT_FALSE(Store()->GetBoolRange(0, 2, nullptr, 5));
  EXPECT_EQ(1, failures.Count("Trying to get a boolean range on a non-boolean attribute"));
}

TEST_F(StyledTextStore, RunsGoInAsCopiesAndComeOutAsCopies) {
  EXPECT_EQ(1, (int)Store()->Records().size());  // one empty run
  ObjectRef xy = NewRun("xy", true);
  AppendStyledTextRun(S(), xy.Get());
  EXPECT_EQ("xy*@0", Runs());  // the empty first run is gone
  StyleRunFields(xy.Get())->bold = 0;
  EXPECT_EQ("xy*@0", Runs()) << "the store kept a copy";
  ObjectRef ab = NewRun("ab");
  InsertStyledTextRun(S(), ab.Get(), 0);
  ObjectRef empty = NewRun("", true);
  InsertStyledTextRun(S(), empty.Get(), 1);
  EXPECT_EQ("ab@0 xy*@2", Runs()) << "an empty run between two disappears";
  // cd goes in between ab and xy*. Being bold like xy, it joins that run and not ab, so there are
  // still two runs.
  ObjectRef cd = NewRun("cd", true);
  InsertStyledTextRun(S(), cd.Get(), 1);
  EXPECT_EQ("ab@0 cdxy*@2", Runs());
  RemoveStyledTextRun(S(), 0);
  EXPECT_EQ("cdxy*@0", Runs());
  ObjectRef copy = ObjectRef::Adopt(StyledTextRunGetter(S(), 0));
  StoreStringField(&StyleRunFields(copy.Get())->text, string("zz").Storage());
  EXPECT_EQ("cdxy", Text()) << "a run handed out is the caller's";
}

TEST_F(StyledTextStore, NilRunsAndIndexesOutsideTheRunsRaiseAndChangeNothing) {
  SetText("abc");
  EXPECT_EQ("NilObjectException\n", RaisedBy([&] { AppendStyledTextRun(S(), nullptr); }));
  EXPECT_EQ("NilObjectException\n", RaisedBy([&] { InsertStyledTextRun(S(), nullptr, 0); }));
  ObjectRef run = NewRun("d");
  // With a single run only index 0 is valid; 1 is the first index past the end.
  for (int32_t i : {-1, 1, 5}) {
    EXPECT_EQ("OutOfBoundsException\n", RaisedBy([&] { EXPECT_EQ(nullptr, StyledTextRunGetter(S(), i)); })) << i;
    EXPECT_EQ("OutOfBoundsException\n", RaisedBy([&] { EXPECT_EQ(nullptr, TextRangeGetter(S(), i)); })) << i;
    EXPECT_EQ("OutOfBoundsException\n", RaisedBy([&] { RemoveStyledTextRun(S(), i); })) << i;
  }
  // Inserting allows one index more than reading does: 1, the run count, puts the run at the end,
  // but 2 is out of bounds.
  EXPECT_EQ("OutOfBoundsException\n", RaisedBy([&] { InsertStyledTextRun(S(), run.Get(), 2); }));
  EXPECT_EQ("abc@0", Runs());
  EXPECT_EQ("", RaisedBy([&] { InsertStyledTextRun(S(), run.Get(), 1); }));  // at the end
  EXPECT_EQ("abcd@0", Runs());
}

TEST_F(StyledTextStore, ParagraphsAreTheStretchesBetweenLineEndings) {
  // Two line endings in a row leave no empty paragraph between them: in "a\r\rb" the b at position
  // 3 starts the second one. An ending at the very end opens no further paragraph, but one at the
  // start leaves an empty paragraph at 0.
  struct Case {
    const char* text;
    std::vector<std::pair<int32_t, int32_t>> paragraphs;  // start, length
  } cases[] = {
      {"", {}},
      {"ab", {{0, 2}}},
      {"a\r\rb", {{0, 1}, {3, 1}}},
      {"a\n\nb", {{0, 1}, {3, 1}}},
      {"ab\r", {{0, 2}}},
      {"ab\r\rcd\r", {{0, 2}, {4, 2}}},
      {"\rab", {{0, 0}, {1, 2}}},
      {"\xC3\xA9t\xC3\xA9\rx", {{0, 3}, {4, 1}}},  // characters, not bytes
  };
  for (const Case& c : cases) {
    SetText(c.text);
    SCOPED_TRACE(c.text);
    int32_t count = (int32_t)c.paragraphs.size();
    EXPECT_EQ(count, StyledTextParagraphCountGetter(S(), 0));
    for (int32_t i = 0; i < count; ++i) {
      ObjectRef p = ObjectRef::Adopt(StyledTextParagraphGetter(S(), i));
      // Stops the test here, as the lines below read through the pointer.
      ASSERT_TRUE(p) << i;
      EXPECT_EQ(c.paragraphs[i].first, RangeFields(p.Get())->startPos) << i;
      EXPECT_EQ(c.paragraphs[i].second, RangeFields(p.Get())->length) << i;
    }
    // Paragraph(i) at or past the count, or below 0, is not a paragraph.
    for (int32_t i : {-1, count, count + 1}) {
      EXPECT_EQ("OutOfBoundsException\n",
                RaisedBy([&] { EXPECT_EQ(nullptr, StyledTextParagraphGetter(S(), i)); }))
          << i;
    }
  }
}

TEST_F(StyledTextStore, ParagraphAlignmentsStayWithTheirRuns) {
  SetText("ab\rcd");
  // Gives cd a run of its own, starting at 3 where the second paragraph starts.
  StyledTextSetBold(S(), 3, 2, 1);
  // Paragraph 1 gets alignment 2; the index counts paragraphs, not characters or runs.
  StyledTextSetAlignment(S(), 1, 2);
  ObjectRef first = ObjectRef::Adopt(StyledTextParagraphGetter(S(), 0));
  ObjectRef second = ObjectRef::Adopt(StyledTextParagraphGetter(S(), 1));
  EXPECT_EQ(0, reinterpret_cast<ParagraphObject*>(first.Get())->alignment);
  EXPECT_EQ(2, reinterpret_cast<ParagraphObject*>(second.Get())->alignment);
  EXPECT_EQ("OutOfBoundsException\n", RaisedBy([&] { StyledTextSetAlignment(S(), 2, 3); }));
}

TEST_F(StyledTextStore, AStyledTextWithoutItsDelegateAnswersNothing) {
  SetText("abc");
  StyledTextForgetDelegate(S());
  EXPECT_EQ("", Text());
  EXPECT_EQ(0, StyledTextRunCountGetter(S(), 0));
  EXPECT_EQ(0, StyledTextParagraphCountGetter(S(), 0));
  // With no delegate the answer is null and nothing is raised, unlike a bad index on a live store.
  EXPECT_EQ("", RaisedBy([&] { EXPECT_EQ(nullptr, StyledTextParagraphGetter(S(), 0)); }));
  // Nothing to compare afterwards: the call only has to return.
  StyledTextSetBold(S(), 0, 1, 1);
}

TEST(StyleRunClass, ConstructorTakesTheTextAndTheFieldsAreReleased) {
  ObjectRef run = ObjectRef::Adopt(DefinitionNewInstance(StyleRunClassDefinition()));
  StyleRunQNConstructor(run.Get(), string("hello").Storage());
  EXPECT_EQ("hello", Bytes(string(StyleRunFields(run.Get())->text)));
  FailureCapture failures;
  // A null object is reported as one failure and the constructor returns.
  StyleRunQNConstructor(nullptr, nullptr);
  EXPECT_EQ(1, failures.Count("srd"));
}

}  // namespace
