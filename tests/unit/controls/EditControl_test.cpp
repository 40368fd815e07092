// The edit pane on GTK without a user: text and selection, the widget's
// settings, line queries, the key hook called as the window calls it, the
// selection watch, focus and closing, files through streams, and drawing
// into a port. Typing and clicking with the real keyboard and pointer are
// in tests/gui/EditControlGui_test.cpp.
#include <gtest/gtest.h>

#include <memory>

#include "DisplayCheck.h"
#include "EditControlFixtures.h"
#include "graphics/GraphicsLayer.h"
#include "ui/subpane/PaneRef.h"

namespace {

// With no initialisers each flag is false, which gives a pane built on a GtkEntry. In the
// positional lists the first flag asks for a text view, the second for styles and the fourth for
// sideways scrolling.
const EditPaneKind kOneLine{};
const EditPaneKind kMultiLine{true, false, true, false};

// Gives each test a fresh window and hands out panes on it. Tests hold plain pointers and delete
// nothing: closing the window in TearDown is the only cleanup, so a pane pointer is good only
// until then, or until the test closes that pane itself.
class EditControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs. The window is
    // then still null, which is why TearDown checks it.
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    window = new EditTestWindow();
  }
  void TearDown() override {
    if (window) window->Close();
  }
  EditControlGTK* NewPane(const EditPaneKind& kind, EditControlDelegate* delegate = nullptr,
                          bool border = true) {
    // Each a pixel further: a pane that enclosed another would hold it.
    int32_t n = made++;
    FontSpec font;
    // Pane 0 gets 10,10,210,110 and pane 1 gets 11,11,211,111: they overlap, yet neither lies
    // wholly inside the other, so they stay siblings.
    return EditControlGTKCreate(delegate, window, 0, R(10 + n, 10 + n, 210 + n, 110 + n), border,
                                font, kind);
  }
  EditTestWindow* window = nullptr;
  int32_t made = 0;
};

struct Kind {
  const char* name;
  EditPaneKind kind;
};
// Tests that loop over this table run the same checks on the entry and on the text view. The name
// goes into SCOPED_TRACE, so a failure says which of the two it came from.
const Kind kKinds[] = {{"one-line", kOneLine}, {"multi-line", kMultiLine}};

TEST_F(EditControlTest, TextAndSelectionReadBackInEveryEncodingOnBothKinds) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    EditControlGTK* pane = NewPane(k.kind);
    pane->SetText(UTF8("h\xC3\xA9llo \xE2\x82\xAC"));  // "héllo €"
    EXPECT_EQ("h\xC3\xA9llo \xE2\x82\xAC", Bytes(pane->GetText(kEncodingUTF8)));
    string roman = pane->GetText(kEncodingMacRoman);
    EXPECT_EQ(kEncodingMacRoman, roman.Encoding());
    // MacRoman has one byte for each of the seven characters: 0x8E for é and 0xDB for the euro
    // sign. The same text takes 10 bytes in UTF-8.
    EXPECT_EQ("h\x8Ello \xDB", Bytes(roman));
    EXPECT_EQ(7, pane->GetTextLength()) << "characters, not bytes";

    // Positions count characters from 0 and the end is exclusive: 1 to 4 covers é, l, l, which is
    // four bytes of UTF-8.
    pane->SetSelection(1, 4);
    EXPECT_TRUE(pane->HasSelection());
    EXPECT_EQ(1, pane->GetSelStart());
    EXPECT_EQ(4, pane->GetSelEnd());
    EXPECT_EQ(3, pane->GetSelLength());
    EXPECT_EQ("\xC3\xA9ll", Bytes(pane->GetSelText(kEncodingUTF8)));
    // Changing the length keeps the start and moves the end, so 1-4 becomes 1-3.
    pane->SetSelLength(2);
    EXPECT_EQ("1-3", std::to_string(pane->GetSelStart()) + "-" +
                         std::to_string(pane->GetSelEnd()));
    // Replaces the selected é and l, leaving h, EE, lo and the rest. The selection collapses
    // afterwards, so GetSelText then has nothing to return.
    pane->SetSelText(string("EE"));
    EXPECT_EQ("hEElo \xE2\x82\xAC", Bytes(pane->GetText(kEncodingUTF8)));
    EXPECT_FALSE(pane->HasSelection());
    EXPECT_EQ("", Bytes(pane->GetSelText(kEncodingUTF8)));

    pane->SetSelStart(2);
    EXPECT_EQ(2, pane->GetSelStart());
    EXPECT_EQ(0, pane->GetSelLength());

    // A text in another encoding arrives as the same characters; one that
    // claims UTF-8 without being it, or holds a zero byte, is mended
    // rather than refused or cut off by the widget.
    pane->SetText(string("caf\xE9", 4, kEncodingISOLatin1));
    EXPECT_EQ("caf\xC3\xA9", Bytes(pane->GetText(kEncodingUTF8)));
    // The literal is split because a hex escape takes every hex digit that follows it, and the b
    // would become part of \xFF. The length 5 is given because the text holds a zero byte. The bad
    // byte and the zero byte each come back as U+FFFD.
    pane->SetText(string("a\xFF" "b\0c", 5, kEncodingUTF8));
    EXPECT_EQ("a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c", Bytes(pane->GetText(kEncodingUTF8)));
    pane->SetText(string());
    EXPECT_EQ(0, pane->GetTextLength());
  }
}

