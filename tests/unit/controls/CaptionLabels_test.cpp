// The labels of captions and static texts hold what their room can show:
// a control's caption of a megabyte hands GTK a few hundred characters to
// lay out, the pane keeps the whole, and a pane made wider shows more.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <string.h>

#include <functional>
#include <string>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "controls/checkbox/CheckBoxPane.h"
#include "controls/groupbox/GroupBoxPane.h"
#include "controls/panels/PanelPanes.h"
#include "controls/pushbutton/PushButtonPane.h"
#include "controls/radiobutton/RadioButtonPane.h"
#include "controls/statictext/StaticTextPane.h"
#include "graphics/fonts/FontSpec.h"
#include "ui/GtkWindowPane.h"

namespace {

// "wide words " up to a megabyte, a second line after it.
string LongCaption() {
  // The loop stops at the first multiple of 11 bytes that reaches 1,048,576: 95,326 rounds give
  // 1,048,586 bytes, and the second line brings the total to 1,048,598.
  std::string text;
  while (text.size() < (1u << 20)) text += "wide words ";
  text += "\nsecond line";
  return string(text.data(), (int32_t)text.size(), kEncodingUTF8);
}

struct Kind {
  // Shown in the trace when a check fails, and also compared in the mnemonic test: renaming "tab"
  // would change what that test expects.
  const char* name;
  // Makes the pane on the window with the caption; gives its label and a
  // reader of the whole caption the pane keeps.
  std::function<SubPane*(SubPane* window, const string& caption, GtkWidget** label,
                         std::function<int32_t()>* kept)>
      make;
};

// Works for panes whose widget is a GtkBin with the label as its direct child. The bin keeps
// ownership, so the pointer is good only while the child stays in it.
GtkWidget* Child(SubPane* pane) { return gtk_bin_get_child(GTK_BIN(pane->GetWidget())); }

// The readers capture the raw pane pointer, so they may be called only while the pane lives, here
// before TearDown closes the window.
const Kind kKinds[] = {
    {"push button",
     [](SubPane* window, const string& caption, GtkWidget** label, std::function<int32_t()>* kept) {
       PushButton* pane = PushButtonNew(nullptr, FontSpec(), window, 0, R(10, 10, 210, 40), caption);
       *label = Child(pane);
       *kept = [pane] { return pane->Caption().Length(); };
       return (SubPane*)pane;
     }},
    {"check box",
     [](SubPane* window, const string& caption, GtkWidget** label, std::function<int32_t()>* kept) {
       CheckBox* pane =
           CheckBoxNew(nullptr, FontSpec(), window, 0, R(10, 10, 210, 40), caption, false);
       *label = Child(pane);
       *kept = [pane] { return pane->Caption().Length(); };
       return (SubPane*)pane;
     }},
    {"radio button",
     [](SubPane* window, const string& caption, GtkWidget** label, std::function<int32_t()>* kept) {
       RadioButton* pane =
           RadioButtonNew(nullptr, FontSpec(), window, 0, R(10, 10, 210, 40), caption, false);
       *label = Child(pane);
       *kept = [pane] { return pane->Caption().Length(); };
       return (SubPane*)pane;
     }},
    {"static text",
     [](SubPane* window, const string& caption, GtkWidget** label, std::function<int32_t()>* kept) {
       StaticText* pane = StaticTextNew(nullptr, window, 0, R(10, 10, 210, 40));
       pane->SetText(caption);
       *label = pane->GetWidget();
       *kept = [pane] { return pane->Text().Length(); };
       return (SubPane*)pane;
     }},
    {"multiline static text",
     [](SubPane* window, const string& caption, GtkWidget** label, std::function<int32_t()>* kept) {
       StaticText* pane = StaticTextNew(nullptr, window, 0, R(10, 10, 210, 40));
       // Set before the text, so SetText meets a pane that is already multiline.
       pane->SetMultiline(true);
       pane->SetText(caption);
       *label = pane->GetWidget();
       *kept = [pane] { return pane->Text().Length(); };
       return (SubPane*)pane;
     }},
    {"group box",
     [](SubPane* window, const string& caption, GtkWidget** label, std::function<int32_t()>* kept) {
       // A frame keeps its caption in a separate label widget, not as its bin child, so Child()
       // would not find it.
       GroupBox* pane = GroupBoxNew(window, 0, R(10, 10, 210, 40), caption, FontSpec(), nullptr);
       *label = gtk_frame_get_label_widget(GTK_FRAME(pane->GetWidget()));
       *kept = [pane] { return pane->GetCaption().Length(); };
       return (SubPane*)pane;
     }},
    {"tab",
     [](SubPane* window, const string& caption, GtkWidget** label, std::function<int32_t()>* kept) {
       TabPanel* pane =
           TabPanelNewPane(nullptr, FontSpec(), window, 0, R(10, 10, 210, 40), nullptr, 0, true);
       // Takes page 0, so the caption under test lands on page 1, the index used for both the
       // label and the reader.
       pane->AppendTab(string("first"));
       pane->AppendTab(caption);
       GtkNotebook* notebook = GTK_NOTEBOOK(pane->GetWidget());
       *label = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, 1));
       *kept = [pane] { return pane->Caption(1).Length(); };
       return (SubPane*)pane;
     }},
    {"tab whose caption was set",
     [](SubPane* window, const string& caption, GtkWidget** label, std::function<int32_t()>* kept) {
       TabPanel* pane =
           TabPanelNewPane(nullptr, FontSpec(), window, 0, R(10, 10, 210, 40), nullptr, 0, true);
       pane->AppendTab(string("first"));
       // Pushes "first" from page 0 to page 1, so SetCaption must reach a tab whose index has
       // changed since it was appended.
       pane->InsertTab(0, string("zero"));
       pane->SetCaption(1, caption);
       GtkNotebook* notebook = GTK_NOTEBOOK(pane->GetWidget());
       *label = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, 1));
       *kept = [pane] { return pane->Caption(1).Length(); };
       return (SubPane*)pane;
     }},
};

