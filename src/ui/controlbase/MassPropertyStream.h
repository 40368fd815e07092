// The design-time property stream that compiled code hands to
// RuntimeMassPropertySetter: a run of entries, each a 16-bit big-endian
// index into the object's class property table followed by the value in
// the form the property's type code asks for:
//   b  1 byte (not 0: True)          c  3 bytes red, green, blue
//   d  8 bytes big-endian double     f  4 bytes big-endian single
//   i  4 bytes big-endian integer    s  4-byte big-endian length, bytes
// The reader stops at the first entry it cannot take whole: an index
// beyond the table, an unknown type code, or a value longer than the
// bytes left. Nothing after it is read.
#pragma once
#include <stdint.h>

struct MassPropertyValue {
  int32_t index;  // into the property table
  char code;      // the type code's first letter
  int32_t integer;  // b (0 or 1), c (0xRRGGBB), i
  float single;
  double real;
  const uint8_t* bytes;  // s: the text, inside the stream
  int32_t length;
};

enum MassPropertyStop {
  kMassPropertyEnd,          // every byte taken
  kMassPropertyBadIndex,     // index at or beyond the table's count
  kMassPropertyBadType,      // a type code the stream has no form for
  kMassPropertyTruncated,    // the entry runs past the end
};

class MassPropertyReader {
 public:
  // typeCode answers the first letter of the type code of a property
  // (called only for indexes below count).
  MassPropertyReader(const uint8_t* data, int32_t length, int32_t count,
                     char (*typeCode)(int32_t index, void* context), void* context)
      : mData(data), mLength(length), mCount(count), mTypeCode(typeCode), mContext(context) {}

  // The next entry; false at the end of the stream or at a bad entry
  // (Stop() tells which), after which it reads nothing more.
  bool Next(MassPropertyValue* out);
  MassPropertyStop Stop() const { return mStop; }

 private:
  bool Fail(MassPropertyStop stop) {
    mStop = stop;
    mAt = mLength;
    return false;
  }

  const uint8_t* mData;
  int32_t mLength;
  int32_t mCount;
  char (*mTypeCode)(int32_t, void*);
  void* mContext;
  int32_t mAt = 0;
  MassPropertyStop mStop = kMassPropertyEnd;
};