TEST_F(EditControlTest, SettingsReadBackFromTheWidget) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    EditControlGTK* pane = NewPane(k.kind);
    GtkWidget* w = k.kind.multiline ? pane->TextView() : pane->Entry();
    ASSERT_NE(nullptr, w);

    pane->SetReadOnly(true);
    EXPECT_TRUE(pane->IsReadOnly());
    pane->SetReadOnly(false);
    EXPECT_FALSE(pane->IsReadOnly());

    pane->SetTextColor(RGBColor{0xFFFF, 0x8080, 0});
    pane->SetBackColor(RGBColor{0, 0, 0xFFFF});
    // The modifier style holds only what was set on this widget over its theme. The colour flags
    // say which entries count, so they are checked before the colour values. For text widgets the
    // background is the base colour, not bg.
    GtkRcStyle* style = gtk_widget_get_modifier_style(w);
    EXPECT_TRUE(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_TEXT);
    EXPECT_TRUE(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_BASE);
    EXPECT_EQ(0xFFFF, style->text[GTK_STATE_NORMAL].red);
    EXPECT_EQ(0x8080, style->text[GTK_STATE_NORMAL].green);
    EXPECT_EQ(0xFFFF, style->base[GTK_STATE_NORMAL].blue);

    FontSpec font;
    font.name = string("Serif");
    font.bold = 1;
    font.size = 20;
    pane->SetFont(font);
    FontSpec back;
    pane->GetFont(&back);
    EXPECT_EQ("Serif", Bytes(back.name));
    EXPECT_EQ(1, back.bold);
    EXPECT_EQ(20, back.size);
    // Fetched again because GTK stores a fresh copy of the modifier style at each change: the
    // pointer read before SetFont no longer belongs to the widget.
    style = gtk_widget_get_modifier_style(w);
    ASSERT_NE(nullptr, style->font_desc);
    EXPECT_STREQ("Serif", pango_font_description_get_family(style->font_desc));
    EXPECT_EQ(PANGO_WEIGHT_BOLD, pango_font_description_get_weight(style->font_desc));
    // Pango sizes are in units of 1/1024 point: 20 in the FontSpec becomes 18 points, or 18432.
    EXPECT_EQ(18 * PANGO_SCALE, pango_font_description_get_size(style->font_desc))
        << "the dialect's sizes are two points above GTK's";

    // Alignment: 0 and 1 left, 2 centre, 3 right; others are kept but
    // change nothing on the widget.
    const struct {
      int32_t value;
      GtkJustification justification;
      gfloat x;
    } alignments[] = {{2, GTK_JUSTIFY_CENTER, 0.5f},
                      {3, GTK_JUSTIFY_RIGHT, 1.0f},
                      {1, GTK_JUSTIFY_LEFT, 0.0f},
                      {3, GTK_JUSTIFY_RIGHT, 1.0f},
                      {0, GTK_JUSTIFY_LEFT, 0.0f},
                      {9, GTK_JUSTIFY_LEFT, 0.0f}};
    // The order matters, as the same pane goes through all the rows. Right comes before 1 and
    // again before 0, so each left result has to be set anew and cannot be left over. The 9
    // follows a left, reads back as 9 and leaves the widget at left.
    for (const auto& a : alignments) {
      pane->SetAlignment(a.value);
      EXPECT_EQ(a.value, pane->Alignment());
      if (k.kind.multiline)
        EXPECT_EQ(a.justification, gtk_text_view_get_justification(GTK_TEXT_VIEW(w)));
      else
        EXPECT_EQ(a.x, gtk_entry_get_alignment(GTK_ENTRY(w))) << a.value;
    }
  }
}

// Without the focus ring the widget that takes the keyboard draws no focus
// line; with it again, the theme's line comes back.
TEST_F(EditControlTest, TheFocusRingIsTheFocusLineOfTheWidgetThatTakesTheKeyboard) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    EditControlGTK* pane = NewPane(k.kind);
    GtkWidget* w = k.kind.multiline ? pane->TextView() : pane->Entry();
    ASSERT_NE(nullptr, w);
    // Reads the line width the widget would draw with now. The style is made sure of first, since
    // style properties come from it, and the -1 start cannot be mistaken for the 0 expected
    // without a ring.
    auto lineWidth = [w] {
      gtk_widget_ensure_style(w);
      gint width = -1;
      gtk_widget_style_get(w, "focus-line-width", &width, nullptr);
      return width;
    };
    gint themes = lineWidth();
    // With a theme that draws no focus line, ring on and ring off would look the same and the
    // checks below would prove nothing, so the test stops here.
    ASSERT_GT(themes, 0);
    EXPECT_TRUE(pane->FocusRing());
    pane->SetFocusRing(false);
    EXPECT_FALSE(pane->FocusRing());
    EXPECT_EQ(0, lineWidth());
    pane->SetFocusRing(true);
    EXPECT_EQ(themes, lineWidth());
  }
}

