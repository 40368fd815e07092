// Plain functions over a byte stream for structured data: writers and
// readers of typed values and of strings stored with a variable-length
// byte count, and a buffered reader that splits a byte stream into lines
// of a chosen encoding.
#pragma once
#include <stdint.h>

#include "support/streams/RandomAccessMechanism.h"

struct StreamWriter {
  RandomAccessMechanism* mechanism;  // not owned
};

struct StreamReader {
  RandomAccessMechanism* mechanism;  // not owned
};

enum { kLineReaderBufferSize = 128 };

struct LineReader {
  uint8_t buffer[kLineReaderBufferSize];
  int32_t position;  // the next unread byte
  int32_t end;       // number of valid bytes
  RandomAccessMechanism* mechanism;  // set by the owner
  uint32_t encoding;                 // given to the lines read
};

bool StreamWriterSetScramble(StreamWriter* w, bool on);
bool StreamWriteBytes(StreamWriter* w, const void* buffer, int32_t n);
bool StreamWriteVarInt(StreamWriter* w, int32_t value);
// The byte count as a variable-length integer, then the bytes.
bool StreamWriteString(StreamWriter* w, const string& s);
bool StreamWrite8(StreamWriter* w, uint8_t value);
bool StreamWrite16(StreamWriter* w, int16_t value);
bool StreamWrite32(StreamWriter* w, int32_t value);

bool StreamReaderSetScramble(StreamReader* r, bool on);
bool StreamReadBytes(StreamReader* r, void* buffer, int32_t n);
bool StreamReadVarInt(StreamReader* r, int32_t* value);
bool StreamReadVarInt16(StreamReader* r, int16_t* value);
// A count of 0 is the empty string. A negative count, or one larger than
// what the stream still holds, fails before anything is allocated.
bool StreamReadString(StreamReader* r, string* s);
bool StreamRead8(StreamReader* r, uint8_t* value);
bool StreamRead16(StreamReader* r, int16_t* value);
bool StreamRead32(StreamReader* r, int32_t* value);
// A count, then that many file types of four strings each (name, creator,
// type, extensions). The entries read whole replace the list of file types
// (FileTypeList); none read leaves it as it was. A count that the bytes
// left cannot hold fails before anything is made, and reading stops at the
// first failed read. False on any failure.
bool StreamReadFileTypeList(StreamReader* r);

void LineReaderInit(LineReader* r, uint32_t encoding);
bool LineReaderAtEnd(LineReader* r);
// The next line without its end (CR, LF or CR LF, also when the two fall
// into different refills of the buffer); the end of the stream ends the
// last line.
string LineReaderReadLine(LineReader* r);
