/*
 * Decodes one stream entry per call. Next checks the index, asks the type-code callback which form
 * the value has, and reads it after checking that its bytes are there. A refused entry goes
 * through Fail, which moves the position to the end, so later calls return false and Stop() keeps
 * the reason.
 */
#include "ui/controlbase/MassPropertyStream.h"

#include <string.h>

#include "support/records/ByteOrder.h"

bool MassPropertyReader::Next(MassPropertyValue* out) {
  if (mAt >= mLength) return false;
  int32_t left = mLength - mAt;
  if (left < 2) return Fail(kMassPropertyTruncated);
  const uint8_t* p = mData + mAt;
  // The unsigned cast reads 0xFFFF as 65535 rather than -1, so one upper test is enough.
  int32_t index = (uint16_t)nloadshort(p);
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
    case 'i': out->integer = nloadlong(p); break;
    case 'f': {
      int32_t bits = nloadlong(p);
      memcpy(&out->single, &bits, 4);
      break;
    }
    case 'd': out->real = hloaddouble8(p); break;
    case 's': {
      uint32_t length = (uint32_t)nloadlong(p);
      // At least 4 bytes are left here, so left - 4 is not negative; with 10 left, a text of 6
      // bytes fits and 7 is refused.
      if (length > (uint32_t)(left - 4)) return Fail(kMassPropertyTruncated);
      out->bytes = p + 4;
      out->length = (int32_t)length;
      size += (int32_t)length;
      break;
    }
  }
  mAt += 2 + size;
  return true;
}
