#include "runtime/app/ConsoleApplicationStreams.h"

#include <stdlib.h>

#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/report/FailureReport.h"

namespace {

const char kSource[] = "ConsoleApplication";

StandardStreamInstance* Fields(RuntimeObject* o) {
  return reinterpret_cast<StandardStreamInstance*>(o);
}

bool Missing(RuntimeObject* stream, int line) {
  if (stream) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, "obj", nullptr);
  return true;
}

FILE* FileOf(RuntimeObject* stream, FILE* fallback) {
  FILE* f = Fields(stream)->file;
  return f ? f : fallback;
}

// One line without its terminator ("\n", or "\r\n"); false at the end of
// the input with nothing read.
bool ReadLine(FILE* f, string* out) {
  if (f == stdin) fflush(stdout);  // a prompt shows before the wait
  char* line = nullptr;
  size_t room = 0;
  ssize_t n = getline(&line, &room, f);
  if (n < 0) {
    free(line);
    *out = string();
    return false;
  }
  if (n > 0 && line[n - 1] == '\n') n--;
  if (n > 0 && line[n - 1] == '\r') n--;
  *out = string(line, (int32_t)n);
  free(line);
  return true;
}

void WriteText(FILE* f, const string& text, bool newLine) {
  string bytes = ConsoleBytes(text);
  if (bytes.Length() > 0) fwrite(bytes.CString(), 1, (size_t)bytes.Length(), f);
  if (newLine) fputc('\n', f);
  // Interleaved with standard error and with other processes, the output
  // must not wait in the buffer behind the next prompt.
  if (f != stdout) fflush(f);
}

RuntimeObject* NewStream(ObjectDefinition* d, FILE* f) {
  RuntimeObject* stream = DefinitionNewInstance(d);
  if (stream) Fields(stream)->file = f;
  return stream;
}

// The stream of the slot, made on first use and held for the life of the
// process; the caller gets a reference of its own.
RuntimeObject* Shared(ObjectRef* slot, ObjectDefinition* d, FILE* f) {
  if (!*slot) *slot = ObjectRef::Adopt(NewStream(d, f));
  return slot->Extract();
}

// Never destroyed: the streams are not released from a static destructor.
struct SharedStreams {
  ObjectRef in, out, err;
};
SharedStreams& Streams() {
  static SharedStreams* streams = new SharedStreams;
  return *streams;
}

}  // namespace

string ConsoleBytes(const string& text) {
  switch (text.Encoding()) {
    case kEncodingUnknown:
    case kEncodingASCII:
    case kEncodingUTF8:
      return text;
    default:
      return text.GetUTF8String();
  }
}

extern "C" stringStorage* RuntimeStdInputReadLine(RuntimeObject* stream) {
  if (Missing(stream, __LINE__)) return nullptr;
  string line;
  ReadLine(FileOf(stream, stdin), &line);
  return line.ExtractStringStorage();
}

extern "C" stringStorage* RuntimeStdInputRead(RuntimeObject* stream, int32_t count,
                                              RuntimeObject* encoding) {
  if (Missing(stream, __LINE__) || count <= 0) return nullptr;
  char* buffer = (char*)malloc((size_t)count);
  size_t n = buffer ? fread(buffer, 1, (size_t)count, FileOf(stream, stdin)) : 0;
  // The bytes stay untagged: text-encoding objects tag them once the
  // encoding classes exist.
  string text(buffer, (int32_t)n);
  free(buffer);
  return text.ExtractStringStorage();
}

extern "C" bool RuntimeStdInputEof(RuntimeObject* stream) {
  if (Missing(stream, __LINE__)) return true;
  FILE* f = FileOf(stream, stdin);
  if (feof(f)) return true;
  // Whether another byte comes (waits for it when none is there yet).
  int c = getc(f);
  if (c == EOF) return true;
  ungetc(c, f);
  return false;
}

extern "C" bool RuntimeStdInputError(RuntimeObject* stream) {
  if (Missing(stream, __LINE__)) return false;
  return ferror(FileOf(stream, stdin)) != 0;
}

extern "C" RuntimeObject* RuntimeStdInputAsSocket(RuntimeObject* stream) {
  Missing(stream, __LINE__);
  return nullptr;
}

extern "C" void RuntimeStdOutputStreamWriteLine(RuntimeObject* stream, stringStorage* text) {
  if (Missing(stream, __LINE__) || Fields(stream)->closed) return;
  WriteText(FileOf(stream, stdout), string(text), true);
}

extern "C" void RuntimeStdOutputStreamWrite(RuntimeObject* stream, stringStorage* text) {
  if (Missing(stream, __LINE__) || Fields(stream)->closed) return;
  WriteText(FileOf(stream, stdout), string(text), false);
}

extern "C" void RuntimeStdOutFlush(RuntimeObject* stream) {
  if (Missing(stream, __LINE__)) return;
  fflush(FileOf(stream, stdout));
}

extern "C" bool RuntimeStdOutputError(RuntimeObject* stream) {
  if (Missing(stream, __LINE__)) return false;
  return ferror(FileOf(stream, stdout)) != 0;
}

extern "C" RuntimeObject* RuntimeStdOutputAsSocket(RuntimeObject* stream) {
  Missing(stream, __LINE__);
  return nullptr;
}

extern "C" void RuntimeConsolePrint(stringStorage* text) { WriteText(stdout, string(text), true); }

extern "C" stringStorage* RuntimeConsoleInput() {
  string line;
  ReadLine(stdin, &line);
  return line.ExtractStringStorage();
}

extern "C" RuntimeObject* RuntimeGetStdIn() {
  return Shared(&Streams().in, StandardInputStreamClassDefinition(), stdin);
}

extern "C" RuntimeObject* RuntimeGetStdOut() {
  return Shared(&Streams().out, StandardOutputStreamClassDefinition(), stdout);
}

extern "C" RuntimeObject* RuntimeGetStdErr() {
  return Shared(&Streams().err, StandardOutputStreamClassDefinition(), stderr);
}
