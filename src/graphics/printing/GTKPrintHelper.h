// One printer setup's side of the print library: its job, the job's context
// and configuration, the resolutions the job prints at and their limits,
// and the page pane of the running job. Pages are drawn into the page pane
// through an ordinary Graphics object and handed to the library, each as
// one RGB image.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

class Graphics;
class PrintPane;
struct GTKPrintFunctions;

enum PrintInfoIndex {
  kPrintVerticalResolution = 0,
  kPrintHorizontalResolution = 1,
  kPrintLeft = 2,
  kPrintTop = 3,
  kPrintWidth = 4,       // printable width in device pixels
  kPrintHeight = 5,
  kPrintPageLeft = 6,    // -(left margin) in device pixels
  kPrintPageTop = 7,
  kPrintPageWidth = 8,   // physical width in device pixels
  kPrintPageHeight = 9,
  kPrintMaxVerticalResolution = 10,
  kPrintMaxHorizontalResolution = 11,
};

class GTKPrintHelper {
 public:
  GTKPrintHelper() = default;
  // Releases job, context and configuration.
  ~GTKPrintHelper();
  GTKPrintHelper(const GTKPrintHelper&) = delete;
  GTKPrintHelper& operator=(const GTKPrintHelper&) = delete;

  // One of PrintInfoIndex; 0 without the library or for other indexes.
  int32_t Get(int32_t index);
  // A length of the configuration in points; 0 when it cannot be read.
  double Length(const char* key);
  // A job, after the print dialog (nil when it is cancelled) or without
  // it; setup is the PrinterSetup object the job prints for (the page pane
  // holds a reference to it while the job runs). Nil without the library.
  RuntimeObject* OpenDialog(RuntimeObject* setup);
  RuntimeObject* Open(RuntimeObject* setup);
  // Begins a page named by the page counter ("1", "2", ... for the process).
  void StartPage();
  // Hands the page pane's pixels to the library as the page, and ends it.
  void ShowPage();
  // Closes and prints the job.
  void Close();
  // The page pane is going away.
  void PaneGone() { mPrintPane = nullptr; }

  int32_t maxVerticalResolution = 72;
  int32_t maxHorizontalResolution = 72;

 private:
  RuntimeObject* Begin(RuntimeObject* setup, bool dialog);
  bool EnsureConfig(const GTKPrintFunctions* library);
  void ReleaseJob();

  void* mJob = nullptr;
  void* mContext = nullptr;
  void* mConfig = nullptr;
  int32_t mVerticalResolution = 72;
  int32_t mHorizontalResolution = 72;
  PrintPane* mPrintPane = nullptr;
};
