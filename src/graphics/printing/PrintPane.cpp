/*
 * Turns the life of an off-screen pane into the pages of a print job. Erase hands over the drawn
 * page and begins the next on white; destruction hands over the last page and closes the job. Both
 * work through the helper, which the pane borrows, while the reference to the setup is its own to
 * release.
 */
#include "graphics/printing/PrintPane.h"

#include <gdk/gdk.h>

#include "graphics/printing/GTKPrintHelper.h"
#include "pane/CurrentPane.h"
#include "support/report/FailureReport.h"
#include "support/memory/GObjectRef.h"

// The corner points take the vertical coordinate first, and each size must fit a signed 16-bit
// value.
PrintPane::PrintPane(int32_t width, int32_t height, int32_t horizontalResolution,
                     int32_t verticalResolution, GTKPrintHelper* helper, RuntimeObject* setup)
    : DrawablePane(QN::Point{0, 0}, QN::Point{(int16_t)height, (int16_t)width}, 8),
      mHelper(helper), mSetup(setup) {
  SetHRes(horizontalResolution);
  SetVRes(verticalResolution);
}

PrintPane::~PrintPane() {
  // Null after Abandon: nothing is emitted then, but the setup is still released.
  if (mHelper) {
    mHelper->ShowPage();
    mHelper->Close();
    mHelper->PaneGone();
  }
  mHelper = nullptr;
  // Released last, because the setup owns its helper and dropping the final reference can delete
  // it.
  RuntimeObject* setup = mSetup;
  mSetup = nullptr;
  RuntimeUnlockObject(setup);
}

void PrintPane::GetSize(int32_t* width, int32_t* height) {
  *width = Bounds().right - Bounds().left;
  *height = Bounds().bottom - Bounds().top;
}

void PrintPane::Erase() {
  PaneSetCurrent(this);
  if (!mHelper) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/Linux/GTKPrintHelper",
                         __LINE__, "mHelper", nullptr);
    return;
  }
  mHelper->ShowPage();
  // The next page starts blank rather than on top of this one.
  ClearToWhite();
  mHelper->StartPage();
}

void PrintPane::ClearToWhite() {
  GdkPixmap* pixmap = Pixmap();
  if (!pixmap) return;
  auto gc = GObjectRef<GdkGC>::Adopt(gdk_gc_new(pixmap));
  GdkColor white = {0, 0xFFFF, 0xFFFF, 0xFFFF};
  gdk_gc_set_rgb_fg_color(gc.Get(), &white);
  gdk_draw_rectangle(pixmap, gc.Get(), TRUE, 0, 0, PixelWidth() > 0 ? PixelWidth() : 1,
                     PixelHeight() > 0 ? PixelHeight() : 1);
  DropCachedPixbuf();
}
