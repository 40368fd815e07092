// The version record of the application: resource 'VERS' id 0, which the
// image's options block supplies.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

struct VersionRecord {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t bug = 0;
  int32_t stageCode = 0;
  int32_t nonRelease = 0;
  int32_t regionCode = 0;
  string shortVersion;  // UTF-8, as are the other two
  string longVersion;
  string packageInfo;
};

// Reads a 'VERS' resource: six little-endian 32-bit values in the order
// major, minor, bug, non-release, stage code, region code, then three Pascal
// strings (short version, long version, package information). False when
// the bytes end before the record does.
bool ParseVersionRecord(const uint8_t* data, uint32_t size, VersionRecord* out);

// The application's version record, read from the resource manager on the
// first request that finds one and kept; null when the image has none.
const VersionRecord* ResourceManagerGetVersion();

// What the Application's version properties read. Integers by index: 0
// major, 1 minor, 2 bug, 3 stage code, 4 non-release, 5 region code; -1
// without a version record or for another index. Strings by index: 0 short
// version, 1 long version, 2 package information; empty otherwise.
int32_t ApplicationVersionInteger(int32_t index);
string ApplicationVersionString(int32_t index);

// The application's version number, which decides between the drawing of
// older and newer applications where the two differ: the non-release
// (build) number of the image's version record when it has one that is not
// 0, else the newest behaviour (INT32_MAX).
int32_t RuntimeApplicationVersion();
