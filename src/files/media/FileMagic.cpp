#include "files/media/FileMagic.h"

#include <stdio.h>

std::string FileFirstBytes(const string& path, size_t count) {
  std::string bytes;
  if (path.Length() == 0) return bytes;
  FILE* file = fopen(path.CString(), "rb");
  if (!file) return bytes;
  bytes.resize(count);
  bytes.resize(fread(&bytes[0], 1, count, file));
  fclose(file);
  return bytes;
}
