// Edit panes typed into and clicked with the real keyboard and pointer
// (xdotool) on a virtual display with a window manager: the keys go through
// the window's key handling to the focused pane, as in an application, and
// the delegate hears what a user's typing does. Saved as edit_panes.png in
// the screenshots folder for people to look at.
#include <gtest/gtest.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <string>

#include "TestWindow.h"
#include "controls/EditControlFixtures.h"
#include "graphics/GraphicsLayer.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/UILayer.h"
#include "ui/subpane/PaneCall.h"
#include "ui/windows/WindowKeys.h"

namespace {

// The window's key handling, as an application window has it.
gboolean WindowKeyPress(GtkWidget*, GdkEventKey* event, TestWindow* window) {
  bool handled = false;
  PaneCallResult call = PaneCallApplication(
      window, [&] { handled = WindowHandleKey(window, event->keyval, event->state); });
  return call == PaneCallResult::kDied || handled;
}

// Counts the button releases a widget has handled.
class Releases {
 public:
  explicit Releases(GtkWidget* widget) : mWidget(widget) {
    // Before GTK's own handler, which stops the emission; after the pane's.
    mId = g_signal_connect(widget, "button-release-event", G_CALLBACK(Count), &count);
  }
  ~Releases() { g_signal_handler_disconnect(mWidget, mId); }
  int count = 0;

 private:
  static gboolean Count(GtkWidget*, GdkEventButton*, int* n) {
    ++*n;
    return FALSE;
  }
  GtkWidget* mWidget;
  gulong mId;
};

std::string Join(const std::vector<std::string>& calls) {
  std::string all;
  for (const std::string& call : calls) all += call + "; ";
  return all;
}

bool Keys(const std::string& xdotoolArguments) {
  return RunCommand("xdotool " + xdotoolArguments);
}

// Sends Escape, which changes nothing, and waits for its report: the keys
// sent before it have then been handled in full, and what they did not do
// can be checked.
bool KeysHandled(RecordingDelegate& delegate) {
  int before = delegate.Count("KeyDown 27");
  return Keys("key Escape") && PumpUntil([&] { return delegate.Count("KeyDown 27") > before; });
}

class EditGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterGraphicsLayer();
    RegisterUILayer();
  }
  void SetUp() override {
    window = new TestWindow(420, 300);
    g_signal_connect(window->TopLevel(), "key-press-event", G_CALLBACK(WindowKeyPress), window);
  }
  void TearDown() override {
    if (window) window->Close();
  }
  EditControlGTK* NewPane(const QN::Rect& bounds, const EditPaneKind& kind,
                          EditControlDelegate* delegate) {
    return EditControlGTKCreate(delegate, window, 0, bounds, true, FontSpec(), kind);
  }
  // Clicks into the pane and waits until it has the keyboard focus and the
  // click is over.
  void Focus(EditControlGTK* pane, int32_t x, int32_t y) {
    GtkWidget* w = pane->Entry() ? pane->Entry() : pane->TextView();
    Releases releases(w);
    ASSERT_TRUE(ClickAt(window, x, y, 1));
    ASSERT_TRUE(PumpUntil([&] { return releases.count == 1; }));
    ASSERT_EQ(static_cast<LoopView*>(pane), RuntimeGetFocusView());
    ASSERT_TRUE(GTK_WIDGET_HAS_FOCUS(w));
  }
  TestWindow* window = nullptr;
};

const EditPaneKind kOneLine{};
const EditPaneKind kMultiLine{true, false, true, false};

