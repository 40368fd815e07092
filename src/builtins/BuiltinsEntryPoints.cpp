/*
 * Lists the functions of this layer that compiled code can call by name without going through a
 * class. Each row is made from a function's identifier alone, and the rows together form one
 * constant list, which src/EntryPointTable.cpp places between the runtime layer's list and the
 * pane layer's. Class members take another path: their link names sit in the class's own
 * definition, as in BitwiseClass.cpp, and reach the table through AppendClassRoutines. Nothing
 * here runs; the rows are data for the code that assembles the table.
 */
#include "builtins/BuiltinsEntryPoints.h"

#include "builtins/encodings/GuessJapaneseEncoding.h"
#include "builtins/encodings/TextEncodingFunctions.h"
#include "builtins/math/Colors.h"
#include "builtins/math/NumericFunctions.h"
#include "builtins/math/Random.h"
#include "builtins/platform/InertPlatform.h"
#include "builtins/system/ShellCommands.h"
#include "builtins/text/ArrayDirectAccess.h"
#include "builtins/text/RawStrings.h"
#include "builtins/text/NumberText.h"
#include "builtins/text/StringFunctions.h"

// A row holds nothing but the identifier, so renaming a function here also changes the name it is
// found by. BitwiseAnd, BitwiseOr and BitwiseXor are entries apart from the module's
// RuntimeBitwiseAnd and its fellows. StringVal, RuntimeStringCompare, RuntimeIsNumeric and rnd are
// also handed to the object model in BuiltinsLayer.cpp, so a change of signature must suit both
// uses. The one-argument QN_ROUTINE clashes with the two-argument macro of that name in
// MemberRows.h, so that header cannot be included here as it stands.
constexpr Routine kRows[] = {
    // String functions.
    QN_ROUTINE(StringLeft),
    QN_ROUTINE(StringDBCSLeft),
    QN_ROUTINE(StringRight),
    QN_ROUTINE(StringDBCSRight),
    QN_ROUTINE(StringMid2),
    QN_ROUTINE(StringMid3),
    QN_ROUTINE(StringDBCSMid2),
    QN_ROUTINE(StringDBCSMid3),
    QN_ROUTINE(StringLen),
    QN_ROUTINE(StringDBCSLen),
    QN_ROUTINE(StringAsc),
    QN_ROUTINE(StringDBCSAsc),
    QN_ROUTINE(StringInStr),
    QN_ROUTINE(StringExtendsInStr),
    QN_ROUTINE(StringInStrB),
    QN_ROUTINE(StringExtendsInStrB),
    QN_ROUTINE(StringFindByte),
    QN_ROUTINE(StringUCase),
    QN_ROUTINE(StringLCase),
    QN_ROUTINE(StringTitleCase),
    QN_ROUTINE(StringStrCompare),
    QN_ROUTINE(RuntimeStringCompare),
    QN_ROUTINE(StringReplace),
    QN_ROUTINE(StringReplaceAll),
    QN_ROUTINE(StringReplaceB),
    QN_ROUTINE(StringReplaceAllB),
    QN_ROUTINE(StringCountFields),
    QN_ROUTINE(StringCountFieldsB),
    QN_ROUTINE(StringNthField),
    QN_ROUTINE(StringNthFieldB),
    QN_ROUTINE(StringSplit),
    QN_ROUTINE(StringSplitB),
    QN_ROUTINE(StringJoin),
    QN_ROUTINE(runTrim),
    QN_ROUTINE(runLTrim),
    QN_ROUTINE(runRTrim),

    // Number text, conversions, Format.
    QN_ROUTINE(StringStr),
    QN_ROUTINE(runCStr),
    QN_ROUTINE(StringVal),
    QN_ROUTINE(runCDbl),
    QN_ROUTINE(StringChr),
    QN_ROUTINE(StringDBCSChr),
    QN_ROUTINE(StringFormat),

    // Numbers as text, IsNumeric, the tick clocks, the background task of compiled loops.
    QN_ROUTINE(RuntimeBin),
    QN_ROUTINE(RuntimeHex),
    QN_ROUTINE(RuntimeOct),
    QN_ROUTINE(RuntimeIsNumeric),
    QN_ROUTINE(RuntimeTypeOfNumeric),
    QN_ROUTINE(RuntimeTicks),
    QN_ROUTINE(RuntimeMicroseconds),
    QN_ROUTINE(RuntimeBackgroundTask),

    // Numeric functions, Rnd and colours.
    QN_ROUTINE(BitwiseAnd),
    QN_ROUTINE(BitwiseOr),
    QN_ROUTINE(BitwiseXor),
    QN_ROUTINE(RuntimeACos),
    QN_ROUTINE(RuntimeASin),
    QN_ROUTINE(RuntimeATan),
    QN_ROUTINE(RuntimeATan2),
    QN_ROUTINE(RuntimeCos),
    QN_ROUTINE(RuntimeSin),
    QN_ROUTINE(RuntimeTan),
    QN_ROUTINE(RuntimeExp),
    QN_ROUTINE(RuntimeLog),
    QN_ROUTINE(RuntimePow),
    QN_ROUTINE(RuntimeRound),
    QN_ROUTINE(RuntimeSqrt),
    QN_ROUTINE(RuntimeCeil),
    QN_ROUTINE(RuntimeFloor),
    QN_ROUTINE(RuntimeAbs),
    QN_ROUTINE(RuntimeSign),
    QN_ROUTINE(RuntimeMax),
    QN_ROUTINE(RuntimeMin),
    QN_ROUTINE(rnd),
    QN_ROUTINE(RuntimeRGB),
    QN_ROUTINE(RuntimeHSV),
    QN_ROUTINE(RuntimeCMY),
    QN_ROUTINE(readColorRed),
    QN_ROUTINE(readColorGreen),
    QN_ROUTINE(readColorBlue),
    QN_ROUTINE(readColorHue),
    QN_ROUTINE(readColorSaturation),
    QN_ROUTINE(readColorValue),
    QN_ROUTINE(readColorCyan),
    QN_ROUTINE(readColorMagenta),
    QN_ROUTINE(readColorYellow),

    // Speech: inert here.
    QN_ROUTINE(RuntimeSpeak),

    // The global functions on text encodings.
    QN_ROUTINE(StringGetEncoding),
    QN_ROUTINE(StringSetEncoding),
    QN_ROUTINE(StringConvertEncoding),
    QN_ROUTINE(getTextEncoding),
    QN_ROUTINE(getInternetTextEncoding),
    QN_ROUTINE(getFontTextEncoding),
    QN_ROUTINE(guessJapaneseEncoding),

    // Opening a URL in the browser.
    QN_ROUTINE(GlobalShowURL),

    // Strings in the raw forms of external library calls.
    QN_ROUTINE(StringToPString),
    QN_ROUTINE(StringToCString),
    QN_ROUTINE(StringToOSType),
    QN_ROUTINE(StringToWString),
    QN_ROUTINE(LockWString),
    QN_ROUTINE(UnlockWString),
    QN_ROUTINE(SwapWStringLocks),
    QN_ROUTINE(StringToCFString),
    QN_ROUTINE(LockCFString),
    QN_ROUTINE(UnlockCFString),
    QN_ROUTINE(SwapCFStringLocks),
    QN_ROUTINE(lineTrace),

    // Array reads and appends outside the arrays' own tables.
    QN_ROUTINE(RuntimeDirectReadStringArray),
    QN_ROUTINE(RuntimeDirectReadObjectArray),
    QN_ROUTINE(RuntimeDirectReadIntArray),
    QN_ROUTINE(RuntimeArrayAppend),
};

// Made from the whole array with no count written out, so a new row above needs no change here.
// The table's layer list keeps this object's address, not a copy.
constexpr RoutineList kBuiltinsEntryPoints = kRows;
