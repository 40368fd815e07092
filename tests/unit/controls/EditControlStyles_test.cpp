// Character styles on a styled text view: tags by name, the selection's
// and ranges' styles, runs built from the tags, and the style data that
// saves them and brings them back, whole, with long names, or cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "EditControlFixtures.h"
#include "controls/styledtext/StyledText.h"
#include "graphics/fonts/FontMapping.h"
#include "objects/core/ObjectRef.h"
#include "objects/ObjectTestSupport.h"

namespace {

const EditPaneKind kStyled{true, true, true, false};
const EditPaneKind kUnstyled{true, false, true, false};
const EditPaneKind kOneLine{};

class EditControlStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    GTKReadSystemFont();
    window = new EditTestWindow();
  }
  void TearDown() override {
    if (window) window->Close();
  }
  EditControlGTK* NewPane(const EditPaneKind& kind = kStyled) {
    int32_t n = made++;
    FontSpec font;
    font.name = string("System");
    font.size = 12;
    return EditControlGTKCreate(nullptr, window, 0, R(10 + n, 10 + n, 210 + n, 110 + n), true,
                                font, kind);
  }
  GtkTextTag* Tag(EditControlGTK* pane, const char* name) {
    return gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(pane->TextBuffer()), name);
  }
  // The runs as text, "*" bold, "/" italic, "_" underline, then
  // {font,size,#colour} when they are not the plain ones.
  std::string Runs(EditControlGTK* pane) {
    std::string out;
    for (int32_t i = 0; i < pane->GetStyleRunCount(); ++i) {
      ObjectRef run = ObjectRef::Adopt(pane->GetStyleRun(i));
      StyleRunValues v;
      StyleRunValuesOf(run.Get(), &v);
      out += (i ? " " : "") + Bytes(v.text) + (v.bold ? "*" : "") + (v.italic ? "/" : "") +
             (v.underline ? "_" : "");
      if (Bytes(v.font) != "System" || v.size != 12 || v.colour)
        out += "{" + Bytes(v.font) + "," + std::to_string(v.size) + ",#" + std::to_string(v.colour) + "}";
    }
    return out;
  }
  // Every style of every character, one line each.
  std::string Styles(EditControlGTK* pane) {
    std::string out;
    for (const std::string& line : CharStyles(pane)) out += line + "\n";
    return out;
  }
  std::vector<std::string> CharStyles(EditControlGTK* pane) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < pane->GetTextLength(); ++i)
      out.push_back(std::to_string(pane->GetRangeBold(i, 1)) + std::to_string(pane->GetRangeItalic(i, 1)) +
             std::to_string(pane->GetRangeUnderline(i, 1)) + " " + Bytes(pane->GetRangeFont(i, 1)) +
             " " + std::to_string(pane->GetRangeSize(i, 1)) + " " +
             std::to_string(pane->GetRangeColor(i, 1)));
    return out;
  }
  EditTestWindow* window = nullptr;
  int32_t made = 0;
};

TEST_F(EditControlStyles, SelectionStylesSplitTheTextIntoRuns) {
  EditControlGTK* pane = NewPane();
  pane->SetText(string("abcdef"));
  EXPECT_EQ("abcdef", Runs(pane));
  pane->SetSelection(2, 4);
  pane->SetSelBold(true);
  EXPECT_EQ(3, pane->GetStyleRunCount());
  EXPECT_EQ("ab cd* ef", Runs(pane));
  EXPECT_TRUE(pane->GetSelBold());
  pane->SetSelection(1, 4);
  EXPECT_FALSE(pane->GetSelBold()) << "half bold";
  pane->SetSelection(2, 3);
  EXPECT_TRUE(pane->GetSelBold()) << "inside one bold run";
  pane->ToggleSelItalic();
  EXPECT_EQ("ab c*/ d* ef", Runs(pane));
  ObjectRef range = ObjectRef::Adopt(pane->GetStyleRunRange(2));
  EXPECT_EQ(3, RangeFields(range.Get())->startPos);
  EXPECT_EQ(1, RangeFields(range.Get())->length);
}

