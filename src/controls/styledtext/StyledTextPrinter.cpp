// StyledTextPrinter, the object an EditField's styledTextPrinter hands out
// to print its styled text in blocks. No pane of this platform makes one
// (styledTextPrinter answers nil); the class is there for programs that
// name it, and its members do nothing.
#include "controls/styledtext/StyledText.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kBlock[] = {
    {"x", gIntegerType}, {"y", gIntegerType}, {"height", gIntegerType}};

constexpr PropertySpec kProperties[] = {
    Property("EOF", gBooleanType, QN_ROUTINE(styledPrinterEOF)),
    Property("Width", gIntegerType, QN_ROUTINE(intGetter), QN_ROUTINE(styledPrinterWidthSetter))
        .Parameter((int32_t)offsetof(StyledTextPrinterObject, width)),
};

constexpr MethodSpec kMethods[] = {
    Sub("DrawBlock", kBlock, QN_ROUTINE(styledPrinterDrawBlock)),
};

}  // namespace

constexpr ClassSpec kStyledTextPrinterClass =
    ClassSpec("StyledTextPrinter", StyledTextPrinterClassDefinition,
              sizeof(StyledTextPrinterObject))
        .Finalizer(QN_ROUTINE(StyledTextDestructor))
        .Properties(kProperties)
        .Methods(kMethods);

ObjectDefinition* StyledTextPrinterClassDefinition() {
  return DefinitionOf<kStyledTextPrinterClass>();
}

extern "C" {

void StyledTextDestructor(RuntimeObject*) {}

// Nothing is left to print.
int32_t styledPrinterEOF(RuntimeObject*, int32_t) { return 1; }

void styledPrinterWidthSetter(RuntimeObject*, int32_t, int32_t) {}

void styledPrinterDrawBlock(RuntimeObject*, int32_t, int32_t, int32_t) {}

}  // extern "C"
