/*
 * Compares, combines and hashes variants after bringing the operands to a common form. Comparison,
 * addition, subtraction and multiplication first look up a common kind for both operands, while
 * the divisions and modulo convert straight to Double or Integer. When a conversion fails, the
 * helper raises the exception and leaves zero values, and the caller mostly carries on with them
 * and still returns a result. Texts and Dates obtained on the way are references that must be
 * dropped before returning.
 */
#include "objects/variants/VariantOperators.h"

#include "objects/core/RuntimeExceptionRaise.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantDateServices.h"
#include "objects/variants/VariantText.h"
#include "support/report/FailureReport.h"
#include "support/containers/IntMap.h"

namespace {

// Kind code -> table index; -1 for codes without one.
const int8_t kKindIndex[17] = {0, -1, 1, -1, -1, 2, -1, 3, 4, 5, -1, 6, -1, -1, -1, -1, 7};

// Common kinds by index: Nil, Integer, Double, Date, String, Object,
// Boolean, Color.
const int8_t kCommonKind[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},   {0, 2, 5, 5, 8, 0, 2, 2},  {0, 5, 5, 5, 8, 0, 5, 5},
    {0, 5, 5, 7, 8, 9, 0, 0},   {0, 8, 8, 8, 8, 0, 8, 8},  {0, 0, 0, 9, 0, 9, 0, 0},
    {0, 2, 5, 0, 8, 0, 11, 16}, {0, 2, 5, 0, 8, 0, 16, 16}};

// Code 8 gives index 4; code 3 is in range but has no index, so it is reported with the second
// condition and gives -1.
int32_t KindIndex(int32_t code, const char* rangeCondition, const char* indexCondition) {
  if (code < 0 || code > 16) {
    QNReportAssertion(__FILE__, __LINE__, rangeCondition);
    return -1;
  }
  if (kKindIndex[code] < 0) QNReportAssertion(__FILE__, __LINE__, indexCondition);
  return kKindIndex[code];
}

// A nil operand gives 0 before the table is consulted, the same answer as for two kinds that have
// nothing in common.
int32_t CommonKindOf(RuntimeObject* a, RuntimeObject* b) {
  if (!a || !b) return 0;
  return VariantCommonKind(VarType(a), VarType(b));
}

void RaiseTypeMismatch() { RaiseRuntimeExceptionNamed("TypeMismatchException"); }
void RaiseNilObject() { RaiseRuntimeExceptionNamed("NilObjectException"); }

// Both operands as Integers (nil counts as 0); false, after one
// TypeMismatchException, when one does not convert.
bool TwoIntegers(RuntimeObject* a, RuntimeObject* b, int32_t* x, int32_t* y) {
  *x = *y = 0;
  // The Try forms answer false for nil, so nil is passed over and keeps its 0. The test stops at
  // the first failure, so b is not tried after a has failed.
  if ((a && !VariantTryToInteger(a, x)) || (b && !VariantTryToInteger(b, y))) {
    *x = *y = 0;
    RaiseTypeMismatch();
    return false;
  }
  return true;
}

bool TwoDoubles(RuntimeObject* a, RuntimeObject* b, double* x, double* y) {
  *x = *y = 0;
  if ((a && !VariantTryToDouble(a, x)) || (b && !VariantTryToDouble(b, y))) {
    *x = *y = 0;
    RaiseTypeMismatch();
    return false;
  }
  return true;
}

// Both operands as texts, one reference each (nil is the empty text).
bool TwoTexts(RuntimeObject* a, RuntimeObject* b, stringStorage** x, stringStorage** y) {
  *x = *y = nullptr;
  if ((a && !VariantTryToString(a, x)) || (b && !VariantTryToString(b, y))) {
    // When b fails, the text of a is already held; it is dropped here because the caller only sees
    // nulls.
    RuntimeUnlockString(*x);
    *x = *y = nullptr;
    RaiseTypeMismatch();
    return false;
  }
  return true;
}

