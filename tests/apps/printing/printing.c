/* Printing as compiled code reaches it, in a console application:
 *   by default: a PrinterSetup's properties, PageSetupDialog, OpenPrinter
 *     and OpenPrinterDialog (run where no print library is installed: all
 *     nil, 0 and False);
 *   with PRINTING_DIALOG set: OpenPrinterDialog alone, whose dialog the
 *     driver answers (tests/e2e/test_printing.py);
 *   with PRINTING_TWO_PAGES set: a job from OpenPrinter whose Graphics
 *     object fills a red rectangle, goes to the next page and fills a blue
 *     one; letting the object go ends the job (the driver reads the PDF). */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));

void* RuntimeOpenPrinter(void* setup);
void* RuntimeOpenPrinterDialog(void* setup, void* parent);
int8_t printerSetupPageSetup(void* setup, void* window);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsNextPage(void* g);

static void PrintTwoPages(void) {
  void* job = RuntimeOpenPrinter(0);
  lib_printf("OpenPrinter: %s\n", job ? "a job" : "nil");
  if (!job) return;
  QNSetIntProperty(job, "ForeColor", 0xFF0000);
  RuntimeGraphicsFillRect(job, 10, 20, 100, 50);
  RuntimeGraphicsNextPage(job);
  QNSetIntProperty(job, "ForeColor", 0x0000FF);
  RuntimeGraphicsFillRect(job, 200, 300, 60, 100);
  RuntimeUnlockObject(job);
  lib_printf("job ended\n");
}

static const char* const kProperties[] = {
    "VerticalResolution", "HorizontalResolution", "Left",      "Top",
    "Width",              "Height",               "PageLeft",  "PageTop",
    "PageWidth",          "PageHeight",           "MaxVerticalResolution",
    "MaxHorizontalResolution"};

static int32_t OnRun(void* app, void* args) {
  if (lib_getenv("PRINTING_DIALOG")) {
    void* job = RuntimeOpenPrinterDialog(0, 0);
    lib_printf("OpenPrinterDialog: %s\n", job ? "a job" : "nil");
    lib_fflush(0);
    if (job) RuntimeUnlockObject(job);
    return 0;
  }
  if (lib_getenv("PRINTING_TWO_PAGES")) {
    PrintTwoPages();
    lib_fflush(0);
    return 0;
  }
  void* setup = RuntimeNewObject(RuntimeLookupClass(QN_STRING("PrinterSetup")));
  for (int i = 0; i < 12; ++i)
    lib_printf("%s %d\n", kProperties[i], QNGetIntProperty(setup, kProperties[i]));
  lib_printf("PageSetupDialog %d\n", printerSetupPageSetup(setup, 0));
  lib_printf("OpenPrinter: %s\n", RuntimeOpenPrinter(setup) ? "a job" : "nil");
  lib_printf("OpenPrinter(nil): %s\n", RuntimeOpenPrinter(0) ? "a job" : "nil");
  lib_printf("OpenPrinterDialog: %s\n", RuntimeOpenPrinterDialog(0, 0) ? "a job" : "nil");
  RuntimeUnlockObject(setup);
  return 0;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("PrintingApp"), (void*)OnRun); }
