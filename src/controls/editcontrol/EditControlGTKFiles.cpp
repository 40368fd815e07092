// The GTK edit pane's text from a file and into one (the FolderItem's
// styled-edit-field opening and saving hand the pane the stream).
#include <gtk/gtk.h>

#include <string>

#include "controls/editcontrol/EditControlGTK.h"
#include "support/streams/RandomAccessMechanism.h"

namespace {

constexpr int32_t kReadChunk = 1 << 16;

// The stream's bytes from its position to its end; false when a read
// fails or the bytes outgrow any text an edit pane can be given.
bool ReadAll(RandomAccessMechanism* stream, std::string* bytes) {
  int64_t expected = stream->GetLength() - stream->GetPosition();
  if (expected > 0 && expected <= INT32_MAX / 3) bytes->reserve((size_t)expected);
  stream->errorCode = 0;
  for (;;) {
    size_t had = bytes->size();
    if (had > (size_t)(INT32_MAX / 3)) return false;
    bytes->resize(had + kReadChunk);
    int32_t got = 0;
    bool ok = stream->Read(&(*bytes)[had], kReadChunk, &got);
    bytes->resize(had + (got > 0 ? (size_t)got : 0));
    if (got > 0) continue;
    // Nothing came: the end, unless the stream failed.
    return ok || (stream->errorCode == 0 && stream->AtEnd());
  }
}

}  // namespace

bool EditControlGTK::LoadText(RandomAccessMechanism* stream) {
  if (!stream) return false;
  std::string bytes;
  if (!ReadAll(stream, &bytes)) return false;
  string text;
  if (!EditTextFromFileBytes(bytes.data(), (int64_t)bytes.size(), &text)) return false;
  const char* utf8 = text.IsEmpty() ? "" : text.CString();
  if (!mTextViewKind && text.Length() > kOneLineFieldCapacity) return false;
  ReplaceAllText(utf8, text.Length());
  return true;
}

bool EditControlGTK::SaveText(RandomAccessMechanism* stream) {
  if (!stream) return false;
  string text = GetText(kEncodingUTF8);
  return stream->Write(text.IsEmpty() ? "" : text.CString(), text.Length());
}
