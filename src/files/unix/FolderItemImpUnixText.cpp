// Unix files into and out of text fields: the field's edit pane reads or
// writes the stream that this item opens or makes. The file holds the text
// alone, as every other program reads it; a styled field's character
// styles go beside it, in an extended attribute of the file (the style
// data, after the byte length of the text they were saved with), and come
// back where the file still holds a text of that length. Where the file
// system keeps no such attributes, the text is saved all the same.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <memory>
#include <string>

#include "ui/controlbase/Control.h"
#include "controls/editcontrol/EditControl.h"
#include "files/unix/FolderItemImpUnix.h"
#include "support/records/ByteOrder.h"

namespace {

const char kStylesAttribute[] = "user.textstyledata";
// Style data beyond this (some 10 bytes a character) is not kept.
constexpr ssize_t kLargestStyles = 64 << 20;

EditControl* EditPaneOf(RuntimeObject* field) {
  return IsControl(field) ? dynamic_cast<EditControl*>(ControlPane(field)) : nullptr;
}

void SaveStyles(const char* path, EditControl* pane) {
  string styles = pane->GetTextStyleData();
  if (styles.IsEmpty()) {
    removexattr(path, kStylesAttribute);
    return;
  }
  std::string value(4, '\0');
  StoreLittle32(&value[0], (uint32_t)pane->GetText(kEncodingUTF8).Length());
  value.append(styles.CString(), styles.Length());
  if (setxattr(path, kStylesAttribute, value.data(), value.size(), 0) != 0)
    removexattr(path, kStylesAttribute);  // no styles rather than old ones
}

void LoadStyles(const char* path, EditControl* pane) {
  ssize_t size = getxattr(path, kStylesAttribute, nullptr, 0);
  if (size < 4 || size > kLargestStyles) return;
  std::string value((size_t)size, '\0');
  size = getxattr(path, kStylesAttribute, &value[0], value.size());
  if (size < 4) return;
  value.resize((size_t)size);
  string text = pane->GetText(kEncodingUTF8);
  struct stat file;
  // Styles saved with another text would land on the wrong characters.
  if (stat(path, &file) != 0 || LoadLittle32(value.data()) != (uint32_t)text.Length() ||
      file.st_size != (off_t)text.Length())
    return;
  pane->SetTextAndStyle(text, string(value.data() + 4, (int32_t)value.size() - 4));
}

}  // namespace

bool FolderItemImpUnix::OpenStyledEditField(RuntimeObject* editField) {
  EditControl* pane = EditPaneOf(editField);
  if (!pane) return false;
  std::unique_ptr<RandomAccessMechanism> stream(OpenStream(true, false));
  if (!stream) return false;
  bool loaded = pane->LoadText(stream.get());
  if (!loaded && stream->errorCode) lastError = stream->errorCode;
  stream->Close();
  if (loaded) LoadStyles(Path(), pane);
  return loaded;
}

bool FolderItemImpUnix::SaveStyledEditField(RuntimeObject* editField) {
  EditControl* pane = EditPaneOf(editField);
  if (!pane) return false;
  std::unique_ptr<RandomAccessMechanism> stream(CreateFile(string("text")));
  if (!stream) return false;
  bool written = pane->SaveText(stream.get());
  // Where the disk is full the close is what fails.
  if (!stream->Close()) written = false;
  if (!written && stream->errorCode) lastError = stream->errorCode;
  if (written) SaveStyles(Path(), pane);
  return written;
}
