// The TextOutputStream entry points.
#include "files/streams/TextOutputStream.h"

#include <string.h>

#include "builtins/text/EndOfLine.h"
#include "files/streams/OwnedStream.h"
#include "support/strings/EncodingConversion.h"

namespace {

TextOutputStreamObject* Fields(RuntimeObject* o) {
  return reinterpret_cast<TextOutputStreamObject*>(o);
}

// The platform line ending in an encoding; the last one asked for is kept,
// since a file's lines share theirs.
const string& LineEnding(uint32_t encoding) {
  static uint32_t cachedEncoding = 0;
  static string* cached = nullptr;
  if (!cached || cachedEncoding != encoding) {
    string ending = string::Adopt(RuntimeEndOfLine(nullptr));
    if (!cached) cached = new string;  // lives until exit
    *cached = ConvertEncoding(ending, encoding);
    cachedEncoding = encoding;
  }
  return *cached;
}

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
  if (!self || !Fields(self)->stream) return;
  RandomAccessMechanism* stream = Fields(self)->stream;
  string text(line);
  uint32_t encoding = text.Length() > 0 ? text.Encoding() : kEncodingASCII;
  // The platform ending is used where it is kept, without a copy per line.
  string custom(Fields(self)->delimiter);
  const string* ending = &custom;
  if (custom.Length() == 0) {
    ending = &LineEnding(encoding);
  } else if (custom.Encoding() != kEncodingUnknown && custom.Encoding() != encoding) {
    custom = ConvertEncoding(custom, encoding);
  }
  const string& delimiter = *ending;
  // A short line goes out with its ending in one write.
  char joined[512];
  int32_t n = text.Length(), m = delimiter.Length();
  if (n + m > (int32_t)sizeof joined) {
    WriteText(stream, text);
    WriteText(stream, delimiter);
    return;
  }
  if (n) memcpy(joined, text.CString(), (size_t)n);
  if (m) memcpy(joined + n, delimiter.CString(), (size_t)m);
  if (n + m) stream->Write(joined, n + m);
}

void TextOutputStreamFlush(RuntimeObject* self) {
  // A closed stream has nothing left to flush.
  if (self && Fields(self)->stream) Fields(self)->stream->Flush();
}

}  // extern "C"
