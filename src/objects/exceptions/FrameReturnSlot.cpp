#include "objects/exceptions/FrameReturnSlot.h"

#include <string.h>

// The unwinder's own lookup of a code address's frame description (the same
// one C++ exceptions use); func receives the function's first address.
extern "C" {
struct dwarf_eh_bases {
  void* tbase;
  void* dbase;
  void* func;
};
const void* _Unwind_Find_FDE(void* pc, struct dwarf_eh_bases* bases);
}

namespace {

// i386 register numbers of the unwind tables.
constexpr uint32_t kRegEbp = 5;

// Reads the little-endian and LEB128 values of an unwind table; any read
// past the end of its entry fails the whole answer.
class TableReader {
 public:
  TableReader(const uint8_t* p, const uint8_t* end) : mP(p), mEnd(end) {}
  bool More() const { return mP < mEnd; }
  const uint8_t* Here() const { return mP; }
  bool Skip(uint32_t n) {
    if ((uint32_t)(mEnd - mP) < n) return false;
    mP += n;
    return true;
  }
  bool Fixed(uint32_t n, uint32_t* v) {
    if ((uint32_t)(mEnd - mP) < n) return false;
    uint32_t value = 0;
    memcpy(&value, mP, n < 4 ? n : 4);  // little-endian host
    *v = value;
    mP += n;
    return true;
  }
  bool Uleb(uint32_t* v) {
    uint32_t value = 0;
    for (int shift = 0; mP < mEnd; shift += 7) {
      uint8_t b = *mP++;
      if (shift < 32) value |= (uint32_t)(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        *v = value;
        return true;
      }
    }
    return false;
  }
  bool Sleb(int32_t* v) {
    uint32_t value = 0;
    for (int shift = 0; mP < mEnd;) {
      uint8_t b = *mP++;
      if (shift < 32) value |= (uint32_t)(b & 0x7F) << shift;
      shift += 7;
      if (!(b & 0x80)) {
        if (shift < 32 && (b & 0x40)) value |= ~0u << shift;
        *v = (int32_t)value;
        return true;
      }
    }
    return false;
  }
  // Steps over a pointer of the given encoding (its value is not needed).
  bool SkipEncoded(uint8_t encoding) {
    if (encoding == 0xFF) return true;  // omitted
    uint32_t ignored;
    int32_t signedIgnored;
    switch (encoding & 0x0F) {
      case 0x00: return Skip(4);  // a pointer of this machine
      case 0x01: return Uleb(&ignored);
      case 0x02: case 0x0A: return Skip(2);
      case 0x03: case 0x0B: return Skip(4);
      case 0x04: case 0x0C: return Skip(8);
      case 0x09: return Sleb(&signedIgnored);
      default: return false;
    }
  }

