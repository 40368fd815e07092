/*
 * Turns variants back into plain values and tells what kind of value each one holds. A conversion
 * searches the class's tables for an Operator_Convert member by its signature text, calls the
 * routine as the function type its target needs, and falls back on the date services for a Date.
 * Routines and kinds are cached per class, so later requests skip the search. The VariantTryTo
 * functions answer false on failure, except that the date one raises as well; the variantTo value
 * functions give zero for nil and raise TypeMismatchException on failure.
 */
#include "objects/variants/VariantConversion.h"

#include <string.h>

#include <memory>

#include "objects/core/RuntimeExceptionRaise.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantDateServices.h"
#include "support/report/FailureReport.h"
#include "support/containers/IntMap.h"

namespace {

// The order must match kSignatures, which is indexed by it. kSingle is not asked for from outside:
// it is the second choice when a class has no Double conversion.
enum Target { kInteger, kUInteger, kColor, kBoolean, kDouble, kString, kSingle, kTargetCount };

// What a class's conversion member to each target is called, up to the
// owner's code: "Operator_Convert%i4%o<Variant(Integer)>" and so on.
const char* const kSignatures[kTargetCount] = {
    "Operator_Convert%i4%o<", "Operator_Convert%u4%o<", "Operator_Convert%c%o<",
    "Operator_Convert%b%o<",  "Operator_Convert%f8%o<", "Operator_Convert%s%o<",
    "Operator_Convert%f4%o<"};

int32_t ClassKey(const RuntimeClass* c) { return (int32_t)(intptr_t)c; }

// The class's conversion routine to the target, or null; the answer (a
// miss too) is kept per class. The last class asked about per target is
// answered before the map: code that unboxes mostly unboxes one class.
void* ConvertRoutine(RuntimeClass* c, Target target) {
  static std::unique_ptr<IntMap<void*>> caches[kTargetCount];
  static RuntimeClass* lastClass[kTargetCount];
  static void* lastRoutine[kTargetCount];
  // This also keeps a null class from matching the entries of lastClass that are still unset.
  if (!c) return nullptr;
  if (c == lastClass[target]) return lastRoutine[target];
  if (!caches[target]) caches[target].reset(new IntMap<void*>());
  void* routine = nullptr;
  if (!caches[target]->GetEntry(ClassKey(c), &routine)) {
    routine = FindClassRoutine(c, kSignatures[target]);
    caches[target]->AddEntry(ClassKey(c), routine);
  }
  lastClass[target] = c;
  lastRoutine[target] = routine;
  return routine;
}

// Handed out by reference so that VarType can create the map and VariantForgetCachedKinds can drop
// it.
std::unique_ptr<IntMap<int32_t>>& KindCache() {
  static std::unique_ptr<IntMap<int32_t>> cache;
  return cache;
}

int32_t KindOfClass(RuntimeObject* v) {
  // Indexed by VariantBoxKind. Integer and UInteger boxes both answer Integer, so VarType cannot
  // tell them apart.
  static const int32_t kBoxKinds[kBoxKindCount] = {QN_VARTYPE_INTEGER, QN_VARTYPE_INTEGER,
                                                   QN_VARTYPE_STRING,  QN_VARTYPE_DOUBLE,
                                                   QN_VARTYPE_BOOLEAN, QN_VARTYPE_COLOR};
  for (int32_t k = 0; k < kBoxKindCount; ++k) {
    RuntimeClass* box = VariantBoxClass((VariantBoxKind)k);
    if (box && RuntimeObjectIsa(v, box)) return kBoxKinds[k];
  }
  return VariantIsDate(v) ? QN_VARTYPE_DATE : QN_VARTYPE_OBJECT;
}

// What a value of each target converts into: one of these is filled.
union Converted {
  // Read only the field that belongs to the target: Color shares uinteger with UInteger, and a
  // Single is widened into real.
  int32_t integer;
  uint32_t uinteger;
  bool boolean;
  double real;
  stringStorage* text;
};

// Always succeeds for a Date. Without the services the text is nil and the seconds are 0, which
// then gives 0, False or 0.0.
bool FromDate(RuntimeObject* date, Target target, Converted* out) {
  const VariantDateServices& dates = GetVariantDateServices();
  if (target == kString) {
    out->text = dates.getSQLDateTime ? dates.getSQLDateTime(date) : nullptr;
    return true;
  }
  double seconds = dates.totalSecondsGetter ? dates.totalSecondsGetter(date, 0) : 0;
  switch (target) {
    case kInteger: out->integer = RuntimeFloatToInt(seconds); break;
    case kUInteger: out->uinteger = RuntimeFloatToUInt(seconds); break;
    case kColor: out->uinteger = (uint32_t)RuntimeFloatToInt(seconds); break;
    case kBoolean: out->boolean = seconds != 0; break;
    default: out->real = seconds; break;
  }
  return true;
}

// A conversion member of the class comes first, even for a Date. A Double then tries the date and
// last the Single member. When the answer is false, out has not been written.
bool TryConvert(RuntimeObject* v, Target target, Converted* out) {
  if (!v) return false;
  void* routine = ConvertRoutine(v->runtimeClass, target);
  if (!routine && target == kDouble) {
    if (VariantIsDate(v)) return FromDate(v, target, out);
    void* single = ConvertRoutine(v->runtimeClass, kSingle);
    if (!single) return false;
    // The routine must be called as one that returns float: calling it as a double function would
    // misread its result.
    out->real = ((float (*)(RuntimeObject*))single)(v);
    return true;
  }
  if (!routine) return VariantIsDate(v) && FromDate(v, target, out);
  // The pointer carries no type, so each cast has to match what the signature in kSignatures
  // promises.
  switch (target) {
    case kInteger: out->integer = ((int32_t(*)(RuntimeObject*))routine)(v); break;
    case kUInteger:
    case kColor: out->uinteger = ((uint32_t(*)(RuntimeObject*))routine)(v); break;
    // Compiled code may answer True with any non-zero low byte.
    case kBoolean: out->boolean = ((uint8_t(*)(RuntimeObject*))routine)(v) != 0; break;
    case kDouble: out->real = ((double (*)(RuntimeObject*))routine)(v); break;
    default: out->text = ((stringStorage * (*)(RuntimeObject*)) routine)(v); break;
  }
  return true;
}

// The caller passes its own line, so the report points at the entry point and not at this helper.
bool MissingOut(const void* out, int32_t line) {
  if (out) return false;
  QNReportAssertion(__FILE__, line, "out");
  return true;
}

// The unboxing entry points: nil is the zero value, a failed conversion
// raises TypeMismatchException.
Converted Unbox(RuntimeObject* v, Target target) {
  Converted value;
  // Clears the whole union, so nil gives 0, False, 0.0 or nil text whichever field is read.
  memset(&value, 0, sizeof value);
  if (v && !TryConvert(v, target, &value)) {
    // Should the raise return, the caller still gets the zero value.
    memset(&value, 0, sizeof value);
    RaiseRuntimeExceptionNamed("TypeMismatchException");
  }
  return value;
}

}  // namespace

