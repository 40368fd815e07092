/*
 * Connects each PrinterSetup object to the GTKPrintHelper it owns. Opening a job, reading a value
 * and setting a maximum resolution all end in the helper; a missing setup or helper is reported
 * and answered with nil, 0 or false. An open takes one reference to the setup and hands it on with
 * the call. The resolutions in the object itself are copies, refreshed by the page setup call.
 */
#include "graphics/printing/PrinterSetup.h"

#include "graphics/printing/GTKPrintHelper.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/report/FailureReport.h"
#include "support/strings/String.h"

namespace {

void Report(const char* source, int line, const char* condition, const char* message = nullptr) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, source, line, condition, message);
}

// The helper of a PrinterSetup, or null (reported).
GTKPrintHelper* HelperOf(RuntimeObject* self, int line) {
  if (!self) {
    Report("../Common/runprint", line, "obj");
    return nullptr;
  }
  GTKPrintHelper* helper = PrinterSetupFields(self)->helper;
  if (!helper) Report("../Common/runprint", line, "obj->mHelper");
  return helper;
}

// The setup the job prints for, with one reference for the job: the given
// one, or a new one.
RuntimeObject* ActiveSetup(RuntimeObject* setup) {
  if (setup) {
    RuntimeLockObject(setup);
    return setup;
  }
  return DefinitionNewInstance(PrinterSetupClassDefinition());
}

// The line comes from the entry point, so a report tells the two apart. The only release here is
// on the path without a helper; once the helper is called, the reference is no longer this
// function's to drop.
RuntimeObject* Open(RuntimeObject* given, bool dialog, int line) {
  RuntimeObject* setup = ActiveSetup(given);
  if (!setup) {
    Report("../Common/runprint", line, "activePrintObject", dialog ? "There's no GTKPrintHelper!" : nullptr);
    return nullptr;
  }
  GTKPrintHelper* helper = PrinterSetupFields(setup)->helper;
  if (!helper) {
    Report("../Common/runprint", line, "activePrintObject->mHelper",
           dialog ? "There's no GTKPrintHelper!" : nullptr);
    RuntimeUnlockObject(setup);
    return nullptr;
  }
  // The job (its page pane) holds the setup from here on.
  return dialog ? helper->OpenDialog(setup) : helper->Open(setup);
}

}  // namespace

extern "C" RuntimeObject* RuntimeOpenPrinter(RuntimeObject* setup) {
  return Open(setup, false, __LINE__);
}

extern "C" RuntimeObject* RuntimeOpenPrinterDialog(RuntimeObject* setup, RuntimeObject*) {
  return Open(setup, true, __LINE__);
}

// Creating the helper only sets its fields, so a setup can be made where the print library is
// absent.
extern "C" void PrinterSetupConstructor(RuntimeObject* self) {
  PrinterSetupObject* fields = PrinterSetupFields(self);
  fields->helper = new GTKPrintHelper;
  fields->verticalResolution = fields->horizontalResolution = 72;
  fields->maxVerticalResolution = fields->maxHorizontalResolution = 72;
}

extern "C" void PrinterSetupDestructor(RuntimeObject* self) {
  PrinterSetupObject* fields = PrinterSetupFields(self);
  GTKPrintHelper* helper = fields->helper;
  // Cleared before the delete, so that nothing can reach a half-destroyed helper through the
  // object.
  fields->helper = nullptr;
  delete helper;
}

extern "C" int32_t printerSetupInfoGetter(RuntimeObject* self, int32_t index) {
  GTKPrintHelper* helper = HelperOf(self, __LINE__);
  return helper ? helper->Get(index) : 0;
}

// The index tells the two properties apart: 10 sets the vertical maximum, 11 the horizontal one,
// and others change nothing. The value goes to the helper; the object's own copy stays as it was
// until printerSetupPageSetup runs.
extern "C" void printerSetupMaxResSetter(RuntimeObject* self, int32_t index, int32_t value) {
  GTKPrintHelper* helper = HelperOf(self, __LINE__);
  if (!helper) return;
  if (index == kPrintMaxVerticalResolution) helper->maxVerticalResolution = value;
  if (index == kPrintMaxHorizontalResolution) helper->maxHorizontalResolution = value;
}

extern "C" stringStorage* printerSetupStringGetter(RuntimeObject*, int32_t) {
  return string().ExtractStringStorage();
}

extern "C" void printerSetupStringSetter(RuntimeObject*, int32_t, stringStorage*) {}

extern "C" bool printerSetupPageSetup(RuntimeObject* self, RuntimeObject*) {
  GTKPrintHelper* helper = HelperOf(self, __LINE__);
  if (!helper) return false;
  PrinterSetupObject* fields = PrinterSetupFields(self);
  fields->verticalResolution = helper->Get(kPrintVerticalResolution);
  fields->horizontalResolution = helper->Get(kPrintHorizontalResolution);
  fields->maxVerticalResolution = helper->Get(kPrintMaxVerticalResolution);
  fields->maxHorizontalResolution = helper->Get(kPrintMaxHorizontalResolution);
  return false;
}