TEST_F(EditControlTest, PasswordAndLengthLimitAreTheEntrysAndNothingOnTheTextView) {
  EditControlGTK* entry = NewPane(kOneLine);
  entry->SetPassword(true);
  EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(entry->Entry())));
  entry->SetPassword(false);
  EXPECT_TRUE(gtk_entry_get_visibility(GTK_ENTRY(entry->Entry())));
  entry->SetLimitText(3);
  EXPECT_EQ(3, gtk_entry_get_max_length(GTK_ENTRY(entry->Entry())));
  // A negative limit is brought up to 0, which GTK's entry takes as no limit.
  entry->SetLimitText(-5);
  EXPECT_EQ(0, gtk_entry_get_max_length(GTK_ENTRY(entry->Entry()))) << "0: no limit";

  EditControlGTK* view = NewPane(kMultiLine);
  view->SetPassword(true);
  // The limit of 2 does nothing on a text view: all 12 characters set next are read back.
  view->SetLimitText(2);
  view->SetText(string("visible text"));
  EXPECT_EQ("visible text", Bytes(view->GetText(kEncodingUTF8)));
}

// GTK's entry holds 64 KB at most: a longer Text is read back whole (the
// entry showing its start) until the user changes what the entry shows;
// LimitText still cuts, as the application asked.
TEST_F(EditControlTest, AOneLineFieldKeepsATextLongerThanTheEntryHolds) {
  // Each text is well over 64 KB in UTF-8: 100,000, 200,000 and 280,000 bytes. The character width
  // varies so that a count of bytes cannot pass for a count of characters.
  struct Case {
    const char* name;
    const char* piece;
    int32_t times;
  } cases[] = {
      {"100,000 ASCII characters", "abcdefghij", 10000},
      {"100,000 two-byte characters", "\xC3\xA9", 100000},
      {"70,000 four-byte characters", "\xF0\x9F\x98\x80", 70000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditControlGTK* entry = NewPane(kOneLine);
    std::string whole;
    for (int32_t i = 0; i < c.times; ++i) whole += c.piece;
    int32_t characters = (int32_t)g_utf8_strlen(whole.data(), (gssize)whole.size());
    entry->SetText(UTF8(whole.c_str()));
    // The entry must really show less than the whole, otherwise reading the full text back would
    // say nothing about the pane keeping it.
    EXPECT_LT(strlen(gtk_entry_get_text(GTK_ENTRY(entry->Entry()))), whole.size());
    EXPECT_TRUE(whole == Bytes(entry->GetText(kEncodingUTF8)));  // (too long to print)
    EXPECT_EQ(characters, entry->GetTextLength());
    string utf16 = entry->GetText(kEncodingUTF16);
    // UTF-16 takes two bytes for the ASCII and two-byte characters, but a surrogate pair of four
    // for those that need four bytes in UTF-8: 70,000 of them make 280,000 bytes.
    EXPECT_EQ(characters * (c.piece[0] == '\xF0' ? 4 : 2), utf16.Length());
    // The user deletes the first character: what the field shows is the
    // text now.
    gtk_editable_delete_text(GTK_EDITABLE(entry->Entry()), 0, 1);
    // Copied out at once, because the pointer GTK returns belongs to the entry. From here the pane
    // has to answer with this shorter text for both its content and its length, no longer with the
    // one it was given.
    std::string shown = gtk_entry_get_text(GTK_ENTRY(entry->Entry()));
    EXPECT_LT(shown.size(), whole.size());
    EXPECT_TRUE(shown == Bytes(entry->GetText(kEncodingUTF8)));
    EXPECT_EQ((int32_t)g_utf8_strlen(shown.data(), -1), entry->GetTextLength());
    // A short text after a long one is itself.
    entry->SetText(string("short"));
    EXPECT_EQ("short", Bytes(entry->GetText(kEncodingUTF8)));
  }
  EditControlGTK* limited = NewPane(kOneLine);
  // The limit is set before the text, so the text is cut on its way in. Of 100,000 characters five
  // remain, and the pane does not keep the rest aside as it does for a text that is merely too
  // long for the entry.
  limited->SetLimitText(5);
  limited->SetText(UTF8(std::string(100000, 'z').c_str()));
  EXPECT_EQ("zzzzz", Bytes(limited->GetText(kEncodingUTF8)));
  EXPECT_EQ(5, limited->GetTextLength());
}

TEST_F(EditControlTest, LineQueriesCountFromTheLinesOfTheTextView) {
  EditControlGTK* pane = NewPane(kMultiLine);
  pane->SetText(string("ab\ncde\n\nf"));  // lines start at 0, 3, 7, 8; 9 characters
  const struct {
    int32_t line, position;
  } starts[] = {{0, 1}, {1, 4}, {2, 8}, {3, 9}, {4, 10}, {100, 10}, {-1, 1}};
  for (const auto& s : starts) EXPECT_EQ(s.position, pane->CharPosAtLineNum(s.line)) << s.line;
  EXPECT_EQ(0, pane->LineNumAtCharPos(0));
  EXPECT_EQ(1, pane->LineNumAtCharPos(4));
  EXPECT_EQ(3, pane->LineNumAtCharPos(8));

  EditControlGTK* entry = NewPane(kOneLine);
  entry->SetText(string("one line"));
  // An entry has a single line, so any line or point asked for here gives position 1, and the line
  // number and the scroll position are 0.
  EXPECT_EQ(1, entry->CharPosAtLineNum(0));
  EXPECT_EQ(1, entry->CharPosAtLineNum(5));
  EXPECT_EQ(1, entry->CharPosAtXY(30, 5));
  EXPECT_EQ(1, entry->InsertionPosAtXY(30, 5));
  EXPECT_EQ(0, entry->LineNumAtCharPos(4));
  EXPECT_EQ(0, entry->GetScrollPosition());
}

TEST_F(EditControlTest, ATextViewWrapsUnlessItScrollsSideways) {
  EditPaneKind both{true, false, true, true};
  EditControlGTK* wrapping = NewPane(kMultiLine);
  EditControlGTK* scrolling = NewPane(both);
  EXPECT_EQ(GTK_WRAP_WORD_CHAR, gtk_text_view_get_wrap_mode(GTK_TEXT_VIEW(wrapping->TextView())));
  EXPECT_EQ(GTK_WRAP_NONE, gtk_text_view_get_wrap_mode(GTK_TEXT_VIEW(scrolling->TextView())));
  // The two settings go together: a wrapping view never needs a horizontal scroll bar, while an
  // unwrapped one shows it when a line is too wide.
  GtkPolicyType h, v;
  gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(wrapping->GetWidget()), &h, &v);
  EXPECT_EQ(GTK_POLICY_NEVER, h);
  EXPECT_EQ(GTK_POLICY_AUTOMATIC, v);
  gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(scrolling->GetWidget()), &h, &v);
  EXPECT_EQ(GTK_POLICY_AUTOMATIC, h);
  EXPECT_EQ(GTK_SHADOW_ETCHED_IN,
            gtk_scrolled_window_get_shadow_type(GTK_SCROLLED_WINDOW(scrolling->GetWidget())));
  GtkTextTagTable* tags = gtk_text_buffer_get_tag_table(wrapping->TextBuffer());
  EXPECT_NE(nullptr, gtk_text_tag_table_lookup(tags, "center"));
  EXPECT_NE(nullptr, gtk_text_tag_table_lookup(tags, "right justify"));
  EXPECT_EQ(nullptr, gtk_text_tag_table_lookup(tags, "bold")) << "only styled panes have styles";
  EditControlGTK* styled = NewPane(EditPaneKind{true, true, false, false});
  tags = gtk_text_buffer_get_tag_table(styled->TextBuffer());
  for (const char* name : {"bold", "italic", "underline"})
    EXPECT_NE(nullptr, gtk_text_tag_table_lookup(tags, name)) << name;
}

