// The document types an application declares (a name, two four-character
// codes as text and a ";"-separated list of file name extensions), in the
// order they were registered. The files layer registers and looks them up;
// the support library keeps the list so that a stream can bring one back.
#pragma once
#include <stdint.h>

#include <vector>

#include "support/strings/String.h"

struct FileTypeEntry {
  string name;
  string macCreator;
  string macType;
  string extensions;
  uint8_t flag = 0;
  int32_t value = 0;
};

// The process-wide list, oldest first.
std::vector<FileTypeEntry>& FileTypeList();