// Counts bytes, which equal characters here as the captions are ASCII. A null text gives -1, which
// fails the lower bound of the test instead of crashing in strlen.
int32_t Held(GtkWidget* label) {
  const char* text = gtk_label_get_text(GTK_LABEL(label));
  return text ? (int32_t)strlen(text) : -1;
}

class CaptionLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = new GtkWindowPane(R(0, 0, 800, 300));
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp ended early, and then no window was made.
    if (window) window->Close();
  }
  GtkWindowPane* window = nullptr;
};

TEST_F(CaptionLabels, ALabelHoldsWhatItsRoomCanShowAndThePaneTheWhole) {
  string caption = LongCaption();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    GtkWidget* label = nullptr;
    std::function<int32_t()> kept;
    SubPane* pane = kind.make(window, caption, &label, &kept);
    ASSERT_TRUE(label);
    int32_t held = Held(label);
    // 200 x 30 pixels: a few hundred characters at the most (a line of
    // 200 characters at one pixel each, a few lines).
    EXPECT_GT(held, 20);
    EXPECT_LT(held, 2000);
    // Only the first 15 characters are compared, because where the text is cut depends on the kind
    // and the font.
    EXPECT_EQ(strncmp(gtk_label_get_text(GTK_LABEL(label)), "wide words wide", 15), 0);
    EXPECT_EQ(kept(), caption.Length());
    // Wider, the pane shows more of it.
    pane->SetBounds(R(10, 10, 790, 40), false);
    // The same label pointer is read again, so a resize has to refill the existing label, not
    // replace it. The added text must come from the caption the pane keeps, as the label held just
    // the start.
    EXPECT_GT(Held(label), held);
    // The width goes from 200 to 780 pixels, 3.9 times as much, and the bound grows four times,
    // from 2000 to 8000.
    EXPECT_LT(Held(label), 8000);
    EXPECT_EQ(kept(), caption.Length());
  }
}

TEST_F(CaptionLabels, AShortCaptionIsHandedWholeWithItsMnemonic) {
  const char* kShort = "Fish && &Chips\nand peas";
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    GtkWidget* label = nullptr;
    std::function<int32_t()> kept;
    kind.make(window, string(kShort), &label, &kept);
    ASSERT_TRUE(label);
    // Tabs appended show an '&' as it is; everything else takes it as a
    // mnemonic mark.
    bool literal = strcmp(kind.name, "tab") == 0;
    // "&&" becomes one '&' and the '&' before "Chips" disappears as the mark, giving "Fish &
    // Chips"; the line break stays. A caption set through SetCaption follows this rule too, so
    // only the kind named exactly "tab" expects the raw text.
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)),
                 literal ? kShort : "Fish & Chips\nand peas");
  }
}

}  // namespace
