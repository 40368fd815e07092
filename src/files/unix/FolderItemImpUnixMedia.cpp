// Unix files as pictures and sounds. Only format 0 (pixels: bitmaps, PNG,
// JPEG, GIF, TIFF, XPM, XBM; bitmaps when saving) exists on this platform.
#include <errno.h>

#include <memory>
#include <string>

#include "files/media/PictureFiles.h"
#include "files/media/SoundFiles.h"
#include "files/unix/FolderItemImpUnix.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

void RaiseUnsupported(const char* operation, int32_t format, const char* end) {
  std::string message = std::string(operation) + " doesn't support format " +
                        std::to_string(format) + end;
  RuntimeRaiseExceptionWithMessage(UnsupportedFormatExceptionClassDefinition(),
                                   string(message.c_str()), 0);
}

}  // namespace

RuntimeObject* FolderItemImpUnix::OpenAsPicture(int32_t format) {
  if (format != 0) {
    RaiseUnsupported("OpenAsPicture", format, " in Linux");
    return nullptr;
  }
  return PictureFromFile(*this, PictureKindForFile(*this));
}

RuntimeObject* FolderItemImpUnix::OpenAsSound() { return SoundFromFile(*this); }

bool FolderItemImpUnix::SaveAsPicture(RuntimeObject* picture, int32_t format) {
  if (format != 0) {
    RaiseUnsupported("SaveAsPicture", format, " in Linux.");
    return false;
  }
  // A picture without pixels leaves the file as it was.
  if (!PictureHasPixels(picture)) return false;
  std::unique_ptr<RandomAccessMechanism> stream(CreateFile(string("image/bitmap")));
  if (!stream) return false;
  bool written = PictureWriteBMP(picture, stream.get());
  if (!stream->Close()) written = false;
  if (!written) lastError = stream->errorCode ? stream->errorCode : EIO;
  return written;
}

bool FolderItemImpUnix::SaveAsJPEG(RuntimeObject*) {
  lastError = EOPNOTSUPP;
  return false;
}
