// The TextOutputStream entry points.
#include "files/streams/TextOutputStream.h"

#include <string.h>

#include "builtins/text/EndOfLine.h"
#include "files/streams/OwnedStream.h"
#include "support/streams/DataFile.h"
#include "support/strings/EncodingConversion.h"

namespace {

TextOutputStreamObject* Fields(RuntimeObject* o) {
  return reinterpret_cast<TextOutputStreamObject*>(o);
}

// The platform line ending in an encoding, as bytes; the last one asked
// for is kept, since a file's lines share theirs.
struct LineEndingBytes {
  const char* bytes;
  int32_t length;
};

LineEndingBytes LineEnding(uint32_t encoding) {
  static uint32_t cachedEncoding = 0;
  static string* cached = nullptr;
  static LineEndingBytes kept = {"", 0};
  if (!cached || cachedEncoding != encoding) {
    string ending = string::Adopt(RuntimeEndOfLine(nullptr));
    if (!cached) cached = new string;  // lives until exit
    *cached = ConvertEncoding(ending, encoding);
    cachedEncoding = encoding;
    kept = {cached->CString(), cached->Length()};
  }
  return kept;
}

// As the string class counts a record: text needs a length and a buffer.
inline bool HasText(const stringStorage* s) { return s && s->mLength > 0 && s->mBuffer; }

void WriteText(RandomAccessMechanism* stream, const string& text) {
  if (text.Length() > 0) stream->Write(text.CString(), text.Length());
}

}  // namespace

RuntimeObject* TextOutputStreamNew(RandomAccessMechanism* stream) {
  return NewStreamObject<TextOutputStreamObject>(TextOutputStreamClassDefinition(), stream);
}

extern "C" {

void TextOutputStreamInitializer(RuntimeObject* self) {
  if (self) Fields(self)->savedError = 0;
}

void TextOutputStreamDestructor(RuntimeObject* self) {
  if (!self) return;
  TextOutputStreamClose(self);
  stringStorage* delimiter = Fields(self)->delimiter;
  Fields(self)->delimiter = nullptr;
  RuntimeUnlockString(delimiter);
}

void TextOutputStreamClose(RuntimeObject* self) {
  if (self) CloseOwnedStream(&Fields(self)->stream, &Fields(self)->savedError);
}

int32_t TextOutputStreamLastErrorGetter(RuntimeObject* self) {
  return self ? OwnedStreamLastError(Fields(self)->stream, Fields(self)->savedError) : 0;
}

void TextOutputStreamWrite(RuntimeObject* self, stringStorage* line) {
  if (self && Fields(self)->stream) WriteText(Fields(self)->stream, string(line));
}

void TextOutputStreamWriteLine(RuntimeObject* self, stringStorage* line) {
  RandomAccessMechanism* stream = self ? Fields(self)->stream : nullptr;
  if (!stream) return;
  // The records are read in place: a line costs no reference and no copy.
  bool text = HasText(line);
  const char* bytes = text ? (const char*)line->mBuffer + 1 : "";
  int32_t n = text ? line->mLength : 0;
  uint32_t encoding = text ? line->mEncoding : kEncodingASCII;
  stringStorage* custom = Fields(self)->delimiter;
  UnixDataFile* file = PlainUnixDataFile(stream);
  auto writeLine = [&](const char* ending, int32_t m) {
    if (file) file->WriteLine(bytes, n, ending, m);
    else WriteLineJoined(stream, bytes, n, ending, m);
  };
  if (!HasText(custom)) {
    // The platform ending is used where it is kept, without a copy per line.
    LineEndingBytes ending = LineEnding(encoding);
    writeLine(ending.bytes, ending.length);
  } else if (custom->mEncoding != kEncodingUnknown && custom->mEncoding != encoding) {
    string ending = ConvertEncoding(string(custom), encoding);
    writeLine(ending.CString(), ending.Length());
  } else {
    writeLine((const char*)custom->mBuffer + 1, custom->mLength);
  }
}

void TextOutputStreamFlush(RuntimeObject* self) {
  // A closed stream has nothing left to flush.
  if (self && Fields(self)->stream) Fields(self)->stream->Flush();
}

}  // extern "C"