// The flag says what the pane was asked to be; the widget stays what it was
// made, and every operation goes on using it.
TEST_F(EditControlTest, TheWidgetStaysTheKindItWasMadeWhateverSetMultilineSays) {
  EditControlGTK* entry = NewPane(kOneLine);
  entry->SetMultiline(true);
  EXPECT_TRUE(entry->IsMultiline());
  entry->SetText(string("still an entry"));
  EXPECT_EQ("still an entry", Bytes(entry->GetText(kEncodingUTF8)));
  EXPECT_STREQ("still an entry", gtk_entry_get_text(GTK_ENTRY(entry->Entry())));
  EXPECT_EQ(1, entry->CharPosAtLineNum(3));
  entry->SetSelection(0, 5);
  EXPECT_EQ(5, entry->GetSelLength());

  EditControlGTK* view = NewPane(kMultiLine);
  view->SetMultiline(false);
  view->SetText(string("a\nb"));
  EXPECT_EQ(3, view->CharPosAtLineNum(1));
  RecordingDelegate delegate;
  view->SetEditDelegate(&delegate);
  EXPECT_TRUE(view->KeyDown(13, 0, 0)) << "Return still inserts a line feed";
}

// The key hook as the window calls it for the focused pane: the delegate
// hears the key first, then is asked about the edit it would make.
TEST_F(EditControlTest, TheKeyHookAsksTheDelegateAboutEachEdit) {
  // Each row is one key on a fresh pane. Backspace with the cursor at 3 asks about one character
  // from 2, and with 0-2 selected about two from 0; where there is nothing to remove, nothing is
  // asked. Return in a text view and an accepted tab are edits the pane makes itself: it asks
  // nothing and reports the key as handled.
  const struct {
    const char* name;
    EditPaneKind kind;
    const char* text;
    int32_t start, length;
    bool acceptTabs;
    int32_t key;
    bool handled;
    const char* allow;  // the AllowTextChange call, or "" for none
    const char* after;  // the text afterwards
    bool readOnly = false;
  } cases[] = {
      {"backspace", kOneLine, "abc", 3, 0, false, 8, false, "Allow 2,1,2,\"\",8", "abc"},
      {"backspace at 0", kOneLine, "abc", 0, 0, false, 8, false, "", "abc"},
      {"backspace on a selection", kOneLine, "abc", 0, 2, false, 8, false, "Allow 0,2,0,\"\",8",
       "abc"},
      {"delete", kOneLine, "abc", 1, 0, false, 127, false, "Allow 1,1,1,\"\",127", "abc"},
      {"delete at the end", kMultiLine, "abc", 3, 0, false, 127, false, "", "abc"},
      {"printable", kMultiLine, "abc", 1, 1, false, 'x', false, "Allow 1,1,1,\"x\",120", "abc"},
      {"return in one line", kOneLine, "abc", 1, 0, false, 13, false, "", "abc"},
      {"return in a text view", kMultiLine, "abc", 1, 1, false, 13, true, "", "a\nc"},
      {"tab accepted", kOneLine, "abc", 1, 0, true, 9, true, "", "a\tbc"},
      {"tab accepted on a selection", kMultiLine, "abc", 0, 2, true, 9, true, "", "\tc"},
      {"tab left to the window", kOneLine, "abc", 1, 0, false, 9, false, "", "abc"},
      {"escape", kOneLine, "abc", 1, 0, false, 27, false, "", "abc"},
      // A read-only field takes no edit from a key: the window has them.
      {"return in a read-only text view", kMultiLine, "abc", 1, 1, false, 13, false, "", "abc",
       true},
      {"tab accepted by a read-only field", kOneLine, "abc", 1, 0, true, 9, false, "", "abc", true},
      {"printable in a read-only field", kOneLine, "abc", 1, 0, false, 'x', false, "", "abc", true},
      {"backspace in a read-only field", kMultiLine, "abc", 3, 0, false, 8, false, "", "abc",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDelegate delegate;
    EditControlGTK* pane = NewPane(c.kind, &delegate);
    pane->SetAcceptTabs(c.acceptTabs);
    pane->SetReadOnly(c.readOnly);
    pane->SetText(string(c.text));
    pane->SetSelection(c.start, c.start + c.length);
    // The calls made by setting the text and the selection are let out here and then dropped, so
    // that the first call left in the list is the one KeyDown makes.
    pane->CheckSelectionChanged();
    delegate.calls.clear();
    // KeyDown is called directly and no GTK event follows. Where it returns false the edit is left
    // to the widget, which never sees the key here, so the text stays abc.
    EXPECT_EQ(c.handled, pane->KeyDown(c.key, 0, 0));
    ASSERT_FALSE(delegate.calls.empty());
    EXPECT_EQ("KeyDown " + std::to_string(c.key) + " 0", delegate.calls[0]);
    // Stays empty when the delegate was not asked, which matches the "" in the table. The rfind
    // from position 0 only matches calls that begin with Allow.
    std::string allow;
    for (const std::string& call : delegate.calls)
      if (call.rfind("Allow", 0) == 0) allow = call;
    EXPECT_EQ(c.allow, allow);
    EXPECT_EQ(c.after, Bytes(pane->GetText(kEncodingUTF8)));
  }
  // The tab goes in before the cursor, which moves past it.
  EditControlGTK* pane = NewPane(kOneLine);
  pane->SetAcceptTabs(true);
  pane->SetText(string("ab"));
  pane->SetSelStart(1);
  EXPECT_TRUE(pane->KeyDown(9, 0, 0));
  EXPECT_EQ(2, pane->GetSelStart());
}

TEST_F(EditControlTest, TheDelegateDecidesWhetherTheWidgetSeesTheKey) {
  RecordingDelegate delegate;
  EditControlGTK* pane = NewPane(kOneLine, &delegate);
  // The key code and the modifiers arrive apart: the delegate gets the high byte of the modifier
  // word, 0x0200 giving 2. It neither takes the key nor allows the change, so the key goes on to
  // the widget.
  EXPECT_FALSE(pane->KeyDown('x', 0x0200, 0));
  EXPECT_EQ("KeyDown 120 2", delegate.calls[0]) << "the modifier byte: Shift";
  delegate.allow = true;  // the delegate made the edit itself
  EXPECT_TRUE(pane->KeyDown('x', 0, 0));
  delegate.calls.clear();
  delegate.consumeKeys = true;  // the application's KeyDown took the key
  EXPECT_TRUE(pane->KeyDown('y', 0, 0));
  // A key taken by the delegate's KeyDown ends there: the question about the edit is not put at
  // all.
  EXPECT_EQ(0, delegate.Count("Allow"));

  // Without a delegate GTK handles everything but the pane's own keys.
  EditControlGTK* alone = NewPane(kMultiLine);
  EXPECT_FALSE(alone->KeyDown('x', 0, 0));
  EXPECT_FALSE(alone->KeyDown(8, 0, 0));
  EXPECT_TRUE(alone->KeyDown(13, 0, 0));
}

TEST_F(EditControlTest, AHandlerThatClosesThePaneEndsTheKeyThere) {
  RecordingDelegate delegate;
  EditControlGTK* pane = NewPane(kOneLine, &delegate);
  pane->SetText(string("abc"));
  pane->SetSelStart(3);
  // Follows the pane without relying on the raw pointer, which must not be used once the handler
  // has closed the pane.
  PaneRef ref(pane);
  // Closes the pane while KeyDown is still running on it. KeyDown has to notice this and return
  // true, otherwise its caller would pass the key on to a widget that is gone.
  delegate.onAllow = [](EditControl* p) { p->Close(); };
  EXPECT_TRUE(pane->KeyDown(8, 0, 0)) << "handled: nothing is left to edit";
  EXPECT_FALSE(ref) << "the pane went once the handler returned";
}

TEST_F(EditControlTest, TheSelectionWatchReportsEachMoveOnce) {
  RecordingDelegate delegate;
  EditControlGTK* pane = NewPane(kMultiLine, &delegate);
  pane->SetText(string("some text"));
  pane->CheckSelectionChanged();  // the cursor went to the end
  delegate.calls.clear();
  pane->CheckSelectionChanged();
  EXPECT_TRUE(delegate.calls.empty()) << "nothing moved";
  pane->SetSelection(2, 6);
  // The second call finds the same selection and adds nothing, so both reports appear once, the
  // menus before the selection.
  pane->CheckSelectionChanged();
  pane->CheckSelectionChanged();
  EXPECT_EQ((std::vector<std::string>{"EnableMenuItems", "SelectionChanged"}), delegate.calls);
  delegate.calls.clear();
  // The start stays at 2 and only the length drops from 4 to 2: the watch has to compare both.
  pane->SetSelection(2, 4);  // same start, other length
  pane->CheckSelectionChanged();
  EXPECT_EQ((std::vector<std::string>{"EnableMenuItems", "SelectionChanged"}), delegate.calls);
  EXPECT_EQ(0, delegate.Count("TextChanged")) << "no text changed meanwhile";
}

TEST_F(EditControlTest, EveryChangeOfTheTextIsReported) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    RecordingDelegate delegate;
    EditControlGTK* pane = NewPane(k.kind, &delegate);
    pane->SetText(string("abc"));
    // Only a lower bound, since setting a whole text may be reported in more than one step. The
    // single edits further down are counted exactly.
    EXPECT_GE(delegate.Count("TextChanged"), 1);
    delegate.calls.clear();
    pane->SetSelection(0, 1);
    pane->Clear();
    // Clear removes the selected a and leaves bc with the cursor at 0. The xy then goes in there
    // as one more change, which makes the running count 2.
    EXPECT_EQ(1, delegate.Count("TextChanged"));
    pane->SetSelText(string("xy"));
    EXPECT_EQ(2, delegate.Count("TextChanged"));
    EXPECT_EQ("xybc", Bytes(pane->GetText(kEncodingUTF8)));
  }
}

