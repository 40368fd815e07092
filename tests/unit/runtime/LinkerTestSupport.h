// Shared pieces of the image and linker tests: link records built field by
// field (the layout is runtime/image/ImageFormat.h), and a capture of
// failure reports.
#pragma once
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "runtime/image/ImageFormat.h"
#include "support/records/ByteOrder.h"

namespace linkertest {

typedef std::vector<uint8_t> Bytes;

// The address is taken after the resize, which may move the bytes.
inline void Put32(Bytes* b, uint32_t v) {
  size_t at = b->size();
  b->resize(at + 4);
  StoreLittle32(b->data() + at, v);
}
// The length byte leaves out the closing zero, and its cast limits names to 255 bytes.
inline void PutName(Bytes* b, const std::string& name) {
  b->push_back((uint8_t)name.size());
  b->insert(b->end(), name.begin(), name.end());
  b->push_back(0);
}
// The tests use mode 1 for relative sites and 0 for absolute ones. The record names only the first
// site; each site's code holds the offset of the next, and 0 ends the chain.
inline Bytes EntryRecord(uint8_t mode, uint32_t first, const std::string& name) {
  Bytes b{QN_LINK_ENTRY_POINT, mode};
  Put32(&b, first);
  PutName(&b, name);
  return b;
}
inline Bytes SiteRecord(uint8_t opcode, uint32_t site) {
  Bytes b{opcode};
  Put32(&b, site);
  return b;
}
// The sites chain as for an entry point, but there is no mode byte.
inline Bytes LibraryRecord(uint32_t first, const std::string& function, const std::string& lib) {
  Bytes b{QN_LINK_LIBRARY_FUNCTION};
  Put32(&b, first);
  PutName(&b, function);
  PutName(&b, lib);
  return b;
}
inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
inline uint32_t Load32(const uint8_t* p) { return LoadLittle32(p); }
inline void Store32(uint8_t* p, uint32_t v) { StoreLittle32(p, v); }

using ReportCapture = FailureCapture;

}  // namespace linkertest
