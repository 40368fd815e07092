// The FolderItem members that turn files into pictures, sounds, movies and
// styled text and back; each forwards to the item's file-system side.
#include <stdlib.h>

#include <string>

#include "files/folderitem/FolderItem.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

// Carries the media members of FolderItem from the runtime to the item's file-system side. Each
// routine first obtains that side through this helper and does nothing more, or answers nil, when
// there is none. Saving a picture also turns the format text into a number, and raises an
// exception instead of saving when that fails.
FolderItemImp* Require(RuntimeObject* self, int line) {
  return FolderItemRequireImp(self, "obj->mImp", line);
}

// The format of SaveAsPicture is text: empty for the default format 0,
// else a whole number. Other text names no format this platform has.
bool FormatNumber(const string& text, int32_t* format) {
  *format = 0;
  if (text.Length() == 0) return true;
  std::string digits(text.CString(), (size_t)text.Length());
  char* end = nullptr;
  long value = strtol(digits.c_str(), &end, 10);
  // "12" gives 12. "JPEG" fails because no digit was read, "12x" because the scan stopped at the
  // x, and a number outside 32 bits fails the range test.
  if (end == digits.c_str() || *end != 0 || value < INT32_MIN || value > INT32_MAX) return false;
  *format = (int32_t)value;
  return true;
}

}  // namespace

extern "C" {

RuntimeObject* FolderItemOpenImage(RuntimeObject* self) {
  FolderItemImp* imp = Require(self, __LINE__);
  return imp ? imp->OpenAsPicture(0) : nullptr;
}

RuntimeObject* FolderItemOpenVectorImage(RuntimeObject* self) {
  // Same operation as OpenAsPicture; the argument 1 in place of 0 asks for the vector form.
  FolderItemImp* imp = Require(self, __LINE__);
  return imp ? imp->OpenAsPicture(1) : nullptr;
}

RuntimeObject* FolderItemOpenSound(RuntimeObject* self) {
  FolderItemImp* imp = Require(self, __LINE__);
  return imp ? imp->OpenAsSound() : nullptr;
}

RuntimeObject* FolderItemOpenMovie(RuntimeObject* self) {
  FolderItemImp* imp = Require(self, __LINE__);
  return imp ? imp->OpenAsMovie() : nullptr;
}

// Answers nil without looking at the item or the index.
RuntimeObject* FolderItemOpenResourceMovie(RuntimeObject*, int32_t) { return nullptr; }

// Reached through the entry point table, not through a method row.
RuntimeObject* FolderItemOpenAsJPEG(RuntimeObject* item) {
  FolderItemImp* imp = Require(item, __LINE__);
  return imp ? imp->OpenAsJPEG() : nullptr;
}

void FolderItemOpenStyledEditField(RuntimeObject* self, RuntimeObject* field) {
  if (FolderItemImp* imp = Require(self, __LINE__)) imp->OpenStyledEditField(field);
}

void FolderItemSaveStyledEditField(RuntimeObject* self, RuntimeObject* field) {
  if (FolderItemImp* imp = Require(self, __LINE__)) imp->SaveStyledEditField(field);
}

void FolderItemSaveAsPicture(RuntimeObject* self, RuntimeObject* picture, stringStorage* format) {
  FolderItemImp* imp = Require(self, __LINE__);
  if (!imp) return;
  string text(format);
  int32_t number = 0;
  if (!FormatNumber(text, &number)) {
    // The rejected text is quoted by its byte length, and the message keeps that text's encoding
    // so that its characters still read correctly.
    std::string message = "SaveAsPicture doesn't support format " +
                          std::string(text.CString(), (size_t)text.Length()) + " in Linux.";
    RuntimeRaiseExceptionWithMessage(UnsupportedFormatExceptionClassDefinition(),
                                     string(message.data(), (int32_t)message.size(),
                                            text.Encoding()),
                                     0);
    return;
  }
  imp->SaveAsPicture(picture, number);
}

void FolderItemSaveAsJPEG(RuntimeObject* self, RuntimeObject* picture) {
  // A nil picture is reported before the item is examined.
  if (!picture) {
    RuntimeRaiseNilObjectException();
    return;
  }
  if (FolderItemImp* imp = Require(self, __LINE__)) imp->SaveAsJPEG(picture);
}

}  // extern "C"