 private:
  const uint8_t* mP;
  const uint8_t* mEnd;
};

struct CommonEntry {
  uint32_t codeAlign = 1;
  int32_t dataAlign = 0;
  uint8_t pointerEncoding = 0;
  bool augmented = false;
  const uint8_t* instructions = nullptr;
  const uint8_t* end = nullptr;
};

// How the canonical frame address is found: a register plus an offset, or
// an expression.
struct CfaRule {
  bool isExpression = false;
  uint32_t reg = 0;
  int32_t offset = 0;
  const uint8_t* expression = nullptr;
  uint32_t expressionLength = 0;
};

bool ReadCommonEntry(const uint8_t* cie, CommonEntry* out) {
  uint32_t length, id, version;
  TableReader head(cie, cie + 8);
  if (!head.Fixed(4, &length) || length == 0xFFFFFFFFu || !head.Fixed(4, &id) || id != 0)
    return false;
  TableReader r(cie + 8, cie + 4 + length);
  if (!r.Fixed(1, &version) || (version != 1 && version != 3)) return false;
  const char* augmentation = (const char*)r.Here();
  size_t augmentationLength = strnlen(augmentation, (size_t)length);
  if (!r.Skip((uint32_t)augmentationLength + 1)) return false;
  if (augmentationLength && augmentation[0] != 'z') return false;
  uint32_t returnRegister;
  if (!r.Uleb(&out->codeAlign) || !r.Sleb(&out->dataAlign) ||
      !(version == 1 ? r.Fixed(1, &returnRegister) : r.Uleb(&returnRegister)))
    return false;
  if (augmentationLength) {
    out->augmented = true;
    uint32_t dataLength;
    if (!r.Uleb(&dataLength)) return false;
    TableReader data(r.Here(), r.Here() + dataLength);
    if (!r.Skip(dataLength)) return false;
    for (size_t i = 1; i < augmentationLength; i++) {
      uint32_t encoding;
      char c = augmentation[i];
      if (c == 'R') {
        if (!data.Fixed(1, &encoding)) return false;
        out->pointerEncoding = (uint8_t)encoding;
      } else if (c == 'P') {
        if (!data.Fixed(1, &encoding) || !data.SkipEncoded((uint8_t)encoding)) return false;
      } else if (c == 'L') {
        if (!data.Fixed(1, &encoding)) return false;
      } else if (c != 'S') {
        break;  // the rest of the data is unknown, and skipped with it
      }
    }
  }
  out->instructions = r.Here();
  out->end = cie + 4 + length;
  return true;
}

// Runs the rules of one entry up to target; false on anything not
// understood (the caller then keeps the frame record's own slot).
class RuleMachine {
 public:
  RuleMachine(const CommonEntry& cie, uintptr_t start, uintptr_t target)
      : mCie(cie), mLocation(start), mTarget(target) {}

  bool Run(const uint8_t* begin, const uint8_t* end) {
    TableReader r(begin, end);
    while (r.More() && !mDone)
      if (!Step(&r)) return false;
    return true;
  }
  const CfaRule& Rule() const { return mRule; }

 private:
  bool Advance(uint32_t delta) {
    mLocation += (uintptr_t)delta * mCie.codeAlign;
    if (mLocation > mTarget) mDone = true;
    return true;
  }

  bool Step(TableReader* r) {
    uint32_t op, a, b;
    int32_t s;
    if (!r->Fixed(1, &op)) return false;
    switch (op & 0xC0) {
      case 0x40: return Advance(op & 0x3F);
      case 0x80: return r->Uleb(&a);  // a register's save slot
      case 0xC0: return true;         // a register restored
    }
    switch (op) {
      case 0x00: return true;
      case 0x02: return r->Fixed(1, &a) && Advance(a);
      case 0x03: return r->Fixed(2, &a) && Advance(a);
      case 0x04: return r->Fixed(4, &a) && Advance(a);
      case 0x05: case 0x09: case 0x14: case 0x2F: return r->Uleb(&a) && r->Uleb(&b);
      case 0x06: case 0x07: case 0x08: case 0x2E: return r->Uleb(&a);
      case 0x11: case 0x15: return r->Uleb(&a) && r->Sleb(&s);
      case 0x0A:
        if (mDepth == kMaxDepth) return false;
        mRemembered[mDepth++] = mRule;
        return true;
      case 0x0B:
        if (mDepth == 0) return false;
        mRule = mRemembered[--mDepth];
        return true;
      case 0x0C:
        if (!r->Uleb(&a) || !r->Uleb(&b)) return false;
        mRule = CfaRule{false, a, (int32_t)b, nullptr, 0};
        return true;
      case 0x12:
        if (!r->Uleb(&a) || !r->Sleb(&s)) return false;
        mRule = CfaRule{false, a, s * mCie.dataAlign, nullptr, 0};
        return true;
      case 0x0D:
        if (!r->Uleb(&a)) return false;
        mRule.isExpression = false;
        mRule.reg = a;
        return true;
      case 0x0E:
        if (!r->Uleb(&a)) return false;
        mRule.isExpression = false;
        mRule.offset = (int32_t)a;
        return true;
      case 0x13:
        if (!r->Sleb(&s)) return false;
        mRule.isExpression = false;
        mRule.offset = s * mCie.dataAlign;
        return true;
      case 0x0F:
        if (!r->Uleb(&a)) return false;
        mRule = CfaRule{true, 0, 0, r->Here(), a};
        return r->Skip(a);
      case 0x10: case 0x16:  // a register's rule as an expression
        return r->Uleb(&a) && r->Uleb(&b) && r->Skip(b);
      default:
        return false;  // DW_CFA_set_loc and anything unknown
    }
  }

