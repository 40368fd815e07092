// The class description of PrinterSetup.
#include "graphics/printing/GTKPrintHelper.h"
#include "graphics/printing/PrinterSetup.h"
#include "objects/classes/ClassSpec.h"

namespace {

// One getter serves all the numeric properties. The index becomes the property's parameter and
// reaches the getter as its second argument, so it must be a PrintInfoIndex value: reading
// PageWidth calls printerSetupInfoGetter with 8.
constexpr PropertySpec Info(const char* name, int32_t index) {
  return Property(name, gIntegerType, QN_ROUTINE(printerSetupInfoGetter)).Parameter(index);
}

// Only the two maxima chain a setter to Info, and it receives the same index as the getter. The
// other numeric properties have none.
constexpr PropertySpec kProperties[] = {
    Info("VerticalResolution", kPrintVerticalResolution),
    Info("HorizontalResolution", kPrintHorizontalResolution),
    Info("Left", kPrintLeft),
    Info("Top", kPrintTop),
    Info("Width", kPrintWidth),
    Info("Height", kPrintHeight),
    Info("PageLeft", kPrintPageLeft),
    Info("PageTop", kPrintPageTop),
    Info("PageWidth", kPrintPageWidth),
    Info("PageHeight", kPrintPageHeight),
    Info("MaxVerticalResolution", kPrintMaxVerticalResolution)
        .Setter(QN_ROUTINE(printerSetupMaxResSetter)),
    Info("MaxHorizontalResolution", kPrintMaxHorizontalResolution)
        .Setter(QN_ROUTINE(printerSetupMaxResSetter)),
    Property("SetupString", gStringType, QN_ROUTINE(printerSetupStringGetter),
             QN_ROUTINE(printerSetupStringSetter)),
};

constexpr ParameterSpec kWindow[] = {{"window", ObjectClassDefinition}};

constexpr MethodSpec kMethods[] = {
    Function("PageSetupDialog", gBooleanType, kWindow, QN_ROUTINE(printerSetupPageSetup)),
};

// These take the setup as an ordinary argument that may be nil, unlike the method above, which is
// called on an object.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(RuntimeOpenPrinter),
                                    QN_ROUTINE(RuntimeOpenPrinterDialog)};

}  // namespace

// The instance size includes the RuntimeObject header that PrinterSetupObject begins with. The
// initializer creates the helper and the finalizer deletes it, so the two must stay paired.
constexpr ClassSpec kPrinterSetupClass =
    ClassSpec("PrinterSetup", PrinterSetupClassDefinition, sizeof(PrinterSetupObject))
        .Initializer(QN_ROUTINE(PrinterSetupConstructor))
        .Finalizer(QN_ROUTINE(PrinterSetupDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

ObjectDefinition* PrinterSetupClassDefinition() { return DefinitionOf<kPrinterSetupClass>(); }
