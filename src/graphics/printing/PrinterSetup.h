// The dialect's PrinterSetup and the entry points that open a print job
// (OpenPrinter, OpenPrinterDialog). Without the print library every open
// gives nil and every property reads 0.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class GTKPrintHelper;

struct PrinterSetupObject {
  RuntimeObject header;
  GTKPrintHelper* helper;  // owned
  int32_t verticalResolution;
  int32_t horizontalResolution;
  int32_t maxVerticalResolution;
  int32_t maxHorizontalResolution;
};
QN_ASSERT_OFFSET(PrinterSetupObject, helper, 24);
QN_ASSERT_OFFSET(PrinterSetupObject, verticalResolution, 28);
QN_ASSERT_OFFSET(PrinterSetupObject, maxHorizontalResolution, 40);
static_assert(sizeof(PrinterSetupObject) == 44, "PrinterSetup layout");

inline PrinterSetupObject* PrinterSetupFields(RuntimeObject* o) {
  return reinterpret_cast<PrinterSetupObject*>(o);
}

ObjectDefinition* PrinterSetupClassDefinition();
extern const ClassSpec kPrinterSetupClass;

extern "C" {
// A job's Graphics object, or nil. setup: a PrinterSetup or nil (a new one).
RuntimeObject* RuntimeOpenPrinter(RuntimeObject* setup);
RuntimeObject* RuntimeOpenPrinterDialog(RuntimeObject* setup, RuntimeObject* parent);

void PrinterSetupConstructor(RuntimeObject* self);
void PrinterSetupDestructor(RuntimeObject* self);
int32_t printerSetupInfoGetter(RuntimeObject* self, int32_t index);
void printerSetupMaxResSetter(RuntimeObject* self, int32_t index, int32_t value);
stringStorage* printerSetupStringGetter(RuntimeObject* self, int32_t parameter);
void printerSetupStringSetter(RuntimeObject* self, int32_t parameter, stringStorage* value);
bool printerSetupPageSetup(RuntimeObject* self, RuntimeObject* window);
}
