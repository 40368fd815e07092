#include "graphics/printing/GTKPrintHelper.h"

#include <glib-object.h>
#include <gtk/gtk.h>
#include <stdio.h>

#include "graphics/port/Graphics.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/printing/GTKPrintLibrary.h"
#include "graphics/printing/PrintPane.h"
#include "graphics/printing/PrinterSetup.h"
#include "support/report/FailureReport.h"
#include "support/memory/GObjectRef.h"

namespace {

int32_t gPageCounter = 1;  // names the pages of every job of the process

const char kMarginLeft[] = "Settings.Document.Page.Margins.Left";
const char kMarginTop[] = "Settings.Document.Page.Margins.Top";
const char kMarginRight[] = "Settings.Document.Page.Margins.Right";
const char kMarginBottom[] = "Settings.Document.Page.Margins.Bottom";
const char kPaperWidth[] = "Settings.Output.Media.PhysicalSize.Width";
const char kPaperHeight[] = "Settings.Output.Media.PhysicalSize.Height";

// Points to device pixels at the resolution.
int32_t Pixels(double points, int32_t dpi) { return (int32_t)(points * dpi / 72.0); }

void Unref(void** object) {
  if (*object) g_object_unref(*object);
  *object = nullptr;
}

// A resolution the configuration reports (72 when it cannot say), lowered
// to the limit unless the limit is -1.
int32_t Resolution(const GTKPrintFunctions* library, void* config, const char* key,
                   int32_t limit) {
  int dpi = 0;
  if (!library->gnome_print_config_get_int(config, key, &dpi) || dpi <= 0) dpi = 72;
  if (limit != -1 && dpi > limit) dpi = limit;
  return dpi > 0 ? dpi : 72;
}

void ReportFailure(int line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/Linux/GTKPrintHelper",
                       line, condition, nullptr);
}

}  // namespace

GTKPrintHelper::~GTKPrintHelper() {
  if (mPrintPane) mPrintPane->Abandon();
  ReleaseJob();
}

void GTKPrintHelper::ReleaseJob() {
  Unref(&mContext);
  Unref(&mConfig);
  Unref(&mJob);
}

bool GTKPrintHelper::EnsureConfig(const GTKPrintFunctions* library) {
  if (mConfig) return true;
  // Before any job the settings are those of a new job's default
  // configuration.
  if (!mJob) mJob = library->gnome_print_job_new(nullptr);
  if (mJob) mConfig = library->gnome_print_job_get_config(mJob);
  return mConfig != nullptr;
}

double GTKPrintHelper::Length(const char* key) {
  const GTKPrintFunctions* library = GTKPrintBindLibrary();
  if (!library || !EnsureConfig(library)) return 0.0;
  double value = 0.0;
  const QNPrintUnit* unit = nullptr;
  if (!library->gnome_print_config_get_length(mConfig, key, &value, &unit)) return 0.0;
  return unit ? value * unit->unittobase : value;
}

int32_t GTKPrintHelper::Get(int32_t index) {
  if (!GTKPrintBindLibrary()) return 0;
  int32_t h = mHorizontalResolution, v = mVerticalResolution;
  switch (index) {
    case kPrintVerticalResolution: return v;
    case kPrintHorizontalResolution: return h;
    // The paper size and the margins are in device pixels alike, so that
    // the page pane has the printable area's size at any resolution.
    case kPrintWidth:
      return Pixels(Length(kPaperWidth), h) - Pixels(Length(kMarginRight), h) -
             Pixels(Length(kMarginLeft), h);
    case kPrintHeight:
      return Pixels(Length(kPaperHeight), v) - Pixels(Length(kMarginBottom), v) -
             Pixels(Length(kMarginTop), v);
    case kPrintPageLeft: return -Pixels(Length(kMarginLeft), h);
    case kPrintPageTop: return -Pixels(Length(kMarginTop), v);
    case kPrintPageWidth: return Pixels(Length(kPaperWidth), h);
    case kPrintPageHeight: return Pixels(Length(kPaperHeight), v);
    case kPrintMaxVerticalResolution: return maxVerticalResolution;
    case kPrintMaxHorizontalResolution: return maxHorizontalResolution;
    default: return 0;
  }
}

RuntimeObject* GTKPrintHelper::OpenDialog(RuntimeObject* setup) { return Begin(setup, true); }

RuntimeObject* GTKPrintHelper::Open(RuntimeObject* setup) { return Begin(setup, false); }

