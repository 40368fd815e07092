// The TextInputStream entry points.
#include "files/streams/TextInputStream.h"

#include <string.h>

#include <algorithm>
#include <string>

#include "builtins/encodings/TextEncoding.h"
#include "files/streams/OwnedStream.h"
#include "support/strings/StringRecordBuffer.h"

namespace {

TextInputStreamObject* Fields(RuntimeObject* o) {
  return reinterpret_cast<TextInputStreamObject*>(o);
}

// The encoding results carry: the argument's, else the stream's.
uint32_t ResultEncoding(TextInputStreamObject* in, RuntimeObject* encoding) {
  return TextEncodingValueOf(encoding ? encoding : in->encoding);
}

// Where the next CR lies in the buffer of the stream read last. Lines end
// with LF far more often than with CR, so the buffer is searched for a CR
// once a refill, not once a line: no CR lies in [from, at), and at is that
// CR, or the end of the search (searchEnd) when the buffer holds none. A
// refill, of any stream, and anything that empties a buffer forget it.
// Streams are read by one thread at a time (the scheduler's baton holder).
struct CarriageReturnMark {
  const TextInputStreamObject* in;
  int32_t from, at, searchEnd;
};
CarriageReturnMark gCarriageReturn = {nullptr, 0, 0, 0};

void ForgetCarriageReturn() { gCarriageReturn.in = nullptr; }

// Moves the unread bytes (less than one unit) to the front and fills the
// rest of the buffer; answers how many bytes the stream delivered.
int32_t Refill(TextInputStreamObject* in) {
  ForgetCarriageReturn();
  int32_t keep = std::max(in->fillCount - in->readIndex, 0);
  if (keep) memmove(in->buffer, in->buffer + in->readIndex, (size_t)keep);
  int32_t actual = 0;
  in->stream->Read(in->buffer + keep, kTextInputBufferSize - keep, &actual);
  actual = std::max(actual, 0);
  in->readIndex = 0;
  in->fillCount = keep + actual;
  return actual;
}

bool IsTerminator(const uint8_t* unit, int32_t unitSize) {
  if (unitSize == 1) return *unit == '\r' || *unit == '\n';
  uint16_t value;
  memcpy(&value, unit, 2);
  return value == '\r' || value == '\n';
}

bool IsLineFeed(const uint8_t* unit, int32_t unitSize) {
  if (unitSize == 1) return *unit == '\n';
  uint16_t value;
  memcpy(&value, unit, 2);
  return value == '\n';
}

// The first CR of the stream's buffer in [from, end), or end.
int32_t FindCarriageReturn(const TextInputStreamObject* in, int32_t from, int32_t end) {
  CarriageReturnMark& mark = gCarriageReturn;
  if (mark.in == in && mark.from <= from && from <= mark.at && end <= mark.searchEnd)
    return std::min(mark.at, end);
  const void* cr = memchr(in->buffer + from, '\r', (size_t)(end - from));
  int32_t at = cr ? (int32_t)((const uint8_t*)cr - in->buffer) : end;
  mark = CarriageReturnMark{in, from, at, end};
  return at;
}

// The offset of the first terminator unit in [from, end) of the stream's
// buffer, or end.
inline __attribute__((always_inline)) int32_t FindTerminator(const TextInputStreamObject* in, int32_t from, int32_t end,
                       int32_t unitSize) {
  const uint8_t* buffer = in->buffer;
  if (unitSize == 1) {
    const void* lf = memchr(buffer + from, '\n', (size_t)(end - from));
    int32_t limit = lf ? (int32_t)((const uint8_t*)lf - buffer) : end;
    return std::min(FindCarriageReturn(in, from, end), limit);
  }
  for (int32_t i = from; i + 2 <= end; i += 2)
    if (IsTerminator(buffer + i, 2)) return i;
  return end;
}

// One line longer than the buffer, in units of unitSize bytes, without its
// terminator: gathered across refills. A refill that delivers nothing ends
// the line, whether or not the stream reports its end.
__attribute__((noinline)) stringStorage* ReadLongLine(TextInputStreamObject* in, int32_t unitSize,
                                                      uint32_t encoding) {
  std::string line;
  for (;;) {
    // Whole units only: an odd byte of UTF-16 waits for the next refill.
    int32_t end = in->readIndex + (in->fillCount - in->readIndex) / unitSize * unitSize;
    int32_t at = FindTerminator(in, in->readIndex, end, unitSize);
    const char* start = (const char*)in->buffer + in->readIndex;
    if (at < end) {
      line.append(start, (size_t)(at - in->readIndex));
      in->readIndex = at + unitSize;
      bool carriageReturn = !IsLineFeed(in->buffer + at, unitSize);
      if (carriageReturn && in->fillCount - in->readIndex < unitSize) Refill(in);
      if (carriageReturn && in->fillCount - in->readIndex >= unitSize &&
          IsLineFeed(in->buffer + in->readIndex, unitSize))
        in->readIndex += unitSize;
      break;
    }
    line.append(start, (size_t)(end - in->readIndex));
    in->readIndex = end;
    if (Refill(in) == 0) {
      // The end: an odd byte left over belongs to the last line.
      line.append((const char*)in->buffer + in->readIndex, (size_t)(in->fillCount - in->readIndex));
      in->readIndex = in->fillCount;
      break;
    }
  }
  return NewStringRecordCopying(line.data(), (int32_t)line.size(), encoding);
}

// One line in units of unitSize bytes, without its terminator. A line that
// goes on past the buffer's end stays where it is: the refill moves it to
// the front and fills the rest behind it, so that it is copied once, into
// its record; only one longer than the buffer is gathered apart. A refill
// that delivers nothing ends the line, whether or not the stream reports
// its end.
// unitSize is a constant (1 or 2), so that whole units are counted without
// a division.
template <int32_t unitSize>
stringStorage* ReadLineOf(TextInputStreamObject* in, uint32_t encoding) {
  int32_t searched = 0;  // bytes from readIndex on known to hold no terminator
  for (;;) {
    // Whole units only: an odd byte of UTF-16 waits for the next refill.
    int32_t end = in->readIndex + (in->fillCount - in->readIndex) / unitSize * unitSize;
    int32_t at = FindTerminator(in, in->readIndex + searched, end, unitSize);
    if (at < end) {
      stringStorage* line = NewStringRecordCopying(in->buffer + in->readIndex, at - in->readIndex,
                                                   encoding);
      in->readIndex = at + unitSize;
      if (!IsLineFeed(in->buffer + at, unitSize)) {
        // A CR: an LF right behind it (perhaps in the next refill) is part
        // of the same ending.
        if (in->fillCount - in->readIndex < unitSize) Refill(in);
        if (in->fillCount - in->readIndex >= unitSize &&
            IsLineFeed(in->buffer + in->readIndex, unitSize))
          in->readIndex += unitSize;
      }
      return line;
    }
    if (in->readIndex == 0 && in->fillCount == kTextInputBufferSize)
      return ReadLongLine(in, unitSize, encoding);
    searched = end - in->readIndex;
    if (Refill(in) == 0) {
      // The end: the rest, an odd byte left over included, is the last line.
      stringStorage* line = NewStringRecordCopying(in->buffer, in->fillCount, encoding);
      in->readIndex = in->fillCount;
      return line;
    }
  }
}

// Whether the stream ends, its buffer being empty. A refill that delivers
// bytes answers at once; asking the stream (its length and position: a
// stat and seeks for a file) is left for when nothing more arrives. Apart
// from EOF, whose every other call answers from the buffer alone.
__attribute__((noinline)) bool AtEndOnceRefilled(TextInputStreamObject* in) {
  if (Refill(in) > 0) return false;
  return in->stream->AtEnd();
}

}  // namespace