TEST_F(EditControlTest, MenusGoToTheDelegateFirstThenToTheContainer) {
  RecordingDelegate delegate;
  EditControlGTK* pane = NewPane(kOneLine, &delegate);
  pane->EnableMenuItems();
  EXPECT_EQ((std::vector<std::string>{"EnableMenuItems"}), delegate.calls);
  EXPECT_FALSE(pane->HandleMenuCommand(nullptr));
  delegate.handleMenus = true;
  EXPECT_TRUE(pane->HandleMenuCommand(nullptr));
  // The delegate was asked both times, also when it declined and the command went on.
  EXPECT_EQ(2, delegate.Count("MenuCommand"));
}

TEST_F(EditControlTest, FocusFollowsTheRefusalFlagAndEveryContainer) {
  EditControlGTK* pane = NewPane(kOneLine);
  EXPECT_TRUE(pane->CanTakeFocus());
  pane->SetRefusesFocus(true);
  EXPECT_FALSE(pane->CanTakeFocus());
  pane->SetRefusesFocus(false);
  pane->SetEnabled(false, false);
  EXPECT_FALSE(pane->CanTakeFocus());

  // A pane in a hidden group: its own state says shown, its group's not.
  ContainerPane* group = new ContainerPane(window, 0, R(220, 10, 390, 290));
  EditControlGTK* inside = EditControlGTKCreate(nullptr, window, 0, R(230, 20, 380, 60), true,
                                                FontSpec(), kMultiLine);
  ASSERT_EQ(group, inside->GetParent());
  EXPECT_TRUE(inside->CanTakeFocus()) << "the widget's own can-focus flag is not asked";
  group->ChangeState(kPaneStateHide);
  inside->ChangeState(kPaneStateShow);
  EXPECT_FALSE(inside->CanTakeFocus());
}