TEST_F(EditControlStyles, FontSizeAndColourAreTagsNamedByTheirValue) {
  EditControlGTK* pane = NewPane();
  pane->SetText(string("abcdef"));
  pane->SetSelection(0, 2);
  pane->SetSelTextColor(RGBColor{0xFFFF, 0, 0});
  GtkTextTag* red = Tag(pane, "foregroundColorFFFF00000000");
  ASSERT_TRUE(red);
  GdkColor* colour = nullptr;
  g_object_get(red, "foreground-gdk", &colour, nullptr);
  ASSERT_TRUE(colour);
  EXPECT_EQ(0xFFFF, colour->red);
  EXPECT_EQ(0, colour->green);
  gdk_color_free(colour);
  pane->SetSelTextSize(14);
  pane->SetRangeSize(2, 2, 12);
  GtkTextTag* ten = Tag(pane, "fontSize10");
  ASSERT_TRUE(ten);
  gint size = 0;
  g_object_get(ten, "size", &size, nullptr);
  EXPECT_EQ(10240, size);
  EXPECT_EQ(12, pane->GetRangeSize(2, 2));
  pane->SetRangeFont(4, 2, string("Monospace"));
  EXPECT_TRUE(Tag(pane, "fontNameMonospace"));
  EXPECT_EQ("Monospace", Bytes(pane->GetRangeFont(4, 2)));
  EXPECT_EQ(0xFF0000u, pane->GetRangeColor(0, 2));

  // Mixed selections: no font, no size, the caller's colour untouched.
  pane->SetSelection(1, 5);
  EXPECT_EQ("", Bytes(pane->GetSelTextFont()));
  EXPECT_EQ(0, pane->GetSelTextSize());
  RGBColor mine{1, 2, 3};
  pane->GetSelTextColor(&mine);
  EXPECT_EQ(1, mine.red);
  // An empty selection reads the character after the cursor.
  pane->SetSelStart(0);
  EXPECT_EQ(14, pane->GetSelTextSize());
  pane->GetSelTextColor(&mine);
  EXPECT_EQ(0xFFFF, mine.red);

  // One tag of each family per character: the new one replaces the old.
  pane->SetRangeSize(0, 6, 20);
  EXPECT_EQ(20, pane->GetRangeSize(0, 6));
  EXPECT_EQ("ab{System,20,#16711680} cd{System,20,#0} ef{Monospace,20,#0}", Runs(pane));

  // Plain keeps fonts, sizes and colours.
  pane->SetSelection(0, 6);
  pane->SetSelBold(true);
  pane->SetSelPlain(true);
  EXPECT_EQ("ab{System,20,#16711680} cd{System,20,#0} ef{Monospace,20,#0}", Runs(pane));
}

// Colours, sizes and fonts used over and over: the tag table holds what
// the text carries (and a little slack), not every value ever used, and
// each part of the text keeps its own.
TEST_F(EditControlStyles, TheTagTableHoldsTheStylesTheTextCarriesNotTheirHistory) {
  EditControlGTK* pane = NewPane();
  GtkTextTagTable* table = gtk_text_buffer_get_tag_table(pane->TextBuffer());
  const gint fixed = gtk_text_tag_table_get_size(table);  // bold, italic, ...
  pane->SetText(string(std::string(200, 'x').c_str()));
  // 2,000 colours, each over a block of 10 of 20 blocks in turn.
  for (uint32_t i = 0; i < 2000; ++i) pane->SetRangeColor((int32_t)(i % 20) * 10, 10, 0x10000 + i);
  EXPECT_LE(gtk_text_tag_table_get_size(table) - fixed, 20);
  for (uint32_t block = 0; block < 20; ++block)
    EXPECT_EQ(0x10000 + 1980 + block, pane->GetRangeColor((int32_t)block * 10, 10)) << block;
  // Sizes and fonts over the whole text, one after another.
  for (int32_t i = 0; i < 300; ++i) {
    pane->SetRangeSize(0, 200, 8 + i % 90);
    pane->SetRangeFont(0, 200, string(("Face" + std::to_string(i)).c_str()));
  }
  EXPECT_LE(gtk_text_tag_table_get_size(table) - fixed, 22);
  EXPECT_EQ("Face299", Bytes(pane->GetRangeFont(0, 200)));
  EXPECT_EQ(8 + 299 % 90, pane->GetRangeSize(0, 200));
  // Text replaced takes its tags' characters along: the tags it leaves
  // behind go once the table has grown enough to look for them.
  for (uint32_t i = 0; i < 2000; ++i) {
    if (i % 100 == 0) pane->SetText(string(std::string(200, 'y').c_str()));
    pane->SetRangeColor((int32_t)(i % 200), 1, 0x20000 + i);
  }
  EXPECT_LE(gtk_text_tag_table_get_size(table) - fixed, 2 * 100 + 64);
  EXPECT_EQ(0x20000u + 1999, pane->GetRangeColor(199, 1));
}

