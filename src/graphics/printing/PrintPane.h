// The page pane of a print job: an off-screen pane of the printable area at
// the job's resolution. Its Erase is the job's NextPage (the page goes to
// the printer, the next begins on a white pane); its destruction, when the
// job's Graphics object goes, emits the last page and prints the job.
#pragma once
#include <stdint.h>

#include "graphics/port/DrawablePane.h"
#include "objects/core/RuntimeObject.h"

class GTKPrintHelper;

class PrintPane : public DrawablePane {
 public:
  // width x height device pixels; setup: the PrinterSetup object of the
  // job, whose reference the pane takes over.
  PrintPane(int32_t width, int32_t height, int32_t horizontalResolution,
            int32_t verticalResolution, GTKPrintHelper* helper, RuntimeObject* setup);
  ~PrintPane() override;

  void GetSize(int32_t* width, int32_t* height) override;
  void Erase() override;

  // Fills the pane with white.
  void ClearToWhite();
  // The job is not printed when the pane goes (it never started).
  void Abandon() { mHelper = nullptr; }

 private:
  GTKPrintHelper* mHelper;
  RuntimeObject* mSetup;
};
