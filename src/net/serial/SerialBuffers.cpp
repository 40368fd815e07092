#include "net/serial/SerialBuffers.h"

#include <string.h>

#include <algorithm>

#include "support/memory/Memory.h"
#include "support/strings/StringRecordBuffer.h"

namespace {

// Ends the text of a record whose buffer has room for two zeros behind it
// (a UTF-16 text ends in a 16-bit zero).
void SetLength(stringStorage* s, int32_t length) {
  s->mLength = length;
  s->mBuffer[0] = (unsigned char)(length < 256 ? length : 255);
  s->mBuffer[length + 1] = 0;
  s->mBuffer[length + 2] = 0;
}

}  // namespace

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
  int32_t n = bytes.Length();
  if (n == 0) return;
  stringStorage* s = *buffer;
  int32_t length = stringStorage::Length(s);
  // Texts of two encodings are joined as strings join them.
  if (length > 0 && s->mEncoding != bytes.Encoding()) {
    string text(s);
    text += bytes;
    SerialBufferSet(buffer, text);
    return;
  }
  // Bytes that come a few at a time go behind the text in room left for
  // them, in a record nobody else holds, rather than into a copy of all
  // the text each time.
  if (length > 0 && s->mRefCount == 1 && n <= s->mAllocatedSize - 3 - length) {
    memcpy(s->mBuffer + 1 + length, bytes.CString(), (size_t)n);
    SetLength(s, length + n);
    return;
  }
  int64_t total = (int64_t)length + n;
  if (total > INT32_MAX - 3) return;  // past what a string holds
  // A first text is taken as it is; one that grows gets room for half as
  // much again.
  int64_t room = length == 0 ? 0 : std::min<int64_t>(total / 2, INT32_MAX - 3 - total);
  int32_t size = (int32_t)(total + room + 3);
  unsigned char* block = (unsigned char*)OSalloclen(size, kMemFullQuit);
  if (length > 0) memcpy(block + 1, s->mBuffer + 1, (size_t)length);
  memcpy(block + 1 + length, bytes.CString(), (size_t)n);
  stringStorage* grown = NewStringRecordOwning(block, size, (int32_t)total);
  if (!grown) return;
  grown->mEncoding = bytes.Encoding();
  RuntimeUnlockString(*buffer);
  *buffer = grown;
}