TEST_F(EditControlStyles, RunsGoInWithTheirStylesAndComeOutAsCopies) {
  EditControlGTK* pane = NewPane();
  pane->SetText(string("abcdef"));
  pane->SetRangeBold(2, 2, true);
  pane->SetRangeColor(4, 2, 0x0000FF);
  pane->RemoveStyleRun(1);  // the middle of three
  EXPECT_EQ("abef", Bytes(pane->GetText(kEncodingUTF8)));
  EXPECT_EQ("ab ef{System,12,#255}", Runs(pane));
  StyleRunValues v;
  v.text = string("XY");
  v.italic = true;
  v.font = string("Monospace");
  v.size = 18;
  ObjectRef run = ObjectRef::Adopt(NewStyleRunObject(v));
  pane->InsertStyleRun(run.Get(), 1);
  pane->AppendStyleRun(run.Get());
  EXPECT_EQ("ab XY/{Monospace,18,#0} ef{System,12,#255} XY/{Monospace,18,#0}", Runs(pane));
  EXPECT_EQ("NilObjectException\n", RaisedBy([&] { pane->AppendStyleRun(nullptr); }));
  for (int32_t i : {-1, 4})
    EXPECT_EQ("OutOfBoundsException\n", RaisedBy([&] { EXPECT_EQ(nullptr, pane->GetStyleRun(i)); }));
  EXPECT_EQ("OutOfBoundsException\n", RaisedBy([&] { pane->RemoveStyleRun(4); }));
  EXPECT_EQ("abXYefXY", Bytes(pane->GetText(kEncodingUTF8)));
}

TEST_F(EditControlStyles, StyleDataBringsEveryCharacterStyleBack) {
  EditControlGTK* pane = NewPane();
  pane->SetText(string("h\xC3\xA9llo w\xC3\xB6rld", 13, kEncodingUTF8));
  pane->SetRangeBold(0, 5, true);
  pane->SetRangeItalic(3, 4, true);
  pane->SetRangeUnderline(6, 5, true);
  pane->SetRangeFont(2, 6, string("Monospace"));
  pane->SetRangeSize(4, 3, 24);
  pane->SetRangeColor(1, 2, 0xFF0000);
  pane->SetRangeColor(3, 1, 0x00FF00);
  pane->SetRangeColor(8, 3, 0x123456);
  string data = pane->GetTextStyleData();
  EditControlGTK* copy = NewPane();
  copy->SetTextAndStyle(pane->GetText(kEncodingUTF8), data);
  EXPECT_EQ(Styles(pane), Styles(copy));
  EXPECT_EQ(Runs(pane), Runs(copy));
  EXPECT_EQ(11, copy->GetSelStart()) << "the cursor after the last styled character";

  // Plain black text in the system font: a flag byte 0 and a size byte
  // per character.
  EditControlGTK* plain = NewPane();
  plain->SetText(string("abc"));
  EXPECT_EQ(std::string("\0\x0c\0\x0c\0\x0c", 6), Bytes(plain->GetTextStyleData()));
}

