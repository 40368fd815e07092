/*
 * Decodes the application's version resource and answers version queries from it. The first
 * successful lookup parses the bytes into a record held in gVersion, and the accessors all go
 * through that one pointer. Until a record is found they give their fallback values, and each call
 * searches the resources again.
 */
#include "runtime/image/ResourceManagerVersion.h"

#include <stdint.h>

#include "runtime/image/ImageFormat.h"
#include "runtime/resources/ResourceManager.h"
#include "support/records/ByteOrder.h"

namespace {

constexpr uint32_t kVersionNumbersSize = QN_VERSION_NUMBERS_LENGTH;


// The Pascal string at *at, which must fit before size.
bool TakePascalString(const uint8_t* data, uint32_t size, uint32_t* at, string* out) {
  if (*at >= size) return false;
  uint32_t length = data[*at];
  // The check above keeps *at below size, so this subtraction cannot wrap. With size 30 and *at
  // 24, five bytes follow the length byte, and a length of 6 is refused.
  if (length > size - *at - 1) return false;
  *out = string(data + *at + 1, (int32_t)length, kEncodingUTF8);
  *at += 1 + length;
  return true;
}

VersionRecord* gVersion = nullptr;  // kept until exit once found

}  // namespace

bool ParseVersionRecord(const uint8_t* data, uint32_t size, VersionRecord* out) {
  if (!data || size < kVersionNumbersSize) return false;
  // Filled locally first, so a record cut short leaves *out untouched.
  VersionRecord record;
  record.major = (int32_t)LoadLittle32(data);
  record.minor = (int32_t)LoadLittle32(data + 4);
  record.bug = (int32_t)LoadLittle32(data + 8);
  record.nonRelease = (int32_t)LoadLittle32(data + 12);
  record.stageCode = (int32_t)LoadLittle32(data + 16);
  record.regionCode = (int32_t)LoadLittle32(data + 20);
  uint32_t at = kVersionNumbersSize;
  if (!TakePascalString(data, size, &at, &record.shortVersion) ||
      !TakePascalString(data, size, &at, &record.longVersion) ||
      !TakePascalString(data, size, &at, &record.packageInfo))
    return false;
  *out = record;
  return true;
}

const VersionRecord* ResourceManagerGetVersion() {
  if (gVersion) return gVersion;
  ResourceRow row = TheResourceManager()->Find(kResourceVersion, 0);
  VersionRecord record;
  if (!row.data || !ParseVersionRecord(row.data, row.size, &record)) return nullptr;
  gVersion = new VersionRecord(record);
  return gVersion;
}

int32_t ApplicationVersionInteger(int32_t index) {
  const VersionRecord* v = ResourceManagerGetVersion();
  if (!v) return -1;
  switch (index) {
    case 0: return v->major;
    case 1: return v->minor;
    // Indexes 3 and 4 run opposite to the stored order, where non-release (offset 12) precedes
    // stage code (offset 16).
    case 2: return v->bug;
    case 3: return v->stageCode;
    case 4: return v->nonRelease;
    case 5: return v->regionCode;
    default: return -1;
  }
}

string ApplicationVersionString(int32_t index) {
  const VersionRecord* v = ResourceManagerGetVersion();
  if (!v) return string();
  switch (index) {
    case 0: return v->shortVersion;
    case 1: return v->longVersion;
    case 2: return v->packageInfo;
    default: return string();
  }
}

int32_t RuntimeApplicationVersion() {
  const VersionRecord* record = ResourceManagerGetVersion();
  // A stored number of 0x80000000 or more turns negative when parsed, and so counts as none, like
  // 0.
  return record && record->nonRelease > 0 ? record->nonRelease : INT32_MAX;
}
