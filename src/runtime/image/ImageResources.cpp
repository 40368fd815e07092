/*
 * Turns the raw resource and options blocks into vectors of plain records and keeps one pair of
 * them for the process. The parsers check each length against the bytes left before they step on,
 * and stop at the first record that does not fit. Records point into the block instead of copying
 * it, so the block must outlive them. SetImageResources stores the parsed vectors, and the Count
 * and Get functions read them by index.
 */
#include "runtime/image/ImageResources.h"

#include <stdio.h>

#include "runtime/image/ImageFormat.h"
#include "support/records/ByteOrder.h"

namespace {

std::vector<ImageResource>* gResources = nullptr;  // live for the whole process
std::vector<ImageOption>* gOptions = nullptr;

constexpr uint32_t kResourceHeadLength = QN_RESOURCE_HEAD_LENGTH;
constexpr uint32_t kVersionNumbersLength = QN_VERSION_NUMBERS_LENGTH;

// Takes the highest byte first, so 0x57415645 gives WAVE. Bytes outside printable ASCII become
// question marks to keep the message readable.
std::string TypeText(uint32_t type) {
  char text[5];
  for (int i = 0; i < 4; ++i) {
    char c = (char)(type >> (24 - 8 * i));
    text[i] = (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  text[4] = 0;
  return text;
}

// fmt may use a, b or neither, both as unsigned values; printf ignores arguments that are left
// over.
std::string At(const char* what, uint32_t offset, const char* fmt, uint32_t a, uint32_t b) {
  char text[256];
  int n = snprintf(text, sizeof text, "%s at offset %u ", what, offset);
  snprintf(text + n, sizeof text - n, fmt, a, b);
  return text;
}

// Bytes a version record needs after its type byte, or 0 when it runs past
// the end.
uint32_t VersionRecordLength(const uint8_t* record, uint32_t left) {
  uint32_t n = kVersionNumbersLength;
  if (n > left) return 0;
  for (int i = 0; i < QN_VERSION_TEXT_COUNT; ++i) {
    // The length byte itself must lie inside the record before it is read. With n at 20 and a
    // length byte of 5, n moves to 26, just past the text.
    if (n >= left) return 0;
    n += 1 + record[n];
    if (n > left) return 0;
  }
  return n;
}

}  // namespace

// An empty block is sound and gives no rows. On failure the rows before the bad one stay in the
// vector.
bool ParseImageResources(const uint8_t* block, uint32_t size, uint32_t fileOffset,
                         std::vector<ImageResource>* rows, std::string* problem) {
  for (uint32_t at = 0; at < size;) {
    uint32_t left = size - at;
    if (left < kResourceHeadLength) {
      *problem = At("the resource row", at, "is cut off (a row head takes 14 bytes, %u are left)",
                    left, 0);
      return false;
    }
    const uint8_t* row = block + at;
    ImageResource resource;
    resource.type = LoadLittle32(row + QN_RESOURCE_TYPE_OFFSET);
    resource.id = LoadLittle16(row + QN_RESOURCE_ID_OFFSET);
    resource.length = LoadLittle32(row + QN_RESOURCE_LENGTH_OFFSET);
    // Subtracts from left, which is known to hold a head, instead of adding to length: 0xFFFFFFFF
    // + 14 would wrap to 13 and pass.
    if (resource.length > left - kResourceHeadLength) {
      *problem = "the resource row at offset " + std::to_string(at) + " ('" +
                 TypeText(resource.type) + "' " + std::to_string(resource.id) + ") holds " +
                 std::to_string(resource.length) + " bytes but only " +
                 std::to_string(left - kResourceHeadLength) + " are left in the resource block";
      return false;
    }
    resource.data = row + kResourceHeadLength;
    // For a block at file offset 1000, the first row's data lies at 1014.
    resource.fileOffset = fileOffset + at + kResourceHeadLength;
    rows->push_back(resource);
    at += kResourceHeadLength + resource.length;
  }
  return true;
}

bool ParseImageOptions(const uint8_t* block, uint32_t size, std::vector<ImageOption>* records,
                       std::string* problem) {
  for (uint32_t at = 0; at < size;) {
    ImageOption option;
    option.type = block[at];
    option.data = block + at + 1;
    uint32_t left = size - at - 1;
    if (option.type == kOptionIcon) {
      if (left < QN_ICON_HEAD_LENGTH) {
        *problem = At("the icon record", at, "is cut off (%u bytes left)", left, 0);
        return false;
      }
      // A 16 by 16 icon needs 16 * 16 * 4 = 1024 bytes. Both sides are single bytes, so the
      // product cannot overflow.
      uint32_t pixels = (uint32_t)option.data[0] * option.data[1] * QN_ICON_BYTES_PER_PIXEL;
      if (pixels > left - QN_ICON_HEAD_LENGTH) {
        *problem = At("the icon record", at, "needs %u bytes of pixels but only %u are left",
                      pixels, left - QN_ICON_HEAD_LENGTH);
        return false;
      }
      option.length = QN_ICON_HEAD_LENGTH + pixels;
    } else if (option.type == kOptionVersion) {
      option.length = VersionRecordLength(option.data, left);
      if (option.length == 0) {
        *problem = At("the version record", at, "runs past the end of the options block (%u bytes left)",
                      left, 0);
        return false;
      }
    } else {
      *problem = At("the option record", at, "has the unknown type %u", option.type, 0);
      return false;
    }
    records->push_back(option);
    // The 1 is the type byte, which option.length leaves out.
    at += 1 + option.length;
  }
  return true;
}

// Replaces both vectors together; pointers handed out earlier by GetImageResource and
// GetImageOption dangle afterwards.
void SetImageResources(std::vector<ImageResource> rows, std::vector<ImageOption> options) {
  delete gResources;
  delete gOptions;
  gResources = new std::vector<ImageResource>(std::move(rows));
  gOptions = new std::vector<ImageOption>(std::move(options));
}

int32_t CountImageResources() { return gResources ? (int32_t)gResources->size() : 0; }

const ImageResource* GetImageResource(int32_t index) {
  if (index < 0 || index >= CountImageResources()) return nullptr;
  return &(*gResources)[index];
}

int32_t CountImageOptions() { return gOptions ? (int32_t)gOptions->size() : 0; }

const ImageOption* GetImageOption(int32_t index) {
  if (index < 0 || index >= CountImageOptions()) return nullptr;
  return &(*gOptions)[index];
}