  static constexpr int kMaxDepth = 8;
  const CommonEntry& mCie;
  uintptr_t mLocation;
  uintptr_t mTarget;
  bool mDone = false;
  CfaRule mRule;
  CfaRule mRemembered[kMaxDepth];
  int mDepth = 0;
};

bool InStack(uintptr_t a, const StackWindow& stack) {
  return a % 4 == 0 && a >= stack.low && a < stack.high && stack.high - a >= 4;
}

// The frame address from the rule, where it rests on the frame pointer
// (the record's address) alone: the register itself, or the expressions a
// realigning prologue leaves (the frame pointer plus an offset, read).
bool Evaluate(const CfaRule& rule, uintptr_t framePointer, const StackWindow& stack,
              uintptr_t* cfa) {
  if (!rule.isExpression) {
    if (rule.reg != kRegEbp) return false;
    *cfa = framePointer + (uintptr_t)(intptr_t)rule.offset;
    return true;
  }
  uintptr_t values[4];
  int depth = 0;
  TableReader r(rule.expression, rule.expression + rule.expressionLength);
  while (r.More()) {
    uint32_t op, u;
    int32_t s;
    if (!r.Fixed(1, &op)) return false;
    if (op == 0x70 + kRegEbp) {  // DW_OP_breg5
      if (!r.Sleb(&s) || depth == 4) return false;
      values[depth++] = framePointer + (uintptr_t)(intptr_t)s;
    } else if (op == 0x06) {  // DW_OP_deref
      if (depth == 0 || !InStack(values[depth - 1], stack)) return false;
      uint32_t word;
      memcpy(&word, (const void*)values[depth - 1], sizeof word);
      values[depth - 1] = word;
    } else if (op == 0x23) {  // DW_OP_plus_uconst
      if (depth == 0 || !r.Uleb(&u)) return false;
      values[depth - 1] += u;
    } else {
      return false;
    }
  }
  if (depth != 1) return false;
  *cfa = values[0];
  return true;
}

}  // namespace

uint8_t** FrameReturnSlot(FrameRecord* record, const uint8_t* callSite, const StackWindow& stack) {
  uint8_t** own = &record->returnAddress;
  if (!callSite) return own;
  // The call instruction itself: a return address may be the first byte of
  // the next function.
  dwarf_eh_bases bases = {};
  const uint8_t* fde = (const uint8_t*)_Unwind_Find_FDE((void*)(callSite - 1), &bases);
  if (!fde || !bases.func) return own;
  uint32_t length, cieOffset;
  memcpy(&length, fde, 4);
  memcpy(&cieOffset, fde + 4, 4);
  if (length == 0xFFFFFFFFu || length < 8) return own;
  CommonEntry cie;
  if (!ReadCommonEntry(fde + 4 - cieOffset, &cie)) return own;
  TableReader r(fde + 8, fde + 4 + length);
  uint32_t augmentationLength = 0;
  if (!r.SkipEncoded(cie.pointerEncoding) || !r.SkipEncoded(cie.pointerEncoding & 0x0F) ||
      (cie.augmented && (!r.Uleb(&augmentationLength) || !r.Skip(augmentationLength))))
    return own;
  RuleMachine machine(cie, (uintptr_t)bases.func, (uintptr_t)(callSite - 1));
  if (!machine.Run(cie.instructions, cie.end) || !machine.Run(r.Here(), fde + 4 + length))
    return own;
  uintptr_t cfa;
  if (!Evaluate(machine.Rule(), (uintptr_t)record, stack, &cfa)) return own;
  // The return address sits just below the frame address. Believed only
  // when it lies in the stack above the record and holds the same address.
  uintptr_t slot = cfa - 4;
  if (slot <= (uintptr_t)record || !InStack(slot, stack)) return own;
  uint8_t** real = (uint8_t**)slot;
  uint8_t* value;
  memcpy(&value, real, sizeof value);
  return value == record->returnAddress ? real : own;
}