// The truth of an operand (nil is False); false, after one
// TypeMismatchException, when it has none.
bool TruthOf(RuntimeObject* v, bool* truth) {
  *truth = false;
  if (v && !VariantTryToBoolean(v, truth)) {
    *truth = false;
    RaiseTypeMismatch();
    return false;
  }
  return true;
}

// A NaN fails both tests and gives 0.
inline int32_t Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }
template <typename T>
inline int32_t Order(T x, T y) {
  return x < y ? -1 : x > y ? 1 : 0;
}

// b is converted only if a gave a Date. A missing Date on either side, or no installed comparison,
// gives 0, which reads as equal.
int32_t CompareDates(RuntimeObject* a, RuntimeObject* b) {
  RuntimeObject* x = VariantToDate(a);
  RuntimeObject* y = x ? VariantToDate(b) : nullptr;
  const VariantDateServices& dates = GetVariantDateServices();
  int32_t result = (x && y && dates.compare) ? dates.compare(x, y) : 0;
  RuntimeUnlockObject(x);
  RuntimeUnlockObject(y);
  return result;
}

int32_t CompareTexts(RuntimeObject* a, RuntimeObject* b) {
  stringStorage *x, *y;
  // The answer is not checked: after a failure both texts are null, and the comparison and the
  // unlocking below run on those nulls.
  TwoTexts(a, b, &x, &y);
  int32_t result = VariantTextCompare(x, y);
  RuntimeUnlockString(x);
  RuntimeUnlockString(y);
  return result;
}

// Wrapping 32-bit arithmetic (the dialect's Integer overflows silently).
inline int32_t Wrap(uint32_t v) { return (int32_t)v; }

enum ArithmeticOp { kSubtract, kMultiply };

// Only the Integer kind is computed in 32 bits. Any other pair, even one without a common kind,
// goes through Double, so a mismatch shows up in TwoDoubles and not in the table.
RuntimeObject* SubtractOrMultiply(RuntimeObject* a, RuntimeObject* b, ArithmeticOp op) {
  if (!a || !b) {
    RaiseNilObject();
    return nullptr;
  }
  if (CommonKindOf(a, b) == QN_VARTYPE_INTEGER) {
    int32_t x, y;
    TwoIntegers(a, b, &x, &y);
    // Signed overflow is undefined in C++, so the sum is done unsigned: 2147483647 * 2 becomes
    // 4294967294, which wraps to -2.
    return intToVariant(op == kSubtract ? Wrap((uint32_t)x - (uint32_t)y)
                                        : Wrap((uint32_t)x * (uint32_t)y));
  }
  double x, y;
  TwoDoubles(a, b, &x, &y);
  return doubleToVariant(op == kSubtract ? x - y : x * y);
}

// The class's "Operator_Hash" routine, found once per class. The last
// class asked about is answered before the map: a table's keys are mostly
// of one class.
void* HashRoutine(RuntimeClass* c) {
  static IntMap<void*> cache;
  static RuntimeClass* lastClass;
  static void* lastRoutine;
  static const char kSignature[] = "Operator_Hash%i4%o<";
  if (!c) return nullptr;
  if (c == lastClass) return lastRoutine;
  void* routine = nullptr;
  int32_t key = (int32_t)(intptr_t)c;
  // A null result is stored as well, so a class without the routine has its tables searched only
  // once.
  if (!cache.GetEntry(key, &routine)) {
    routine = FindClassRoutine(c, kSignature);
    cache.AddEntry(key, routine);
  }
  lastClass = c;
  lastRoutine = routine;
  return routine;
}

}  // namespace

// Equal codes are returned without the table. Otherwise Integer (2) and Double (5) become indexes
// 1 and 2, and row 1, column 2 gives 5, Double; Boolean with Color gives 16, Color.
int32_t VariantCommonKind(int32_t a, int32_t b) {
  if (a == b) return a;
  int32_t x = KindIndex(a, "a >= 0 && a <= 16", "aindex >= 0 && aindex <= 7");
  int32_t y = KindIndex(b, "b >= 0 && b <= 16", "bindex >= 0 && bindex <= 7");
  if (x < 0 || y < 0) return 0;
  return kCommonKind[x][y];
}