TEST_F(EditControlTest, ClosingLetsTheOwnerGoFirst) {
  // A made-up address that is only compared and handed on, never followed. Both callbacks ignore
  // it.
  RuntimeObject* owner = reinterpret_cast<RuntimeObject*>(0x1234);
  static int released = 0;
  // The counter is static so that lambdas without captures can reach it. It would keep its value
  // if the test ran again in the same process, hence the reset.
  released = 0;
  EditControlGTK* holding = NewPane(kOneLine);
  holding->SetOwnerControl(owner, [](RuntimeObject*, EditControl*) {
    released++;
    return true;  // it held a StyledText on the pane
  });
  EditControlGTK* other = NewPane(kMultiLine);
  other->SetOwnerControl(owner, [](RuntimeObject*, EditControl*) {
    released++;
    return false;
  });
  // The locks keep both pane objects alive past Close, so that their owner links can still be
  // read. Each is given back at the end, after which the pointers are no longer used.
  holding->Lock();
  other->Lock();
  holding->Close();
  other->Close();
  EXPECT_EQ(2, released);
  EXPECT_EQ(nullptr, holding->OwnerControl());
  EXPECT_EQ(owner, other->OwnerControl()) << "an owner without StyledText keeps its link";
  holding->Unlock();
  other->Unlock();
}

