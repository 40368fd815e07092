/*
 * Six 256-byte lookup tables and a closing flag are filled on the first call, and later calls get
 * the same block.
 */
#include "builtins/text/CharClassTables.h"

#include <ctype.h>

namespace {

unsigned char* BuildTables() {
  static unsigned char block[kCharClassBlockSize];
  for (int32_t c = 0; c < 256; c++) {
    block[kCharClassLeadByte + c] = 0;
    block[kCharClassUpper + c] = (unsigned char)toupper(c);
    block[kCharClassLower + c] = (unsigned char)tolower(c);
    block[kCharClassInverse + c] = (unsigned char)(255 - c);
    block[kCharClassIdentity + c] = (unsigned char)c;
    block[kCharClassWhite + c] = (c == ' ' || c == '\t') ? 1 : 0;
  }
  block[kCharClassDoubleByte] = 0;
  return block;
}

}  // namespace

const unsigned char* CharClassTables() {
  // Runs once, so a later locale change leaves the case tables as they were.
  static const unsigned char* tables = BuildTables();
  return tables;
}