TEST_F(EditControlStyles, AFontNameOfThreeHundredBytesIsCutForItsLengthByte) {
  EditControlGTK* pane = NewPane();
  pane->SetText(string("ab"));
  std::string name(300, 'F');
  pane->SetRangeFont(0, 1, string(name.c_str()));
  EXPECT_EQ(name, Bytes(pane->GetRangeFont(0, 1)));
  std::string data = Bytes(pane->GetTextStyleData());
  ASSERT_GE(data.size(), 2u);
  EXPECT_EQ(8, data[0]);
  EXPECT_EQ(255, (uint8_t)data[1]);
  EXPECT_EQ(std::string(255, 'F'), data.substr(2, 255));
  EditControlGTK* copy = NewPane();
  copy->SetTextAndStyle(string("ab"), string(data.data(), (int32_t)data.size()));
  EXPECT_EQ(std::string(255, 'F'), Bytes(copy->GetRangeFont(0, 1)));
  EXPECT_EQ("System", Bytes(copy->GetRangeFont(1, 1)));

  // Every character in another long font: the data grows by a whole
  // record each, far beyond any fixed room per character.
  std::string text(60, 'x');
  pane->SetText(string(text.c_str()));
  for (int32_t i = 0; i < 60; ++i)
    pane->SetRangeFont(i, 1, string((std::string(300, 'F') + (i % 2 ? "1" : "2")).c_str()));
  std::string many = Bytes(pane->GetTextStyleData());
  EXPECT_EQ(60u * (1 + 1 + 255 + 1), many.size());
  EditControlGTK* manyCopy = NewPane();
  manyCopy->SetTextAndStyle(string(text.c_str()), string(many.data(), (int32_t)many.size()));
  EXPECT_EQ(60, manyCopy->GetSelStart());
  EXPECT_EQ(std::string(255, 'F'), Bytes(manyCopy->GetRangeFont(59, 1)));
}

// Style data cut at every length: the characters of the whole records keep
// their styles, the others stay plain, and the cursor stands after the last
// whole record.
TEST_F(EditControlStyles, StyleDataCutAnywhereStylesOnlyItsWholeRecords) {
  EditControlGTK* pane = NewPane();
  pane->SetText(string("abc"));
  pane->SetRangeBold(0, 2, true);
  pane->SetRangeFont(0, 1, string("Monospace"));
  pane->SetRangeColor(0, 3, 0xFF0000);
  std::string full = Bytes(pane->GetTextStyleData());
  // Records: 1 + 1 + 9 + 3 + 1, then 1 + 3 + 1 + 1 + 6, then 1 + 3 + 1.
  struct Cut {
    int32_t length, records;
  } cuts[] = {{0, 0}, {1, 0}, {5, 0}, {14, 0}, {15, 1}, {20, 1}, {27, 2}, {31, 2}, {32, 3}};
  ASSERT_EQ(32u, full.size());
  std::vector<std::string> whole = CharStyles(pane);
  EditControlGTK* plain = NewPane();
  plain->SetText(string("abc"));
  std::vector<std::string> none = CharStyles(plain);
  for (const Cut& cut : cuts) {
    EditControlGTK* copy = NewPane();
    copy->SetTextAndStyle(string("abc"), string(full.data(), cut.length));
    EXPECT_EQ(cut.records, copy->GetSelStart()) << cut.length;
    std::vector<std::string> got = CharStyles(copy);
    ASSERT_EQ(3u, got.size());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(i < cut.records ? whole[i] : none[i], got[i]) << cut.length << " char " << i;
  }
}

TEST_F(EditControlStyles, UnstyledAndOneLinePanesKeepNoStyles) {
  for (const EditPaneKind& kind : {kUnstyled, kOneLine}) {
    EditControlGTK* pane = NewPane(kind);
    pane->SetText(string("abcdef"));
    pane->SetSelection(0, 3);
    pane->SetSelBold(true);
    pane->SetRangeColor(0, 2, 0xFF0000);
    EXPECT_FALSE(pane->GetSelBold());
    EXPECT_EQ(0, pane->GetStyleRunCount());
    EXPECT_EQ("", Bytes(pane->GetTextStyleData()));
    pane->SetTextAndStyle(string("xy"), string("\x01\x0c", 2));
    EXPECT_EQ("xy", Bytes(pane->GetText(kEncodingUTF8)));
    EXPECT_EQ("", RaisedBy([&] { EXPECT_EQ(nullptr, pane->GetStyleRun(0)); }));
  }
}

}  // namespace