TEST(EditControlBase, NeutralStylesAndTheDelegatesDefaults) {
  REQUIRE_DISPLAY();
  EditTestWindow* window = new EditTestWindow();
  EditControl* pane =
      EditControlGTKCreate(nullptr, window, 0, R(0, 0, 50, 20), true, FontSpec(), kMultiLine);
  // Reads the pane through the interface a StyledText uses. On a pane without styles each query
  // gives a neutral answer: zero, false, null or an empty ASCII string.
  StyledTextDelegate* styles = pane;
  EXPECT_EQ(0, styles->GetStyleRunCount());
  EXPECT_FALSE(styles->GetRangeBold(0, 1));
  EXPECT_EQ(0, styles->GetRangeSize(0, 1));
  EXPECT_EQ(nullptr, styles->GetStyleRun(0));
  string font = styles->GetRangeFont(0, 1);
  EXPECT_TRUE(font.IsEmpty());
  EXPECT_EQ(kEncodingASCII, font.Encoding());
  EXPECT_EQ(nullptr, pane->NewStyledTextPrinter());
  window->Close();

  // KeyDownString goes to KeyDown with the key's first MacRoman byte.
  struct Keys : EditControlDelegate {
    bool KeyDown(EditControl*, uint8_t c, uint8_t m, uint16_t e) override {
      seen = c;
      return c == 0x8E;
    }
    // Starts at -1 so that the 0 passed for an empty string shows that KeyDown was really called.
    int seen = -1;
  } keys;
  EXPECT_FALSE(keys.KeyDownString(nullptr, string(), 0, 0));
  EXPECT_EQ(0, keys.seen);
  // The first byte is taken after conversion to MacRoman: é is 0x8E there, while its first UTF-8
  // byte is 0xC3. The result of KeyDown is passed back, so this call returns true.
  EXPECT_TRUE(keys.KeyDownString(nullptr, UTF8("\xC3\xA9t\xC3\xA9"), 0, 0));  // "été"
  EXPECT_EQ(0x8E, keys.seen);
}

TEST(EditTextFromFileBytes, EveryByteOfAFileBecomesText) {
  const std::string fffd = "\xEF\xBF\xBD";
  // Without a charset, bytes that are valid UTF-8 stay as they are and the others here are read as
  // Latin-1. With UTF-8 named there is no such fallback: each bad byte, also a sequence cut off at
  // the end, becomes U+FFFD. Texts with a zero byte give their length, as a plain literal would
  // end there.
  const struct {
    const char* name;
    std::string bytes;
    const char* charset;
    std::string text;
  } cases[] = {
      {"UTF-8", "h\xC3\xA9 \xE2\x82\xAC", nullptr, "h\xC3\xA9 \xE2\x82\xAC"},
      {"Latin-1", "caf\xE9 \xE0 \xFF", nullptr, "caf\xC3\xA9 \xC3\xA0 \xC3\xBF"},
      {"a zero byte", std::string("a\0b", 3), nullptr, "a" + fffd + "b"},
      {"UTF-8 with a zero byte", std::string("\xC3\xA9\0", 3), nullptr, "\xC3\xA9" + fffd},
      {"Latin-1 with a zero byte", std::string("\xE9\0", 2), nullptr, "\xC3\xA9" + fffd},
      {"no conversion", "a\xFF\xC3\xA9z\xC3", "UTF-8", "a" + fffd + "\xC3\xA9z" + fffd},
      {"empty", "", nullptr, ""},
  };
  for (const auto& c : cases) {
    string text;
    ASSERT_TRUE(EditTextFromFileBytes(c.bytes.data(), (int64_t)c.bytes.size(), &text, c.charset))
        << c.name;
    EXPECT_EQ(c.text, Bytes(text)) << c.name;
    if (!c.text.empty()) EXPECT_EQ(kEncodingUTF8, text.Encoding()) << c.name;
  }
}

