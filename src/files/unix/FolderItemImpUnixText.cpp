// Unix files into and out of text fields: the field's edit pane reads or
// writes the stream that this item opens or makes. The file holds the text
// alone, as every other program reads it; a styled field's character
// styles go beside it, in an extended attribute of the file (the style
// data, after the byte length of the text they were saved with), and come
// back where the file still holds a text of that length. Where the file
// system keeps no such attributes, the text is saved all the same. The
// attribute is read and written on the open file, so it belongs to the file
// the text went to, never to the target of a link planted meanwhile.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <memory>
#include <string>

#include "ui/controlbase/Control.h"
#include "controls/editcontrol/EditControl.h"
#include "files/unix/FolderItemImpUnix.h"
#include "support/records/ByteOrder.h"
#include "support/streams/DataFile.h"

namespace {

const char kStylesAttribute[] = "user.textstyledata";
// Style data beyond this (some 10 bytes a character) is not kept.
constexpr ssize_t kLargestStyles = 64 << 20;

EditControl* EditPaneOf(RuntimeObject* field) {
  return IsControl(field) ? dynamic_cast<EditControl*>(ControlPane(field)) : nullptr;
}

// The styles go on the file just written, by its descriptor: not on
// whatever its name leads to by now.
void SaveStyles(int fd, EditControl* pane) {
  string styles = pane->GetTextStyleData();
  if (styles.IsEmpty()) {
    fremovexattr(fd, kStylesAttribute);
    return;
  }
  std::string value(4, '\0');
  StoreLittle32(&value[0], (uint32_t)pane->GetText(kEncodingUTF8).Length());
  value.append(styles.CString(), styles.Length());
  if (fsetxattr(fd, kStylesAttribute, value.data(), value.size(), 0) != 0)
    fremovexattr(fd, kStylesAttribute);  // no styles rather than old ones
}

void LoadStyles(int fd, EditControl* pane) {
  ssize_t size = fgetxattr(fd, kStylesAttribute, nullptr, 0);
  if (size < 4 || size > kLargestStyles) return;
  std::string value((size_t)size, '\0');
  size = fgetxattr(fd, kStylesAttribute, &value[0], value.size());
  if (size < 4) return;
  value.resize((size_t)size);
  string text = pane->GetText(kEncodingUTF8);
  struct stat file;
  // Styles saved with another text would land on the wrong characters.
  if (fstat(fd, &file) != 0 || LoadLittle32(value.data()) != (uint32_t)text.Length() ||
      file.st_size != (off_t)text.Length())
    return;
  pane->SetTextAndStyle(text, string(value.data() + 4, (int32_t)value.size() - 4));
}

// The descriptor of a stream this item opened or made (a data file).
int DescriptorOf(RandomAccessMechanism* stream) {
  DataFile* file = dynamic_cast<DataFile*>(stream);
  return file ? file->Descriptor() : -1;
}

}  // namespace

bool FolderItemImpUnix::OpenStyledEditField(RuntimeObject* editField) {
  EditControl* pane = EditPaneOf(editField);
  if (!pane) return false;
  std::unique_ptr<RandomAccessMechanism> stream(OpenStream(true, false));
  if (!stream) return false;
  bool loaded = pane->LoadText(stream.get());
  if (!loaded && stream->errorCode) lastError = stream->errorCode;
  int fd = DescriptorOf(stream.get());
  if (loaded && fd >= 0) LoadStyles(fd, pane);
  stream->Close();
  return loaded;
}

bool FolderItemImpUnix::SaveStyledEditField(RuntimeObject* editField) {
  EditControl* pane = EditPaneOf(editField);
  if (!pane) return false;
  std::unique_ptr<RandomAccessMechanism> stream(CreateFile(string("text")));
  if (!stream) return false;
  bool written = pane->SaveText(stream.get());
  int fd = DescriptorOf(stream.get());
  if (written && fd >= 0) SaveStyles(fd, pane);
  // Where the disk is full the close is what fails.
  if (!stream->Close()) written = false;
  if (!written && stream->errorCode) lastError = stream->errorCode;
  return written;
}
