// The resource rows and option records of the application image, checked
// and kept as plain records for the resource manager and the options.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "runtime/image/ImageFormat.h"

// One resource row of the resource block.
struct ImageResource {
  uint32_t type;         // four-character code: 'WAVE' is 0x57415645
  uint16_t id;
  const uint8_t* data;   // inside the resource block, which is never freed
  uint32_t length;
  uint32_t fileOffset;   // of the data in the file the block came from
};

// Option record types.
enum { kOptionIcon = QN_OPTION_ICON, kOptionVersion = QN_OPTION_VERSION };

// One option record of the options block.
struct ImageOption {
  uint8_t type;          // kOptionIcon or kOptionVersion
  const uint8_t* data;   // the record after its type byte
  uint32_t length;       // bytes after the type byte
  // For an icon: width and height, then width * height RGBA pixels.
  uint8_t IconWidth() const { return data[0]; }
  uint8_t IconHeight() const { return data[1]; }
  const uint8_t* IconPixels() const { return data + 2; }
};

// Splits the resource block into rows (ImageFormat.h), whose data must lie
// inside the block. fileOffset is where the block lies in its file. False with the
// problem when a row does not fit.
bool ParseImageResources(const uint8_t* block, uint32_t size, uint32_t fileOffset,
                         std::vector<ImageResource>* rows, std::string* problem);

// Splits the options block into records (ImageFormat.h). An unknown type or
// a record running past the block is a problem.
bool ParseImageOptions(const uint8_t* block, uint32_t size, std::vector<ImageOption>* records,
                       std::string* problem);

// The rows and records of the loaded image (empty before the load).
void SetImageResources(std::vector<ImageResource> rows, std::vector<ImageOption> options);
int32_t CountImageResources();
const ImageResource* GetImageResource(int32_t index);  // null out of range
int32_t CountImageOptions();
const ImageOption* GetImageOption(int32_t index);  // null out of range