TEST_F(EditControlTest, FilesThroughStreamsRoundTripAndFailuresLeaveTheTextAlone) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    EditControlGTK* pane = NewPane(k.kind);
    pane->SetText(UTF8("\xC3\xA9\xE2\x82\xAC"));  // "é€"
    MemoryStream out;
    EXPECT_TRUE(pane->SaveText(&out));
    EXPECT_EQ("\xC3\xA9\xE2\x82\xAC", out.data) << "UTF-8 bytes, no terminator";
    // Another text goes in between, so that the one read back can only have come from the stream.
    pane->SetText(string("other"));
    EXPECT_TRUE(pane->LoadText(&out));
    EXPECT_EQ("\xC3\xA9\xE2\x82\xAC", Bytes(pane->GetText(kEncodingUTF8)));

    EXPECT_FALSE(pane->LoadText(nullptr));
    EXPECT_FALSE(pane->SaveText(nullptr));
    MemoryStream failing("never read");
    failing.failRead = 5;
    EXPECT_FALSE(pane->LoadText(&failing));
    MemoryStream full;
    full.failWrite = 28;
    EXPECT_FALSE(pane->SaveText(&full));
    EXPECT_EQ("\xC3\xA9\xE2\x82\xAC", Bytes(pane->GetText(kEncodingUTF8))) << "unchanged";

    // An empty stream is no failure: loading it succeeds and empties the pane, unlike the failed
    // loads above.
    MemoryStream empty;
    EXPECT_TRUE(pane->LoadText(&empty));
    EXPECT_EQ(0, pane->GetTextLength());
    MemoryStream nothing;
    EXPECT_TRUE(pane->SaveText(&nothing));
    EXPECT_EQ("", nothing.data);
  }
  // An entry holds 65,534 bytes of UTF-8: a longer file is refused whole
  // rather than cut off.
  EditControlGTK* entry = NewPane(kOneLine);
  entry->SetText(string("kept"));
  std::string wide;
  // Makes 65,536 bytes from 32,768 characters, so the bytes are over the limit while the
  // characters are far below it. The 65,535 x's are over by a single byte.
  for (int i = 0; i < 32768; ++i) wide += "\xC3\xA9";
  for (const std::string& bytes : {std::string(65535, 'x'), wide}) {
    MemoryStream tooLong(bytes);
    EXPECT_FALSE(entry->LoadText(&tooLong));
    EXPECT_EQ("kept", Bytes(entry->GetText(kEncodingUTF8)));
  }
  // Dropping one é leaves 65,534 bytes, exactly the limit, and 32,767 characters.
  MemoryStream fits(wide.substr(2));
  EXPECT_TRUE(entry->LoadText(&fits));
  EXPECT_EQ(32767, entry->GetTextLength());
}

// A port that keeps what it is asked to draw.
class RecordingPort : public Graphics {
 public:
  // No real drawing surface stands behind the port. The overrides only collect the text, and
  // TextAscent gives a fixed 10 so that no font has to be measured.
  RecordingPort() : Graphics(nullptr) {}
  void DrawString(const string& text, int32_t x, int32_t y) override { drawn += Bytes(text); }
  void DrawStringWrapped(const string& text, const QN::Rect&, int32_t alignment) override {
    drawn += Bytes(text);
    this->alignment = alignment;
  }
  int32_t TextAscent() override { return 10; }
  std::string drawn;
  // Stays -1 unless the wrapped drawing call is used, as only that one passes an alignment.
  int32_t alignment = -1;
};

TEST_F(EditControlTest, DrawnIntoAPortAFieldShowsWhatItsWidgetShows) {
  RegisterGraphicsLayer();
  EditControlGTK* secret = NewPane(kOneLine);
  secret->SetText(string("secret"));
  secret->SetPassword(true);
  RecordingPort port;
  secret->DrawChildren(&port);
  EXPECT_EQ(std::string::npos, port.drawn.find("secret")) << port.drawn;
  // The mask character is read from the entry, since it can differ between systems. Eight bytes
  // are room enough for one character in UTF-8, and six copies stand for the six letters of the
  // text.
  gunichar mask = gtk_entry_get_invisible_char(GTK_ENTRY(secret->Entry()));
  char bytes[8];
  std::string one(bytes, g_unichar_to_utf8(mask, bytes));
  std::string six;
  for (int i = 0; i < 6; ++i) six += one;
  EXPECT_EQ(six, port.drawn);

  EditControlGTK* view = NewPane(kMultiLine);
  view->SetText(string("two\nlines"));
  view->SetAlignment(kEditAlignCenter);
  RecordingPort viewPort;
  // A text view draws through the wrapped call, which is how the alignment reaches the port. The
  // line feed stays in the text.
  view->DrawChildren(&viewPort);
  EXPECT_EQ("two\nlines", viewPort.drawn);
  EXPECT_EQ(kEditAlignCenter, viewPort.alignment);
}

}  // namespace