RuntimeObject* GTKPrintHelper::Begin(RuntimeObject* setup, bool dialog) {
  const GTKPrintFunctions* library = GTKPrintBindLibrary();
  if (!library || mPrintPane) {  // one job at a time for a setup
    RuntimeUnlockObject(setup);
    return nullptr;
  }
  ReleaseJob();
  mJob = library->gnome_print_job_new(nullptr);
  if (mJob) mConfig = library->gnome_print_job_get_config(mJob);
  if (!mJob || !mConfig) {
    RuntimeUnlockObject(setup);
    return nullptr;
  }
  GtkWidget* window = nullptr;
  int32_t copies = 1, first = 0, last = 65535;
  if (dialog) {
    window = static_cast<GtkWidget*>(
        library->gnome_print_dialog_new(mJob, "Print Dialog", QN_PRINT_DIALOG_FLAGS));
    if (!window) {
      RuntimeUnlockObject(setup);
      return nullptr;
    }
    library->gnome_print_dialog_construct_range_page(window, QN_PRINT_RANGE_FLAGS, 0, 65535,
                                                     "None", "Page Range");
    gtk_widget_show(window);
    if (gtk_dialog_run(GTK_DIALOG(window)) == GTK_RESPONSE_CANCEL) {
      gtk_widget_destroy(window);
      RuntimeUnlockObject(setup);
      return nullptr;
    }
  }
  PrinterSetupObject* fields = setup ? PrinterSetupFields(setup) : nullptr;
  int32_t hLimit = maxHorizontalResolution, vLimit = maxVerticalResolution;
  mHorizontalResolution =
      Resolution(library, mConfig, "Settings.Output.Resolution.DPI.X", hLimit);
  mVerticalResolution = Resolution(library, mConfig, "Settings.Output.Resolution.DPI.Y", vLimit);
  // The setup's own resolutions limit the job too, except on an axis
  // whose limit was lifted (-1): they start at 72 and would undo it.
  if (fields && hLimit != -1 && fields->horizontalResolution > 0 &&
      mHorizontalResolution > fields->horizontalResolution)
    mHorizontalResolution = fields->horizontalResolution;
  if (fields && vLimit != -1 && fields->verticalResolution > 0 &&
      mVerticalResolution > fields->verticalResolution)
    mVerticalResolution = fields->verticalResolution;

  int value = 0;
  if (library->gnome_print_config_get_int(mConfig, "Settings.Output.Job.NumCopies", &value) &&
      value > 0)
    copies = value;
  if (window) {
    int start = 0, end = 0;
    library->gnome_print_dialog_get_range_page(window, &start, &end);
    first = start;
    last = start == 0 && end == 0 ? 65535 : end;
  }

  PrintPane* pane = new PrintPane(Get(kPrintWidth), Get(kPrintHeight), mHorizontalResolution,
                                  mVerticalResolution, this, setup);
  Graphics* port = pane->NewGraphics();
  RuntimeObject* graphics = nullptr;
  if (port) {
    port->SetPrinter(true);
    port->SetOwnsPane(true);
    // The job's Graphics object owns the port from here on; without one
    // the port is still ours.
    graphics = GraphicsObjectForPrintJob(port, copies, first, last);
  }
  if (window) gtk_widget_destroy(window);
  if (!graphics) {
    // No job without a Graphics object to draw it with: nothing prints.
    pane->Abandon();
    if (port)
      DisposeGraphics(port);
    else
      delete static_cast<Pane*>(pane);
    ReleaseJob();
    return nullptr;
  }
  mContext = library->gnome_print_job_get_context(mJob);
  mPrintPane = pane;
  StartPage();
  return graphics;
}

void GTKPrintHelper::StartPage() {
  const GTKPrintFunctions* library = GTKPrintBindLibrary();
  if (!library || !mContext) return;
  char name[16];
  snprintf(name, sizeof name, "%d", (int)gPageCounter++);
  library->gnome_print_beginpage(mContext, name);
}

void GTKPrintHelper::ShowPage() {
  const GTKPrintFunctions* library = GTKPrintBindLibrary();
  if (!mPrintPane) {
    ReportFailure(__LINE__, "mPrintPane");
    return;
  }
  if (!library || !mContext) return;
  GdkPixmap* pixmap = mPrintPane->Pixmap();
  int32_t width = mPrintPane->PixelWidth(), height = mPrintPane->PixelHeight();
  GObjectRef<GdkPixbuf> pixels;
  if (pixmap && width > 0 && height > 0)
    pixels = GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_get_from_drawable(
        nullptr, pixmap, gdk_colormap_get_system(), 0, 0, 0, 0, width, height));
  if (!pixels && pixmap) ReportFailure(__LINE__, "gfx");
  if (pixels) {
    // The printable area in points: the pane's pixels at the job's
    // resolution, from the left and bottom margins (the library's origin
    // is the page's bottom left; the image fills the unit square, its
    // first row at the top).
    double matrix[6] = {width * 72.0 / mHorizontalResolution, 0.0, 0.0,
                        height * 72.0 / mVerticalResolution, Length(kMarginLeft),
                        Length(kMarginBottom)};
    library->gnome_print_gsave(mContext);
    library->gnome_print_concat(mContext, matrix);
    library->gnome_print_moveto(mContext, 0.0, 0.0);
    library->gnome_print_rgbimage(mContext, gdk_pixbuf_get_pixels(pixels.Get()), width, height,
                                  gdk_pixbuf_get_rowstride(pixels.Get()));
    library->gnome_print_grestore(mContext);
  }
  library->gnome_print_showpage(mContext);
}

void GTKPrintHelper::Close() {
  const GTKPrintFunctions* library = GTKPrintBindLibrary();
  if (!library || !mJob) return;
  library->gnome_print_job_close(mJob);
  library->gnome_print_job_print(mJob);
}
