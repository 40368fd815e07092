// A multi-line edit pane against a bare GtkTextView on the same 1 MB text:
// the file loaded into the field (LoadText from a data file, against fread,
// a UTF-8 check and gtk_text_buffer_set_text), then 1 MB more appended in
// 4 KB pieces (SelStart at the end and SelText, against placing the cursor
// at the end iterator, inserting there and scrolling to it). Both show the
// same widgets in the same size and font on a window, and both count the
// buffer's changes (the pane through its delegate). Only the calls are
// timed: each round's deferred layout and drawing are done, untimed, before
// the next. The texts are compared at the end, so the work is used.
//
// Where i386 runs under the emulator, the guest instructions of one round
// of each are counted too (BenchInstructions.h).
//
// Needs a display: xvfb-run -a build/bench/bench_editfield [rounds]
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "controls/editcontrol/EditControlDelegate.h"
#include "controls/editcontrol/EditControlGTK.h"
#include "graphics/GraphicsLayer.h"
#include "support/streams/DataFile.h"
#include "ui/UILayer.h"
#include "ui/subpane/WindowPane.h"

namespace {

constexpr size_t kTextBytes = 1 << 20;
constexpr size_t kPieceBytes = 4096;
constexpr int kWidth = 500, kHeight = 400;

std::string MakeText(size_t bytes) {
  const char* words[] = {"field", "d\xC3\xA9j\xC3\xA0", "text", "\xE2\x82\xAC" "42", "lines",
                         "wrap", "na\xC3\xAFve", "of", "the", "benchmark"};
  std::string text;
  unsigned seed = 7;
  while (text.size() < bytes) {
    seed = seed * 1103515245u + 12345u;
    text += words[(seed >> 8) % 10];
    text += (seed >> 16) % 11 == 0 ? "\n" : " ";
  }
  return text;
}

// Appended pieces that end on whole characters.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.size(), at + kPieceBytes);
    while (end < text.size() && (text[end] & 0xC0) == 0x80) ++end;
    pieces.push_back(text.substr(at, end - at));
    at = end;
  }
  return pieces;
}

// A window pane whose content is a GtkFixed in a GtkWindow, as the
// application's windows are.
class BenchWindow : public WindowPane {
 public:
  BenchWindow() : WindowPane(QN::Rect{0, 0, kHeight + 20, kWidth + 20}) {
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_window_set_default_size(GTK_WINDOW(top), kWidth + 20, kHeight + 20);
    gtk_container_add(GTK_CONTAINER(top), fixed);
    SetWindowWidgets(top, nullptr, fixed);
  }
};

void Settle() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  gdk_display_sync(gdk_display_get_default());
}

struct Counting : EditControlDelegate {
  void TextChanged(EditControl*) override { ++changes; }
  long changes = 0;
};

void CountChange(GtkTextBuffer*, long* changes) { ++*changes; }

GtkWidget* ShowWindow(GtkWidget* content) {
  GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(top), kWidth + 20, kHeight + 20);
  gtk_container_add(GTK_CONTAINER(top), content);
  gtk_widget_show_all(top);
  return top;
}

