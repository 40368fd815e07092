// Save information put together byte by byte, as an application stores it
// (files/unix/SaveInfoFormat.h), for the tests and the fuzz harness of its
// reader: a record, a header and the records every string ends with.
#pragma once
#include <stdint.h>

#include <string>

#include "files/unix/SaveInfoFormat.h"

inline std::string SaveInfoRecordBytes(uint16_t tag, const std::string& data) {
  std::string out;
  out += (char)(tag & 0xFF);
  out += (char)(tag >> 8);
  uint32_t n = (uint32_t)data.size();
  for (int shift = 24; shift >= 0; shift -= 8) out += (char)(n >> shift);
  return out + data;
}

inline std::string SaveInfoHeaderBytes(uint8_t mode, uint8_t version = QN_SAVEINFO_VERSION) {
  return std::string("\x00\xF1\xD1\x73", 4) + (char)version + (char)mode;
}

inline std::string SaveInfoTrailerBytes() {
  return SaveInfoRecordBytes(QN_SAVEINFO_TAG_FIXED_A, std::string(1, '\x01')) +
         SaveInfoRecordBytes(QN_SAVEINFO_TAG_FIXED_B, std::string(1, '\x00')) +
         SaveInfoRecordBytes(QN_SAVEINFO_TAG_END, "");
}