TEST_F(EditGui, TypingInAOneLinePaneReportsEachKeyAndEachChange) {
  RecordingDelegate delegate;
  EditControlGTK* pane = NewPane(R(20, 20, 300, 50), kOneLine, &delegate);
  window->Show();
  Focus(pane, 150, 35);
  EXPECT_EQ(1, delegate.Count("GotFocus"));
  delegate.calls.clear();

  ASSERT_TRUE(Keys("type --delay 60 ab"));
  ASSERT_TRUE(PumpUntil([&] { return delegate.Count("TextChanged") == 2; }));
  EXPECT_EQ("ab", Bytes(pane->GetText(kEncodingUTF8)));
  EXPECT_EQ(1, delegate.Count("Allow 0,0,0,\"a\",97"));
  EXPECT_EQ(1, delegate.Count("Allow 1,0,1,\"b\",98"));
  EXPECT_EQ(2, pane->GetSelStart());

  delegate.calls.clear();
  ASSERT_TRUE(Keys("key BackSpace"));
  ASSERT_TRUE(PumpUntil([&] { return delegate.Count("TextChanged") == 1; }));
  EXPECT_EQ(1, delegate.Count("Allow 1,1,1,\"\",8")) << "the one character before the cursor";
  EXPECT_EQ("a", Bytes(pane->GetText(kEncodingUTF8)));

  // Return is no text of a one-line pane: not offered, not inserted.
  delegate.calls.clear();
  ASSERT_TRUE(Keys("key Return"));
  ASSERT_TRUE(PumpUntil([&] { return delegate.Count("KeyDown 13") == 1; }));
  ASSERT_TRUE(KeysHandled(delegate));
  EXPECT_EQ(0, delegate.Count("Allow"));
  EXPECT_EQ(0, delegate.Count("TextChanged"));
  EXPECT_EQ("a", Bytes(pane->GetText(kEncodingUTF8)));

  // Back to the start: Backspace there asks about nothing.
  ASSERT_TRUE(Keys("key Home BackSpace"));
  ASSERT_TRUE(PumpUntil([&] { return delegate.Count("KeyDown 8") == 1; }));
  ASSERT_TRUE(KeysHandled(delegate));
  EXPECT_EQ(0, delegate.Count("Allow"));
  EXPECT_EQ("a", Bytes(pane->GetText(kEncodingUTF8)));

  // The delegate that makes the edit itself keeps the widget from it.
  delegate.allow = true;
  ASSERT_TRUE(Keys("type z"));
  ASSERT_TRUE(PumpUntil([&] { return delegate.Count("Allow 0,0,0,\"z\"") == 1; }));
  ASSERT_TRUE(KeysHandled(delegate));
  EXPECT_EQ("a", Bytes(pane->GetText(kEncodingUTF8)));
}

TEST_F(EditGui, ReturnBreaksTheLineOfAMultiLinePane) {
  RecordingDelegate delegate;
  EditControlGTK* pane = NewPane(R(20, 20, 300, 200), kMultiLine, &delegate);
  window->Show();
  Focus(pane, 150, 100);
  ASSERT_TRUE(Keys("type --delay 60 ab"));
  ASSERT_TRUE(Keys("key Return"));
  ASSERT_TRUE(Keys("type c"));
  ASSERT_TRUE(PumpUntil([&] { return Bytes(pane->GetText(kEncodingUTF8)) == "ab\nc"; }))
      << Bytes(pane->GetText(kEncodingUTF8));
  EXPECT_EQ(0, delegate.Count("Allow 2,0,2,\"\",13")) << "the pane inserts the line feed itself";
  EXPECT_EQ(4, pane->GetSelStart());
  EXPECT_EQ(1, pane->LineNumAtCharPos(4));
  EXPECT_EQ(5, pane->CharPosAtLineNum(7)) << "past the last line: the count plus 1";
}