extern "C" {

// The common kind decides how the operands are read. Nil against a value gives 1, the reverse
// gives -1, and a String against a plain Object has no common kind and gives 0.
int32_t VariantCompare(RuntimeObject* a, RuntimeObject* b) {
  switch (CommonKindOf(a, b)) {
    case 0:
      // Nil sorts above every value; values without a common kind are equal.
      return (int32_t)IsNull(a) - (int32_t)IsNull(b);
    case QN_VARTYPE_INTEGER:
    case QN_VARTYPE_COLOR: {
      int32_t x, y;
      TwoIntegers(a, b, &x, &y);
      return Order(x, y);
    }
    case QN_VARTYPE_DOUBLE: {
      double x, y;
      TwoDoubles(a, b, &x, &y);
      // Two infinities of the same sign also have a NaN difference, so they come out equal here.
      return Sign(x - y);  // a NaN difference compares equal
    }
    // Only two operands of the Date kind get here: a Date against a number is compared as Double,
    // against a String as text.
    case QN_VARTYPE_DATE:
      return CompareDates(a, b);
    case QN_VARTYPE_STRING:
      return CompareTexts(a, b);
    case QN_VARTYPE_OBJECT:
      // Identity order by address, unsigned: a difference would overflow.
      return Order((uintptr_t)a, (uintptr_t)b);
    case QN_VARTYPE_BOOLEAN: {
      bool x = variantToBoolean(a), y = variantToBoolean(b);
      return x == y ? 0 : x ? -1 : 1;  // True sorts before False
    }
    // Two equal codes that have no case above end here, since VariantCommonKind hands equal codes
    // back unchanged.
    default:
      RaiseTypeMismatch();
      return 0;
  }
}

bool VariantEqual(RuntimeObject* a, RuntimeObject* b) { return VariantCompare(a, b) == 0; }

// Unlike subtraction, this joins texts and refuses the remaining kinds: two Booleans raise a
// mismatch, whereas a Boolean and an Integer are added as Integers.
RuntimeObject* VariantAdd(RuntimeObject* a, RuntimeObject* b) {
  if (!a || !b) {
    RaiseNilObject();
    return nullptr;
  }
  switch (CommonKindOf(a, b)) {
    case QN_VARTYPE_INTEGER: {
      int32_t x, y;
      TwoIntegers(a, b, &x, &y);
      return intToVariant(Wrap((uint32_t)x + (uint32_t)y));
    }
    case QN_VARTYPE_DOUBLE: {
      double x, y;
      TwoDoubles(a, b, &x, &y);
      return doubleToVariant(x + y);
    }
    case QN_VARTYPE_STRING: {
      stringStorage *x, *y;
      TwoTexts(a, b, &x, &y);
      stringStorage* joined = RuntimeAddString(x, y);
      RuntimeObject* result = stringToVariant(joined);
      // The box holds its own reference to the joined text, so the one from the join is dropped
      // along with both operand texts.
      RuntimeUnlockString(joined);
      RuntimeUnlockString(x);
      RuntimeUnlockString(y);
      return result;
    }
    default:
      RaiseTypeMismatch();
      return nullptr;
  }
}

RuntimeObject* VariantSubtract(RuntimeObject* a, RuntimeObject* b) {
  return SubtractOrMultiply(a, b, kSubtract);
}

RuntimeObject* VariantMultiply(RuntimeObject* a, RuntimeObject* b) {
  return SubtractOrMultiply(a, b, kMultiply);
}

// Works in Double even for two Integers, so 7 / 2 gives 3.5. Nil counts as 0 here instead of
// raising, and a zero divisor gives an infinity, or NaN for 0 / 0.
RuntimeObject* VariantDivide(RuntimeObject* a, RuntimeObject* b) {
  double x, y;
  TwoDoubles(a, b, &x, &y);
  return doubleToVariant(x / y);
}

// Truncating division and its remainder. A zero divisor gives 0, and the
// one quotient that does not fit (-2147483648 \ -1) wraps to -2147483648
// with remainder 0, where the processor's division would trap.
RuntimeObject* VariantIntegerDivide(RuntimeObject* a, RuntimeObject* b) {
  int32_t x, y;
  TwoIntegers(a, b, &x, &y);
  if (y == 0) return intToVariant(0);
  if (y == -1) return intToVariant(Wrap(0u - (uint32_t)x));
  return intToVariant(x / y);
}

// The remainder takes the sign of a: -7 and 2 give -1, matching the quotient -3 of
// VariantIntegerDivide.
RuntimeObject* VariantModulo(RuntimeObject* a, RuntimeObject* b) {
  int32_t x, y;
  TwoIntegers(a, b, &x, &y);
  if (y == 0 || y == -1) return intToVariant(0);
  return intToVariant(x % y);
}

RuntimeObject* VariantAddRight(RuntimeObject* a, RuntimeObject* b) { return VariantAdd(b, a); }
// Here a is the right operand: a = 2 and b = 10 give 8.
RuntimeObject* VariantSubtractRight(RuntimeObject* a, RuntimeObject* b) {
  return VariantSubtract(b, a);
}
RuntimeObject* VariantDivideRight(RuntimeObject* a, RuntimeObject* b) {
  return VariantDivide(b, a);
}
RuntimeObject* VariantIntegerDivideRight(RuntimeObject* a, RuntimeObject* b) {
  return VariantIntegerDivide(b, a);
}
RuntimeObject* VariantModuloRight(RuntimeObject* a, RuntimeObject* b) {
  return VariantModulo(b, a);
}

// Negating -2147483648 wraps back to itself. Kinds other than Integer are negated as Double, nil
// among them as zero.
RuntimeObject* VariantNegate(RuntimeObject* a) {
  if (VarType(a) == QN_VARTYPE_INTEGER) return intToVariant(Wrap(0u - (uint32_t)variantToInt(a)));
  return doubleToVariant(-variantToDouble(a));
}

// b is converted only when a leaves the answer open.
RuntimeObject* VariantAnd(RuntimeObject* a, RuntimeObject* b) {
  bool x, y = false;
  // A failed conversion of a also skips b, so there is one exception at most and the result is
  // False.
  if (TruthOf(a, &x) && x) TruthOf(b, &y);
  return booleanToVariant(x && y);
}

RuntimeObject* VariantOr(RuntimeObject* a, RuntimeObject* b) {
  bool x, y = false;
  // TruthOf must succeed before x is trusted to be False; after a failure b is left alone and the
  // result is False.
  if (TruthOf(a, &x) && !x) TruthOf(b, &y);
  return booleanToVariant(x || y);
}

// Nil counts as False and so gives True.
RuntimeObject* VariantNot(RuntimeObject* a) {
  bool x;
  TruthOf(a, &x);
  return booleanToVariant(!x);
}

// Tries the class's own routine, then the seconds of a Date, then the address, which agrees with
// the identity comparison of plain objects.
uint32_t VariantHash(RuntimeObject* a) {
  if (!a) return 0;
  if (void* routine = HashRoutine(a->runtimeClass))
    return (uint32_t)((int32_t(*)(RuntimeObject*))routine)(a);
  if (VariantIsDate(a)) {
    const VariantDateServices& dates = GetVariantDateServices();
    double seconds = dates.totalSecondsGetter ? dates.totalSecondsGetter(a, 0) : 0;
    // Hashes the double as two 32-bit words, so separate Date objects with the same seconds hash
    // alike.
    return FoldHash(&seconds, 2);
  }
  uint32_t address = (uint32_t)(uintptr_t)a;
  return FoldHash(&address, 1);
}

}  // extern "C"
