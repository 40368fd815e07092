// A styled edit field given 2,000 colours, each over the next of 20 blocks
// of 10 characters of a 200-character text, against a GtkTextView given the
// same colours as GTK's own users give them (a tag made for each colour,
// applied over the block). Both are on a shown window in the same size; a
// round starts from a fresh text and times the 2,000 colours, then the
// drawing is done, untimed. The blocks' colours are compared at the end.
// Prints each side's best time over the rounds (taken in turn), "ratio
// styled_colours_2000 <ours / peer>", and under the emulator the guest
// instructions of one round of each, "ratio styled_colours_2000_insns".
//
// Needs a display: xvfb-run -a build/bench/bench_styled_colours [rounds]
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <string>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "controls/editcontrol/EditControlGTK.h"
#include "graphics/GraphicsLayer.h"
#include "ui/UILayer.h"
#include "ui/subpane/WindowPane.h"

namespace {

constexpr int32_t kColours = 2000, kBlocks = 20, kBlock = 10;
constexpr int kWidth = 400, kHeight = 200;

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

uint32_t Colour(int32_t i) { return 0x010203u * (uint32_t)(i % 80) + (uint32_t)i; }

class Bench {
 public:
  Bench() : mText(kBlocks * kBlock, 'x') {
    FontSpec font;
    mWindow = new BenchWindow();
    mPane = EditControlGTKCreate(nullptr, mWindow, 0, QN::Rect{10, 10, kHeight, kWidth}, true,
                                 font, EditPaneKind{true, true, true, false});
    gtk_widget_show_all(mWindow->TopLevel());
    mPeerWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    mView = gtk_text_view_new();
    gtk_widget_set_size_request(mView, kWidth - 10, kHeight - 10);
    gtk_container_add(GTK_CONTAINER(mPeerWindow), mView);
    gtk_widget_show_all(mPeerWindow);
    Settle();
  }

  void Ours() {
    mPane->SetText(string(mText.c_str()));
    for (int32_t i = 0; i < kColours; ++i)
      mPane->SetRangeColor((i % kBlocks) * kBlock, kBlock, Colour(i));
  }

  void Peer() {
    // A fresh buffer, as the field's text is fresh: the tags of a round
    // before are not the peer's history.
    GtkTextBuffer* buffer = gtk_text_buffer_new(nullptr);
    gtk_text_view_set_buffer(GTK_TEXT_VIEW(mView), buffer);
    g_object_unref(buffer);
    gtk_text_buffer_set_text(buffer, mText.data(), (gint)mText.size());
    for (int32_t i = 0; i < kColours; ++i) {
      uint32_t c = Colour(i);
      GdkColor gdk = {0, (guint16)(((c >> 16) & 0xFF) * 257), (guint16)(((c >> 8) & 0xFF) * 257),
                      (guint16)((c & 0xFF) * 257)};
      GtkTextTag* tag = gtk_text_buffer_create_tag(buffer, nullptr, "foreground-gdk", &gdk, nullptr);
      GtkTextIter from, to;
      gtk_text_buffer_get_iter_at_offset(buffer, &from, (i % kBlocks) * kBlock);
      gtk_text_buffer_get_iter_at_offset(buffer, &to, (i % kBlocks) * kBlock + kBlock);
      gtk_text_buffer_apply_tag(buffer, tag, &from, &to);
    }
  }

  // The last colour of every block is the field's.
  bool Same() {
    for (int32_t b = 0; b < kBlocks; ++b)
      if (mPane->GetRangeColor(b * kBlock, kBlock) != Colour(kColours - kBlocks + b)) return false;
    return true;
  }

 private:
  std::string mText;
  BenchWindow* mWindow;
  EditControlGTK* mPane;
  GtkWidget* mPeerWindow;
  GtkWidget* mView;
};

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "bench_styled_colours: no display\n");
    return 1;
  }
  RegisterGraphicsLayer();
  RegisterUILayer();
  Bench bench;

  if (BenchCountingRun(argc, argv)) {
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
    return 0;
  }

  int rounds = argc > 1 ? atoi(argv[1]) : 3;
  if (rounds < 1) rounds = 1;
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
  if (!bench.Same()) {
    fprintf(stderr, "bench_styled_colours: the field's colours are not the last ones given\n");
    return 1;
  }
  printf("2,000 colours          styled field %8.1f ms   GtkTextView %8.1f ms\n", ours * 1e3,
         peer * 1e3);
  printf("ratio styled_colours_2000 %.3f\n", ours / peer);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(1) && counts.count(2) && counts[2] > 0) {
    printf("guest instructions     styled field %10.0f   GtkTextView %10.0f\n", counts[1],
           counts[2]);
    printf("ratio styled_colours_2000_insns %.3f\n", counts[1] / counts[2]);
  }
  return 0;
}