// Searches only the class's own two tables, methods before members, and takes the first match. The
// signature may stand anywhere in the entry's text and ends at "<", so "Operator_Convert%i4%o<"
// matches whichever class name follows.
void* FindClassRoutine(const RuntimeClass* c, const char* signature) {
  if (!c) return nullptr;
  const MethodEntry* tables[2] = {c->methodTable, c->memberTable};
  const int32_t counts[2] = {c->methodCount, c->memberCount};
  for (int32_t t = 0; t < 2; ++t)
    for (int32_t i = 0; tables[t] && i < counts[t]; ++i)
      if (tables[t][i].text && strstr(stringStorage::CString(tables[t][i].text), signature))
        return tables[t][i].routine;
  return nullptr;
}

// The next VarType starts a new map. Without this, a class once cached as Object would stay so
// even if VariantIsDate now answered differently. The cached conversion routines are kept.
void VariantForgetCachedKinds() { KindCache().reset(); }

extern "C" {

int32_t VarType(RuntimeObject* v) {
  if (!v) return QN_VARTYPE_NIL;
  std::unique_ptr<IntMap<int32_t>>& cache = KindCache();
  if (!cache) cache.reset(new IntMap<int32_t>());
  int32_t kind = 0;
  // The kind depends on the class alone, so one entry serves all objects of that class.
  if (cache->GetEntry(ClassKey(v->runtimeClass), &kind)) return kind;
  kind = KindOfClass(v);
  cache->AddEntry(ClassKey(v->runtimeClass), kind);
  return kind;
}

bool IsNull(RuntimeObject* v) { return v == nullptr; }

// Nil answers false here without an exception, whereas variantToInt gives 0 for it.
bool VariantTryToInteger(RuntimeObject* v, int32_t* out) {
  if (MissingOut(out, __LINE__)) return false;
  Converted c;
  if (!TryConvert(v, kInteger, &c)) return false;
  *out = c.integer;
  return true;
}

bool VariantTryToUInteger(RuntimeObject* v, uint32_t* out) {
  if (MissingOut(out, __LINE__)) return false;
  Converted c;
  if (!TryConvert(v, kUInteger, &c)) return false;
  *out = c.uinteger;
  return true;
}

bool VariantTryToColor(RuntimeObject* v, uint32_t* out) {
  if (MissingOut(out, __LINE__)) return false;
  Converted c;
  if (!TryConvert(v, kColor, &c)) return false;
  *out = c.uinteger;
  return true;
}

// Here out may be null, for a caller who only wants to know whether the value converts.
bool VariantTryToBoolean(RuntimeObject* v, bool* out) {
  Converted c;
  if (!TryConvert(v, kBoolean, &c)) return false;
  if (out) *out = c.boolean;
  return true;
}

bool VariantTryToDouble(RuntimeObject* v, double* out) {
  Converted c;
  if (!TryConvert(v, kDouble, &c)) return false;
  if (out) *out = c.real;
  return true;
}

// The text becomes the caller's to release, as VariantTryToDate does below.
bool VariantTryToString(RuntimeObject* v, stringStorage** out) {
  if (MissingOut(out, __LINE__)) return false;
  Converted c;
  if (!TryConvert(v, kString, &c)) return false;
  *out = c.text;
  return true;
}

// On success the caller owns one reference, whether the date is new or was in the variant already.
// Failure raises an exception besides answering false.
bool VariantTryToDate(RuntimeObject* v, RuntimeObject** out) {
  RuntimeObject* date = nullptr;
  switch (VarType(v)) {
    case QN_VARTYPE_NIL:
      RaiseRuntimeExceptionNamed("NilObjectException");
      return false;
    case QN_VARTYPE_INTEGER:
    case QN_VARTYPE_BOOLEAN:
    case QN_VARTYPE_COLOR: {
      Converted c;
      if (!TryConvert(v, kInteger, &c)) break;
      // The integer is read as unsigned before it becomes a double, so -1 is passed as
      // 4294967295.0 and not as a negative number.
      date = VariantNewDate((double)(uint32_t)c.integer);
      break;
    }
    case QN_VARTYPE_DOUBLE: {
      Converted c;
      if (!TryConvert(v, kDouble, &c)) break;
      date = VariantNewDate(c.real);
      break;
    }
    case QN_VARTYPE_DATE:
      // The same object is handed back, so it needs a reference for the caller.
      RuntimeLockObject(v);
      date = v;
      break;
    case QN_VARTYPE_STRING: {
      const VariantDateServices& dates = GetVariantDateServices();
      Converted c;
      // The service is tested first, so no text is made that would then have to be released.
      if (!dates.newFromSQLDateTime || !TryConvert(v, kString, &c)) break;
      date = dates.newFromSQLDateTime(c.text);
      RuntimeUnlockString(c.text);
      break;
    }
    default:
      break;
  }
  // Plain objects, failed conversions and text that gives no date all end here.
  if (!date) {
    RaiseRuntimeExceptionNamed("TypeMismatchException");
    return false;
  }
  // With nowhere to put the date, its reference would have no owner, so it is given back.
  if (out) *out = date;
  else RuntimeUnlockObject(date);
  return true;
}

// Each of these reads the field that TryConvert fills for its target, so the target and the field
// must change together.
int32_t variantToInt(RuntimeObject* v) { return Unbox(v, kInteger).integer; }
uint32_t variantToUInt(RuntimeObject* v) { return Unbox(v, kUInteger).uinteger; }
uint32_t variantToColor(RuntimeObject* v) { return Unbox(v, kColor).uinteger; }
bool variantToBoolean(RuntimeObject* v) { return Unbox(v, kBoolean).boolean; }
double variantToDouble(RuntimeObject* v) { return Unbox(v, kDouble).real; }
stringStorage* variantToString(RuntimeObject* v) { return Unbox(v, kString).text; }

// Nil is turned away first, because VariantTryToDate would raise NilObjectException for it. After
// a failed conversion date is still null.
RuntimeObject* VariantToDate(RuntimeObject* v) {
  RuntimeObject* date = nullptr;
  if (v) VariantTryToDate(v, &date);
  return date;
}

// A boxed value comes back as the box itself, with no unwrapping and no type check.
RuntimeObject* variantToObject(RuntimeObject* v) {
  RuntimeLockObject(v);
  return v;
}

}  // extern "C"