RuntimeObject* TextInputStreamNew(RandomAccessMechanism* stream) {
  return NewStreamObject<TextInputStreamObject>(TextInputStreamClassDefinition(), stream);
}

extern "C" {

void TextInputStreamInitializer(RuntimeObject* self) {
  if (!self) return;
  TextInputStreamObject* in = Fields(self);
  in->encoding = GetTEObjectFromEncoding(kEncodingUTF8);
  in->readIndex = in->fillCount = 0;
  in->savedError = 0;
}

void TextInputStreamDestructor(RuntimeObject* self) {
  if (!self) return;
  TextInputStreamClose(self);
  RuntimeObject* encoding = Fields(self)->encoding;
  Fields(self)->encoding = nullptr;
  if (encoding) RuntimeUnlockObject(encoding);
}

void TextInputStreamClose(RuntimeObject* self) {
  if (!self) return;
  CloseOwnedStream(&Fields(self)->stream, &Fields(self)->savedError);
  Fields(self)->readIndex = Fields(self)->fillCount = 0;
  ForgetCarriageReturn();
}

int32_t TextInputStreamLastErrorGetter(RuntimeObject* self) {
  return self ? OwnedStreamLastError(Fields(self)->stream, Fields(self)->savedError) : 0;
}

stringStorage* TextInputStreamReadLine(RuntimeObject* self, RuntimeObject* encoding) {
  if (!self || !Fields(self)->stream) return nullptr;
  TextInputStreamObject* in = Fields(self);
  uint32_t code = ResultEncoding(in, encoding);
  return code == kEncodingUTF16 ? ReadLineOf<2>(in, code) : ReadLineOf<1>(in, code);
}

stringStorage* TextInputStreamRead(RuntimeObject* self, int32_t count, RuntimeObject* encoding) {
  if (!self || !Fields(self)->stream || count <= 0) return nullptr;
  TextInputStreamObject* in = Fields(self);
  uint32_t code = ResultEncoding(in, encoding);
  int32_t buffered = in->fillCount - in->readIndex;
  const char* start = (const char*)in->buffer + in->readIndex;
  if (buffered >= count) {
    in->readIndex += count;
    return string(start, count, code).ExtractStringStorage();
  }
  // The rest comes straight from the stream, never more than it holds.
  int32_t rest = count - buffered;
  int32_t left = RandomAccessMechanismBytesLeft(in->stream);
  if (left < 0) {
    // A pipe's length is not known: its bytes are read as they come.
    std::string bytes(start, (size_t)buffered);
    in->readIndex = in->fillCount = 0;
    bytes += RandomAccessMechanismReadUpTo(in->stream, rest);
    return string(bytes.data(), (int32_t)bytes.size(), code).ExtractStringStorage();
  }
  rest = std::min(rest, left);
  string text;
  text.AllocateBuffer(buffered + rest);
  if (text.Length() != buffered + rest) return nullptr;
  if (buffered) memcpy(text.MutableChar(0), start, (size_t)buffered);
  in->readIndex = in->fillCount = 0;
  int32_t actual = 0;
  if (rest) in->stream->Read(text.MutableChar(buffered), rest, &actual);
  actual = std::max(actual, 0);
  if (actual < rest) text = string(text.CString(), buffered + actual);
  text.SetEncoding(code);
  return text.ExtractStringStorage();
}

stringStorage* TextInputStreamReadAll(RuntimeObject* self, RuntimeObject* encoding) {
  if (!self || !Fields(self)->stream) return nullptr;
  TextInputStreamObject* in = Fields(self);
  int32_t left = RandomAccessMechanismBytesLeft(in->stream);
  // Without a length, everything until a read gets nothing.
  if (left < 0) return TextInputStreamRead(self, INT32_MAX, encoding);
  int64_t buffered = in->fillCount - in->readIndex;
  return TextInputStreamRead(self, StreamValue32(left + buffered), encoding);
}

bool TextInputStreamEOF(RuntimeObject* self) {
  if (!self || !Fields(self)->stream) return false;
  TextInputStreamObject* in = Fields(self);
  if (in->readIndex < in->fillCount) return false;
  return AtEndOnceRefilled(in);
}

int32_t TextInputStreamGetPosition(RuntimeObject* self, int32_t) {
  if (!self || !Fields(self)->stream) return 0;
  TextInputStreamObject* in = Fields(self);
  return StreamValue32(in->stream->GetPosition() - in->fillCount + in->readIndex);
}

void TextInputStreamSetPosition(RuntimeObject* self, int32_t, int32_t position) {
  if (!self || !Fields(self)->stream) return;
  TextInputStreamObject* in = Fields(self);
  in->stream->SetPosition(std::max(position, 0));
  in->readIndex = in->fillCount = 0;
  Refill(in);
}

}  // extern "C"
