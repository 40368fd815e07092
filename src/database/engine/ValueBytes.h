// The bytes a value of each fixed-size type takes in the engine's column
// values: what a reader must have before it decodes one. 0 for the types
// whose length is their own (texts, bytes, blobs) and for no value.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "database/engine/EngineRecords.h"

inline size_t DbTypeFixedBytes(uint8_t type) {
  switch (type) {
    case kDbTypeSmallInt: return 2;
    case kDbTypeInteger: return 4;
    case kDbTypeFloat: return 4;
    case kDbTypeDouble: return 8;
    case kDbTypeDate: return 6;
    case kDbTypeTime: return 6;
    case kDbTypeTimeStamp: return 12;
    case kDbTypeBoolean: return 1;
    default: return 0;
  }
}
