/*
 * The ending of the path decides first, and the file is opened only when no known ending matches,
 * to look for the two BMP bytes.
 */
#include <string.h>
#include <strings.h>

#include "files/imp/FolderItemImp.h"
#include "files/media/FileMagic.h"
#include "files/media/PictureFiles.h"
#include "graphics/bmp/BMPFormat.h"

namespace {

struct ExtensionKind {
  const char* extension;
  int32_t kind;
};

// In the order the names are tried.
constexpr ExtensionKind kExtensions[] = {
    {".xpm", kPictureFileXPM},  {".xbm", kPictureFileXBM},  {".jpg", kPictureFileJPEG},
    {".jpeg", kPictureFileJPEG}, {".png", kPictureFilePNG},  {".tif", kPictureFileTIFF},
    {".tiff", kPictureFileTIFF}, {".gif", kPictureFileGIF},
};

bool EndsWithNoCase(const string& text, const char* end) {
  size_t n = strlen(end);
  // Keeps the subtraction below from pointing before the start of a short path.
  if ((size_t)text.Length() < n) return false;
  return strncasecmp(text.CString() + text.Length() - n, end, n) == 0;
}

}  // namespace

int32_t PictureKindForFile(FolderItemImp& item) {
  string path = item.GetPath();
  for (const ExtensionKind& e : kExtensions)
    if (EndsWithNoCase(path, e.extension)) return e.kind;
  // A file that cannot be read gives fewer than two bytes and so comes out as unknown.
  std::string start = FileFirstBytes(path, 2);
  if (start.size() == 2 && start[0] == QN_BMP_MAGIC_0 && start[1] == QN_BMP_MAGIC_1)
    return kPictureFileBMP;
  return kPictureFileUnknown;
}
