#include "objects/ObjectsEntryPoints.h"

#include "objects/introspection/HeapReport.h"
#include "objects/core/RuntimeObject.h"
#include "objects/core/RuntimeArray.h"
#include "objects/classes/EventHandlers.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"

constexpr Routine kRows[] = {
    // Exceptions: raising, the unhandled end, the heap report.
    QN_ROUTINE(RuntimeReraiseException),
    QN_ROUTINE(RuntimeRaiseException),
    QN_ROUTINE(debugDumpObjects),
    QN_ROUTINE(RuntimeUnhandledException),
    QN_ROUTINE(RuntimeRaiseFunctionNotFoundException),

    // Objects, run-time classes and class tests.
    QN_ROUTINE(RuntimeNewObject),
    QN_ROUTINE(CreateInstance),
    QN_ROUTINE(RuntimeLockObject),
    QN_ROUTINE(RuntimeUnlockObject),
    QN_ROUTINE(RuntimeLockUnlockObjects),
    QN_ROUTINE(RuntimeNewClass),
    QN_ROUTINE(RuntimeNewVtable),
    QN_ROUTINE(RuntimeObjectIsa),
    QN_ROUTINE(RuntimeCheckCast),
    QN_ROUTINE(RuntimeLookupInterfaceVtable),
    QN_ROUTINE(RuntimeLookupClass),

    // Numeric conversions of compiled code, event handlers of one object, the routine that does
    // nothing.
    QN_ROUTINE(RuntimeUIntToFloat),
    QN_ROUTINE(RuntimeIntToFloat),
    QN_ROUTINE(RuntimeFloatToUInt),
    QN_ROUTINE(RuntimeFloatToInt),
    QN_ROUTINE(RuntimeInstallInstanceEventHandler),
    QN_ROUTINE(RuntimeNoOp),

    // The generic property accessors of plain fields.
    QN_ROUTINE(intGetter),
    QN_ROUTINE(intSetter),
    QN_ROUTINE(shortGetter),
    QN_ROUTINE(shortSetter),
    QN_ROUTINE(boolGetter),
    QN_ROUTINE(boolSetter),
    QN_ROUTINE(singleGetter),
    QN_ROUTINE(singleSetter),
    QN_ROUTINE(doubleGetter),
    QN_ROUTINE(doubleSetter),
    QN_ROUTINE(stringGetter),
    QN_ROUTINE(stringSetter),
    QN_ROUTINE(objGetter),
    QN_ROUTINE(objSetter),
    QN_ROUTINE(arrayGetter),
    QN_ROUTINE(arraySetter),

    // The dialect's arrays; their element operations are reached through each array's own table.
    QN_ROUTINE(CreateArray),
    QN_ROUTINE(RuntimeLockArray),
    QN_ROUTINE(RuntimeUnlockArray),
    QN_ROUTINE(RuntimeLockUnlockArrays),
    QN_ROUTINE(RuntimeUBound),
    QN_ROUTINE(RuntimeUBound2Param),
    QN_ROUTINE(RuntimeCreateArrayCastWrapper),

    // Variants: boxing, and the conversions that no member of Variant names.
    QN_ROUTINE(intToVariant),
    QN_ROUTINE(uintToVariant),
    QN_ROUTINE(stringToVariant),
    QN_ROUTINE(doubleToVariant),
    QN_ROUTINE(booleanToVariant),
    QN_ROUTINE(colorToVariant),
    QN_ROUTINE(DateToVariant),
    QN_ROUTINE(objectToVariant),
    QN_ROUTINE(variantToUInt),
    QN_ROUTINE(VariantTryToInteger),
    QN_ROUTINE(VariantTryToUInteger),
    QN_ROUTINE(VariantTryToColor),
    QN_ROUTINE(VariantTryToBoolean),
    QN_ROUTINE(VariantTryToDouble),
    QN_ROUTINE(VariantTryToString),
    QN_ROUTINE(VariantTryToDate),
};

constexpr RoutineList kObjectsEntryPoints = kRows;
