#include "support/streams/FileStreams.h"

#include <string.h>

#include <string>

#include "support/report/FailureReport.h"
#include "support/streams/FileTypeList.h"

namespace {

template <typename Record>
bool HasMechanism(const Record* r, int line) {
  if (r && r->mechanism) return true;
  QNReportAssertion(__FILE__, line, "mechanism");
  return false;
}

int32_t BytesLeft(RandomAccessMechanism* m) { return RandomAccessMechanismBytesLeft(m); }

// Strings longer than this are read in pieces, so that a count that the
// stream cannot honour never makes a large block.
constexpr int32_t kStringReadPiece = 64 * 1024;

}  // namespace

bool StreamWriterSetScramble(StreamWriter* w, bool on) {
  return HasMechanism(w, __LINE__) && RandomAccessMechanismSetScramble(w->mechanism, on);
}

bool StreamWriteBytes(StreamWriter* w, const void* buffer, int32_t n) {
  return HasMechanism(w, __LINE__) && w->mechanism->Write(buffer, n);
}

bool StreamWriteVarInt(StreamWriter* w, int32_t value) {
  uint8_t bytes[5];
  return StreamWriteBytes(w, bytes, EncodeVarInt(value, bytes));
}

bool StreamWriteString(StreamWriter* w, const string& s) {
  if (!StreamWriteVarInt(w, s.Length())) return false;
  return s.Length() == 0 || StreamWriteBytes(w, s.CString(), s.Length());
}

bool StreamWrite8(StreamWriter* w, uint8_t value) {
  return HasMechanism(w, __LINE__) && RandomAccessMechanismWrite8(w->mechanism, value);
}

bool StreamWrite16(StreamWriter* w, int16_t value) {
  return HasMechanism(w, __LINE__) && RandomAccessMechanismWrite16(w->mechanism, value);
}

bool StreamWrite32(StreamWriter* w, int32_t value) {
  return HasMechanism(w, __LINE__) && RandomAccessMechanismWrite32(w->mechanism, value);
}

bool StreamReaderSetScramble(StreamReader* r, bool on) {
  return HasMechanism(r, __LINE__) && RandomAccessMechanismSetScramble(r->mechanism, on);
}

bool StreamReadBytes(StreamReader* r, void* buffer, int32_t n) {
  return HasMechanism(r, __LINE__) && r->mechanism->Read(buffer, n, nullptr);
}

bool StreamReadVarInt(StreamReader* r, int32_t* value) {
  return HasMechanism(r, __LINE__) && RandomAccessMechanismReadVarInt(r->mechanism, value);
}

bool StreamReadVarInt16(StreamReader* r, int16_t* value) {
  int32_t v = 0;
  if (!StreamReadVarInt(r, &v)) return false;
  *value = (int16_t)v;
  return true;
}

bool StreamReadString(StreamReader* r, string* s) {
  int32_t n = 0;
  if (!StreamReadVarInt(r, &n)) return false;
  // Writers store only counts from 0 up: a negative one is damage.
  if (n < 0) return false;
  if (n == 0) {
    *s = string();
    return true;
  }
  RandomAccessMechanism* m = r->mechanism;
  int32_t left = BytesLeft(m);
  if (left >= 0 && n > left) return false;
  // Streams that do not know their length grow the text only as fast as
  // bytes really arrive.
  std::string text;
  while ((int32_t)text.size() < n) {
    int32_t have = (int32_t)text.size();
    int32_t want = n - have < kStringReadPiece ? n - have : kStringReadPiece;
    text.resize((size_t)(have + want));
    int32_t got = 0;
    if (!m->Read(&text[(size_t)have], want, &got) || got != want) return false;
  }
  *s = string(text.data(), n);
  return true;
}

bool StreamRead8(StreamReader* r, uint8_t* value) {
  return HasMechanism(r, __LINE__) && RandomAccessMechanismRead8(r->mechanism, value);
}

bool StreamRead16(StreamReader* r, int16_t* value) {
  return HasMechanism(r, __LINE__) && RandomAccessMechanismRead16(r->mechanism, value);
}

bool StreamRead32(StreamReader* r, int32_t* value) {
  return HasMechanism(r, __LINE__) && RandomAccessMechanismRead32(r->mechanism, value);
}

bool StreamReadFileTypeList(StreamReader* r) {
  int32_t count = 0;
  if (!StreamReadVarInt(r, &count)) return false;
  if (count < 0) return false;
  // Each entry takes one byte at least for each of its four counts.
  int32_t left = BytesLeft(r->mechanism);
  if (left >= 0 && count > left / 4) return false;
  // Entries are kept only as they really arrive: a stream that does not
  // know its length cannot make the list large with a count alone.
  std::vector<FileTypeEntry> read;
  bool whole = true;
  for (int32_t i = 0; i < count && whole; ++i) {
    FileTypeEntry entry;
    whole = StreamReadString(r, &entry.name) && StreamReadString(r, &entry.macCreator) &&
            StreamReadString(r, &entry.macType) && StreamReadString(r, &entry.extensions);
    if (whole) read.push_back(entry);
  }
  if (!read.empty()) FileTypeList().swap(read);
  return whole;
}

void LineReaderInit(LineReader* r, uint32_t encoding) {
  r->position = r->end = 0;
  r->encoding = encoding;
}

bool LineReaderAtEnd(LineReader* r) {
  if (!r->mechanism || r->position < r->end) return false;
  return r->mechanism->AtEnd();
}

namespace {

// Reads the next bufferful; false when nothing more arrived.
bool Refill(LineReader* r) {
  int32_t got = 0;
  if (!r->mechanism->Read(r->buffer, kLineReaderBufferSize, &got)) got = 0;
  r->position = 0;
  r->end = got;
  return got > 0;
}

}  // namespace

string LineReaderReadLine(LineReader* r) {
  if (!r->mechanism) return string();
  std::string line;
  for (;;) {
    int32_t at = r->position;
    while (at < r->end && r->buffer[at] != 13 && r->buffer[at] != 10) ++at;
    line.append((const char*)r->buffer + r->position, (size_t)(at - r->position));
    if (at < r->end) {
      uint8_t found = r->buffer[at];
      r->position = at + 1;
      if (found == 13) {
        if (r->position >= r->end) Refill(r);
        if (r->position < r->end && r->buffer[r->position] == 10) ++r->position;
      }
      break;
    }
    r->position = r->end;
    // A stream that claims more but delivers nothing ends the line too.
    if (r->mechanism->AtEnd() || !Refill(r)) break;
  }
  return string(line.data(), (int32_t)line.size(), r->encoding);
}
