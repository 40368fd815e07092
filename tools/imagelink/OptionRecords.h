// Option records of the options block, made from imagelink's command line:
// window icons from image files and the version record.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// Appends an icon record {1, u8 width, u8 height, RGBA pixels row by row}
// made from any image file gdk-pixbuf reads (PNG, BMP, ...). Throws
// std::runtime_error when the file cannot be read or is wider or higher
// than 255 pixels.
void AppendIconRecord(const std::string& path, std::vector<uint8_t>* options);

struct VersionOptions {
  bool given = false;
  int32_t major = 0, minor = 0, bug = 0, stageCode = 0, nonRelease = 0, regionCode = 0;
  std::string shortVersion, longVersion, packageInfo;

  // MAJOR[.MINOR[.BUG]]; throws std::runtime_error on anything else.
  void SetNumbers(const std::string& text);
};

// Appends the version record {2, six u32 little-endian values in the order
// major, minor, bug, non-release, stage code, region code, then the short
// version, long version and package information as Pascal strings}. Throws
// std::runtime_error for a text longer than 255 bytes.
void AppendVersionRecord(const VersionOptions& version, std::vector<uint8_t>* options);
