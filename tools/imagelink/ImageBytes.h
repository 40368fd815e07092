// Appending the image format's fields (runtime/image/ImageFormat.h) to a
// block under construction; byte order through support/records/ByteOrder.h.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "runtime/image/ImageFormat.h"
#include "support/records/ByteOrder.h"

inline void Put32(std::vector<uint8_t>* v, uint32_t value) {
  size_t at = v->size();
  v->resize(at + 4);
  StoreLittle32(v->data() + at, value);
}

inline void Put16(std::vector<uint8_t>* v, uint16_t value) {
  size_t at = v->size();
  v->resize(at + 2);
  StoreLittle16(v->data() + at, value);
}

inline uint32_t Load32(const std::vector<uint8_t>& v, uint32_t at) {
  return LoadLittle32(v.data() + at);
}

inline void Store32(std::vector<uint8_t>* v, uint32_t at, uint32_t value) {
  StoreLittle32(v->data() + at, value);
}
