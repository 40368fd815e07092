// The clipboard on a display: text exchanged with another process (xclip),
// typed data and pictures kept within this one, and a typed-data selection
// that another process owns, which must never be read as a record of ours.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DisplayCheck.h"
#include "DisplayLock.h"
#include "ForeignSelectionOwner.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RGBSurface.h"
#include "objects/core/ObjectRef.h"
#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"
#include "ui/clipboard/Clipboard.h"

namespace {

std::string Text(stringStorage* record) {
  string s = string::Adopt(record);
  return s.IsEmpty() ? std::string() : std::string(s.CString(), (size_t)s.Length());
}

// Runs GTK's loop a while, so that selection requests and clears are
// served.
void Pump(int milliseconds) {
  gint64 end = g_get_monotonic_time() + milliseconds * 1000;
  while (g_get_monotonic_time() < end) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(5000);
  }
}

// Runs GTK's loop until the condition holds or a minute has passed, then
// serves what came meanwhile (the events the server sent before its answer
// to the condition's question); answers whether it held.
template <typename Condition>
bool PumpUntil(Condition done) {
  gint64 end = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < end) Pump(10);
  bool held = done();
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  return held;
}

// Whether this process owns none of the named selections any more (GDK
// knows an owner only when it is one of ours).
bool OwnsNone(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (gdk_selection_owner_get(gdk_atom_intern(name, FALSE))) return false;
  return true;
}

// Standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  pclose(f);
  return out;
}

bool HaveXclip() { return system("command -v xclip >/dev/null 2>&1") == 0; }

// Selections belong to the display, which tests in other processes share.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay() && !getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(HaveDisplay());
    if (!HaveXclip()) GTEST_SKIP() << "xclip is missing";
    lock_ = std::make_unique<DisplayLock>("clipboard");
  }

 private:
  std::unique_ptr<DisplayLock> lock_;
};

TEST(ClipboardText, LineEndsBecomeLinefeedsAndEmptyLinesStay) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\r\nb", "a\nb"},       {"a\rb", "a\nb"},       {"a\n\nb", "a\n\nb"},
      {"a\r\n\r\nb", "a\n\nb"}, {"a\r\r\nb", "a\n\nb"}, {"\r", "\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    string got = ClipboardConvertLineEnds(string(c.in));
    EXPECT_EQ(c.out, got.IsEmpty() ? std::string() : std::string(got.CString())) << c.in;
  }
}

TEST_F(ClipboardTest, TextGoesToOtherApplicationsAndComesBackMarkedUTF8) {
  string text("gr\xC3\xBC\xC3\x9F dich", 11, kEncodingUTF8);
  ClipboardPutText(text.Storage(), false);
  // xclip asks while this process serves the selection.
  std::string seen;
  GThread* reader = g_thread_new("xclip", [](gpointer out) -> gpointer {
    *static_cast<std::string*>(out) = Output("xclip -o -selection clipboard");
    return nullptr;
  }, &seen);
  gint64 end = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (g_get_monotonic_time() < end && seen.empty()) Pump(50);
  g_thread_join(reader);
  EXPECT_EQ("gr\xC3\xBC\xC3\x9F dich", seen);

  ASSERT_EQ(0, system("printf 'from\\r\\nxclip \\303\\251' | xclip -i -selection clipboard"));
  // Until the clipboard holds xclip's text (its background process takes
  // the selection when it gets to it).
  PumpUntil([] {
    string text = string::Adopt(clipboardTextGetter(nullptr, 0));
    return !text.IsEmpty() && std::string(text.CString(), (size_t)text.Length()) ==
                                  "from\r\nxclip \xC3\xA9";
  });
  EXPECT_TRUE(ClipboardHasText());
  string got = string::Adopt(clipboardTextGetter(nullptr, 0));
  EXPECT_EQ("from\r\nxclip \xC3\xA9", std::string(got.CString(), (size_t)got.Length()));
  EXPECT_EQ((uint32_t)kEncodingUTF8, got.Encoding());

  string lines("one\r\ntwo\rthree\n\nfour");
  ClipboardPutText(lines.Storage(), true);
  EXPECT_EQ("one\ntwo\nthree\n\nfour", Text(clipboardTextGetter(nullptr, 0)));
}