TEST_F(EditGui, SelectingAndClickingElsewhereReportEachSelectionOnceOnTheRelease) {
  RecordingDelegate delegate;
  EditControlGTK* pane = NewPane(R(20, 20, 380, 50), kOneLine, &delegate);
  pane->SetText(string("the quick brown fox jumps"));
  window->Show();
  Focus(pane, 370, 35);
  delegate.calls.clear();

  // Pressed at the start, dragged over a few words, released: the
  // selection grows while the button is down and is reported once, on the
  // release.
  int32_t sx = 0, sy = 0, ex = 0, ey = 0;
  window->ScreenPoint(26, 35, &sx, &sy);
  window->ScreenPoint(120, 35, &ex, &ey);
  Releases releases(pane->Entry());
  // The button goes up whatever happens here: a test left with it down
  // would spoil the ones after it.
  struct ButtonUp {
    ~ButtonUp() { Keys("mouseup 1"); }
  } up;
  ASSERT_TRUE(Keys("mousemove " + std::to_string(sx) + " " + std::to_string(sy) + " mousedown 1"));
  ASSERT_TRUE(PumpUntil([&] { return delegate.Count("MouseDown") == 1; }));
  // Each move is seen before the next, as the application follows a hand.
  ASSERT_TRUE(Keys("mousemove " + std::to_string(sx + 30) + " " + std::to_string(sy)));
  ASSERT_TRUE(PumpUntil([&] { return pane->GetSelLength() >= 3; }));
  ASSERT_TRUE(Keys("mousemove " + std::to_string(ex) + " " + std::to_string(ey)));
  ASSERT_TRUE(PumpUntil([&] { return pane->GetSelLength() > 8; }))
      << pane->GetSelStart() << "+" << pane->GetSelLength() << ": " << Join(delegate.calls);
  EXPECT_EQ(0, delegate.Count("SelectionChanged")) << "not while the button is down";
  ASSERT_TRUE(Keys("mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return releases.count == 1; }));
  EXPECT_LE(pane->GetSelStart(), 1) << "from where the press was";
  EXPECT_EQ(1, delegate.Count("EnableMenuItems"));
  EXPECT_EQ(1, delegate.Count("SelectionChanged"));
  EXPECT_EQ("SelectionChanged", delegate.calls.back()) << "after EnableMenuItems";

  // A click elsewhere ends the selection: one report, on its release.
  delegate.calls.clear();
  ASSERT_TRUE(ClickAt(window, 300, 35, 1));
  ASSERT_TRUE(PumpUntil([&] { return releases.count == 2; }));
  EXPECT_FALSE(pane->HasSelection());
  EXPECT_EQ(1, delegate.Count("EnableMenuItems"));
  EXPECT_EQ(1, delegate.Count("SelectionChanged"));
}

TEST_F(EditGui, AClaimedClickTracksThePointerAndEndsInMouseUp) {
  RecordingDelegate delegate;
  delegate.claimClicks = true;
  EditControlGTK* pane = NewPane(R(40, 60, 300, 90), kOneLine, &delegate);
  pane->SetText(string("claimed"));
  window->Show();
  pane->SetSelection(2, 5);
  ASSERT_TRUE(ClickAt(window, 100, 70, 1));
  ASSERT_TRUE(PumpUntil([&] { return delegate.Count("MouseUp") == 1; })) << Join(delegate.calls);
  EXPECT_EQ(1, delegate.Count("MouseDown 60,10"));
  EXPECT_EQ(1, delegate.Count("MouseUp 60,10"));
  EXPECT_EQ(nullptr, RuntimeGetTrackingView());
  // GTK never saw the press: the selection stays as it was.
  EXPECT_EQ(2, pane->GetSelStart());
  EXPECT_EQ(3, pane->GetSelLength());
}

// A window to look at: a framed entry, a password entry, a centred
// multi-line pane in a larger serif font, and an entry in white on blue.
TEST_F(EditGui, ScreenshotOfEditPanes) {
  EditControlGTK* plain = NewPane(R(20, 20, 280, 48), kOneLine, nullptr);
  plain->SetText(UTF8("Plain entry: d\xC3\xA9j\xC3\xA0 vu \xE2\x82\xAC"));
  EditControlGTK* password = NewPane(R(20, 60, 280, 88), kOneLine, nullptr);
  password->SetText(string("secret"));
  password->SetPassword(true);
  EditControlGTK* coloured = NewPane(R(20, 100, 280, 128), kOneLine, nullptr);
  coloured->SetText(string("white on blue"));
  coloured->SetTextColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  coloured->SetBackColor(RGBColor{0, 0, 0xFFFF});
  EditControlGTK* multi = NewPane(R(20, 140, 400, 280), kMultiLine, nullptr);
  FontSpec serif;
  serif.name = string("Serif");
  serif.size = 16;
  serif.italic = 1;
  multi->SetFont(serif);
  multi->SetAlignment(kEditAlignCenter);
  multi->SetText(string("A centred multi-line pane\nin an italic serif font\nthat wraps its "
                        "long lines at the edge of the pane without a sideways scroll bar."));
  window->Show();
  ASSERT_TRUE(PumpUntil([&] { return PixelAt(window, 250, 114) == 0x0000FF; }))
      << std::hex << PixelAt(window, 250, 114);

  const char* folder = getenv("QN_SCREENSHOTS");
  std::string path = std::string(folder ? folder : ".") + "/edit_panes.png";
  g_mkdir_with_parents(folder ? folder : ".", 0755);
  g_unlink(path.c_str());
  int32_t x = 0, y = 0;
  window->ScreenPoint(0, 0, &x, &y);
  EXPECT_TRUE(RunCommand("import -window root -crop 420x300+" + std::to_string(x) + "+" +
                         std::to_string(y) + " " + path));
  EXPECT_TRUE(g_file_test(path.c_str(), G_FILE_TEST_EXISTS));
}

}  // namespace