class Bench {
 public:
  Bench(const std::string& path, const std::string& text) : mPath(path) {
    for (const std::string& piece : Pieces(text)) {
      mPeerPieces.push_back(piece);
      mOurPieces.push_back(string(piece.data(), (int32_t)piece.size(), kEncodingUTF8));
    }
    FontSpec font;  // the pane's default font, given to the peer's view too
    mWindow = new BenchWindow();
    mPane = EditControlGTKCreate(&mDelegate, mWindow, 0, QN::Rect{10, 10, kHeight, kWidth}, true,
                                 font, EditPaneKind{true, false, true, false});
    gtk_widget_show_all(mWindow->TopLevel());

    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_ETCHED_IN);
    gtk_widget_set_size_request(scrolled, kWidth - 10, kHeight - 10);
    mView = gtk_text_view_new();
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(mView), GTK_WRAP_WORD_CHAR);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(mView), 2);
    gtk_text_view_set_right_margin(GTK_TEXT_VIEW(mView), 2);
    gtk_container_add(GTK_CONTAINER(scrolled), mView);
    mBuffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(mView));
    g_signal_connect(mBuffer, "changed", G_CALLBACK(CountChange), &mPeerChanges);
    ShowWindow(scrolled);
    Settle();
  }

  void Ours() {
    DataFile* file = NewDataFile();
    if (!file->Open(mPath.c_str(), kDataFileReadPermission) || !mPane->LoadText(file)) Fail("load");
    file->Close();
    delete file;
    for (const string& piece : mOurPieces) {
      mPane->SetSelStart(mPane->GetTextLength());
      mPane->SetSelText(piece);
    }
  }

  void Peer() {
    FILE* in = fopen(mPath.c_str(), "rb");
    if (!in) Fail("open");
    std::string bytes;
    char chunk[1 << 16];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    fclose(in);
    if (!g_utf8_validate(bytes.data(), (gssize)bytes.size(), nullptr)) Fail("utf-8");
    gtk_text_buffer_set_text(mBuffer, bytes.data(), (gint)bytes.size());
    GtkTextMark* insert = gtk_text_buffer_get_insert(mBuffer);
    for (const std::string& piece : mPeerPieces) {
      GtkTextIter end;
      gtk_text_buffer_get_end_iter(mBuffer, &end);
      gtk_text_buffer_place_cursor(mBuffer, &end);
      gtk_text_buffer_insert_at_cursor(mBuffer, piece.data(), (gint)piece.size());
      gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(mView), insert, 0.0, FALSE, 0.0, 0.0);
    }
  }

  // Both hold the same text, and both saw changes.
  bool Same() {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(mBuffer, &start, &end);
    gchar* peer = gtk_text_buffer_get_text(mBuffer, &start, &end, FALSE);
    string ours = mPane->GetText(kEncodingUTF8);
    bool same = std::string(peer) == std::string(ours.CString(), ours.Length());
    g_free(peer);
    return same && mDelegate.changes > 0 && mPeerChanges > 0;
  }

 private:
  [[noreturn]] static void Fail(const char* what) {
    fprintf(stderr, "bench_editfield: %s failed\n", what);
    exit(1);
  }

  std::string mPath;
  std::vector<string> mOurPieces;
  std::vector<std::string> mPeerPieces;
  Counting mDelegate;
  WindowPane* mWindow;
  EditControlGTK* mPane;
  GtkWidget* mView;
  GtkTextBuffer* mBuffer;
  long mPeerChanges = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "bench_editfield: no display\n");
    return 1;
  }
  RegisterGraphicsLayer();
  RegisterUILayer();
  std::string text = MakeText(kTextBytes);
  char path[] = "/tmp/qn_bench_editfield_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0 || write(fd, text.data(), text.size()) != (ssize_t)text.size()) return 1;
  close(fd);
  Bench bench(path, text);

  if (BenchCountingRun(argc, argv)) {
    // One round of each first: the fonts, glyphs and caches both share.
    bench.Ours();
    Settle();
    bench.Peer();
    Settle();
    BenchMarkStart(1);
    bench.Ours();
    BenchMarkStop(1);
    Settle();
    BenchMarkStart(2);
    bench.Peer();
    BenchMarkStop(2);
    Settle();
    unlink(path);
    return 0;
  }

  int rounds = argc > 1 ? atoi(argv[1]) : 3;
  if (rounds < 1) rounds = 1;
  // The best of the rounds, taken in turn; the deferred work of each is
  // done before the next starts, untimed.
  double ours = 1e9, peer = 1e9;
  for (int i = 0; i < rounds; ++i) {
    double start = BenchNow();
    bench.Ours();
    ours = std::min(ours, BenchNow() - start);
    Settle();
    start = BenchNow();
    bench.Peer();
    peer = std::min(peer, BenchNow() - start);
    Settle();
  }
  bool same = bench.Same();
  unlink(path);
  if (!same) {
    fprintf(stderr, "bench_editfield: the two texts differ\n");
    return 1;
  }
  printf("load 1 MB + append 1 MB   edit pane %8.1f ms   GtkTextView %8.1f ms\n", ours * 1e3,
         peer * 1e3);
  printf("ratio editfield_load_append %.3f\n", ours / peer);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(1) && counts.count(2) && counts[2] > 0) {
    printf("guest instructions        edit pane %10.0f   GtkTextView %10.0f\n", counts[1],
           counts[2]);
    printf("ratio editfield_load_append_insns %.3f\n", counts[1] / counts[2]);
  }
  return 0;
}