TEST_F(ClipboardTest, TypedDataRoundTripsAndIsReplacedByTheNextOfItsType) {
  string type("QNtd"), other("QNnever");
  EXPECT_FALSE(clipboardMacDataAvailable(nullptr, other.Storage()));
  EXPECT_EQ("", Text(clipboardMacData(nullptr, other.Storage())));
  string first("first\0bytes", 11, kEncodingUTF16);
  clipboardAddMacData(nullptr, type.Storage(), first.Storage());
  ASSERT_TRUE(clipboardMacDataAvailable(nullptr, type.Storage()));
  string got = string::Adopt(clipboardMacData(nullptr, type.Storage()));
  EXPECT_EQ(std::string("first\0bytes", 11), std::string(got.CString(), (size_t)got.Length()));
  EXPECT_EQ((uint32_t)kEncodingUTF16, got.Encoding());
  string second("second");
  clipboardAddMacData(nullptr, type.Storage(), second.Storage());
  EXPECT_EQ("second", Text(clipboardMacData(nullptr, type.Storage())));
}

TEST_F(ClipboardTest, ASelectionOwnedByAnotherProcessIsNeverReadAsARecord) {
  string type("TEXT"), data("ours");
  clipboardAddMacData(nullptr, type.Storage(), data.Storage());
  ASSERT_TRUE(clipboardMacDataAvailable(nullptr, type.Storage()));
  // Another process takes "_TEXT" and then "_PictureClipboard", each
  // answering with bytes that a 12- or 16-byte record would read as an
  // address.
  pid_t owner = ForeignOwner({"_TEXT", "_PictureClipboard"});
  ASSERT_GT(owner, 0);
  EXPECT_TRUE(PumpUntil([] { return OwnsNone({"_TEXT", "_PictureClipboard"}); }))
      << "the other process did not take both";
  EXPECT_FALSE(clipboardMacDataAvailable(nullptr, type.Storage()));
  EXPECT_EQ("", Text(clipboardMacData(nullptr, type.Storage())));
  EXPECT_FALSE(clipboardPictureAvailable(nullptr));
  EXPECT_EQ(nullptr, clipboardPictureGetter(nullptr, 0));
  kill(owner, SIGTERM);
  waitpid(owner, nullptr, 0);
}

TEST_F(ClipboardTest, APictureComesBackWithItsSizeAndPixels) {
  ObjectRef picture = ObjectRef::Adopt(newPicture(5, 3, 32));
  ObjectRef surface = ObjectRef::Adopt(pictureRGBSurfaceGetter(picture.Get(), 0));
  ASSERT_TRUE(surface.Get());
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 5; x++)
      rgbSurfaceSetPixel(surface.Get(), x, y, (x * 50) << 16 | (y * 100) << 8 | 0x3C);
  clipboardPictureSetter(nullptr, 0, picture.Get());
  ASSERT_TRUE(clipboardPictureAvailable(nullptr));
  ObjectRef back = ObjectRef::Adopt(clipboardPictureGetter(nullptr, 0));
  ASSERT_TRUE(back.Get());
  EXPECT_EQ(5, pictureWidthGetter(back.Get(), 0));
  EXPECT_EQ(3, pictureHeightGetter(back.Get(), 0));
  ObjectRef backSurface = ObjectRef::Adopt(pictureRGBSurfaceGetter(back.Get(), 0));
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 5; x++)
      EXPECT_EQ((x * 50) << 16 | (y * 100) << 8 | 0x3C,
                rgbSurfaceGetPixel(backSurface.Get(), x, y))
          << x << "," << y;
}

}  // namespace
