#include "net/serial/SerialBuffers.h"

void SerialBufferSet(stringStorage** buffer, const string& text) {
  stringStorage* record = text.ExtractStringStorage();
  RuntimeUnlockString(*buffer);
  *buffer = record;
}

void SerialBufferDropFront(stringStorage** buffer, int32_t count) {
  if (count <= 0) return;
  string text(*buffer);
  int32_t n = text.Length();
  if (count >= n) SerialBufferSet(buffer, string());
  else SerialBufferSet(buffer, string(text.CString() + count, n - count));
}

void SerialBufferAppend(stringStorage** buffer, const string& bytes) {
  if (bytes.Length() == 0) return;
  string text(*buffer);
  text += bytes;
  SerialBufferSet(buffer, text);
}
