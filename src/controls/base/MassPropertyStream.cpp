/*
 * Reads a packed run of property values one at a time: a 2-byte big-endian index, then a value
 * whose size follows from the type code that mTypeCode gives for that index. Next returns false at
 * the end of the data, and reports malformed data through Fail with a reason.
 */
#include "controls/base/MassPropertyStream.h"

#include <string.h>

namespace {

uint32_t Big32(const uint8_t* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

}  // namespace

bool MassPropertyReader::Next(MassPropertyValue* out) {
  if (mAt >= mLength) return false;
  int32_t left = mLength - mAt;
  if (left < 2) return Fail(kMassPropertyTruncated);
  const uint8_t* p = mData + mAt;
  int32_t index = p[0] << 8 | p[1];
  if (index >= mCount) return Fail(kMassPropertyBadIndex);
  p += 2;
  left -= 2;
  *out = MassPropertyValue{};
  out->index = index;
  out->code = mTypeCode(index, mContext);
  int32_t size;
  switch (out->code) {
    case 'b': size = 1; break;
    case 'c': size = 3; break;
    case 'd': size = 8; break;
    case 'f':
    case 'i':
    case 's': size = 4; break;
    default: return Fail(kMassPropertyBadType);
  }
  if (left < size) return Fail(kMassPropertyTruncated);
  switch (out->code) {
    case 'b': out->integer = p[0] != 0; break;
    case 'c': out->integer = p[0] << 16 | p[1] << 8 | p[2]; break;
    case 'i': out->integer = (int32_t)Big32(p); break;
    case 'f': {
      uint32_t bits = Big32(p);
      memcpy(&out->single, &bits, 4);
      break;
    }
    case 'd': {
      uint64_t bits = (uint64_t)Big32(p) << 32 | Big32(p + 4);
      memcpy(&out->real, &bits, 8);
      break;
    }
    case 's': {
      uint32_t length = Big32(p);
      // left is at least 4 here, so the subtraction cannot go negative, and the unsigned
      // comparison also turns down lengths too large for int32_t.
      if (length > (uint32_t)(left - 4)) return Fail(kMassPropertyTruncated);
      out->bytes = p + 4;
      out->length = (int32_t)length;
      size += (int32_t)length;
      break;
    }
  }
  // A string "abc" advances 2 + 4 + 3 = 9 bytes.
  mAt += 2 + size;
  return true;
}
