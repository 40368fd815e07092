// Picture files into Picture objects: each becomes a 24-bit off-screen pane
// of the picture's size, wrapped in a new Picture. A file declaring a size
// no picture can hold is refused before its pixels are decoded, and before
// any pixmap reaches the display (whose refusal would end the process).
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <gdk/gdk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "files/imp/FolderItemImp.h"
#include "files/media/FileMagic.h"
#include "files/media/PictureFileEnd.h"
#include "files/media/PictureFileHeader.h"
#include "files/media/PictureFiles.h"
#include "graphics/bmp/BMPDecode.h"
#include "graphics/bmp/BMPFormat.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/pictures/Picture.h"
#include "support/records/ByteOrder.h"
#include "support/platform/GLibOwners.h"
#include "support/memory/GObjectRef.h"
#include "support/streams/PlantedLinks.h"
#include "support/streams/RandomAccessMechanism.h"

namespace {

// Larger files are not read into memory as bitmaps: no readable bitmap is
// that large (graphics/bmp/BMPDecode.h allows 2^26 pixels of at most 4 bytes).
constexpr int32_t kMaxBitmapFileBytes = (1 << 28) + (1 << 20);

RuntimeObject* FromBitmap(FolderItemImp& item) {
  std::unique_ptr<RandomAccessMechanism> stream(item.OpenStream(true, false));
  if (!stream) return nullptr;
  int64_t size = stream->GetLength();
  if (size <= 0 || size > kMaxBitmapFileBytes) {
    stream->Close();
    return nullptr;
  }
  int32_t length = (int32_t)size;
  GMemoryPtr<uint8_t> bytes(static_cast<uint8_t*>(g_try_malloc((gsize)length)));
  int32_t read = 0;
  bool whole = bytes && stream->Read(bytes.get(), length, &read) && read == length;
  stream->Close();
  // A bitmap header the decoder does not know is a file it cannot read,
  // not a fault of the program to report.
  if (whole && length >= QN_BMP_FILE_HEADER_LENGTH + 4) {
    uint32_t headerSize = LoadLittle32(bytes.get() + QN_BMP_FILE_HEADER_LENGTH);
    whole = headerSize == QN_BMP_CORE_HEADER_LENGTH || headerSize == QN_BMP_INFO_HEADER_LENGTH;
  }
  return whole ? PictureFromBMP(bytes.get(), (uint32_t)length) : nullptr;
}

// A picture no side of which exceeds what the display takes, and no larger
// than the largest bitmap read (the pixel buffers of plug-ins are held to
// the same).
bool SizeFits(int width, int height) {
  return width > 0 && height > 0 && width <= kBMPMaxSide && height <= kBMPMaxSide &&
         (int64_t)width * height <= kBMPMaxPixels;
}

// What a decoder told while it read: whether the size it found fits, the
// size it prepared, and which rows of the picture it has made.
struct Progress {
  bool fits = true;
  int width = 0, height = 0;
  std::vector<bool> rows;
};

// Before any pixel is made: a size SizeFits refuses stops the decoder there
// (a size of 0 makes it give up before it allocates, as gdk-pixbuf's own
// look at a file's size does).
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  Progress* progress = static_cast<Progress*>(data);
  if (!SizeFits(width, height)) {
    progress->fits = false;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
    return;
  }
  progress->width = width;
  progress->height = height;
  progress->rows.assign((size_t)height, false);
}

void OnAreaUpdated(GdkPixbufLoader*, gint, gint y, gint, gint height, gpointer data) {
  std::vector<bool>& rows = static_cast<Progress*>(data)->rows;
  for (gint row = y < 0 ? 0 : y; row < y + height && (size_t)row < rows.size(); ++row)
    rows[(size_t)row] = true;
}

// Whether the reader finished the picture, once it was given the whole
// file and closed without an error. gdk-pixbuf's readers take the end of
// the bytes as the end of the picture and hand out what they made, but the
// GIF reader, which refuses at close a file that ends before its trailer
// (and reports only the rows its frames cover, which may be fewer than the
// picture's). Every other reader must have made every row; a PNG or JPEG
// file must also have reached its end mark, since their readers make every
// row of a cut file too (an interlaced PNG's first pass covers them all,
// and the JPEG reader fills a cut file's rows with grey).
bool Finished(GdkPixbufLoader* loader, const Progress& progress, const PictureFileEnd& end) {
  GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader);
  GCharPtr name(format ? gdk_pixbuf_format_get_name(format) : nullptr);
  if (!name) return false;
  if (strcmp(name.get(), "gif") == 0) return true;
  if (std::find(progress.rows.begin(), progress.rows.end(), false) != progress.rows.end())
    return false;
  if (strcmp(name.get(), "png") == 0)
    return end.Format() == PictureFileEnd::kPNG && end.Reached();
  if (strcmp(name.get(), "jpeg") == 0)
    return end.Format() == PictureFileEnd::kJPEG && end.Reached();
  return true;
}

// The picture in the file open as fd, decoded by gdk-pixbuf's reader of
// the type (null: the one its bytes call for); *unknown says that no reader
// took its bytes. Only a picture the reader finished (Finished) is one:
// the readers hand out what they have of a file cut short.
GObjectRef<GdkPixbuf> Decode(int fd, const char* type, bool* unknown) {
  GError* error = nullptr;
  auto loader = GObjectRef<GdkPixbufLoader>::Adopt(type ? gdk_pixbuf_loader_new_with_type(type, nullptr)
                                                        : gdk_pixbuf_loader_new());
  if (!loader) return nullptr;
  Progress progress;
  PictureFileEnd end;
  g_signal_connect(loader.Get(), "size-prepared", G_CALLBACK(OnSizePrepared), &progress);
  g_signal_connect(loader.Get(), "area-updated", G_CALLBACK(OnAreaUpdated), &progress);
  std::vector<guchar> buffer(64 * 1024);
  off_t at = 0;
  bool whole = true;
  for (;;) {
    ssize_t n = pread(fd, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whole = n == 0;
      break;
    }
    at += n;
    end.Read(buffer.data(), (size_t)n);
    if (!gdk_pixbuf_loader_write(loader.Get(), buffer.data(), (gsize)n, &error) ||
        !progress.fits) {
      whole = false;
      break;
    }
  }
  bool closed = gdk_pixbuf_loader_close(loader.Get(), error ? nullptr : &error);
  if (error) {
    *unknown = error->domain == GDK_PIXBUF_ERROR && error->code == GDK_PIXBUF_ERROR_UNKNOWN_TYPE;
    g_error_free(error);
  }
  if (!whole || !closed || !progress.fits || !Finished(loader.Get(), progress, end))
    return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.Get());
  if (!pixbuf || gdk_pixbuf_get_width(pixbuf) != progress.width ||
      gdk_pixbuf_get_height(pixbuf) != progress.height)
    return nullptr;
  return GObjectRef<GdkPixbuf>::Share(pixbuf);
}

// gdk-pixbuf's name of the reader of a kind of picture file.
const char* ReaderOf(int32_t kind) {
  switch (kind) {
    case kPictureFilePNG: return "png";
    case kPictureFileJPEG: return "jpeg";
    case kPictureFileGIF: return "gif";
    case kPictureFileTIFF: return "tiff";
    case kPictureFileXPM: return "xpm";
    case kPictureFileXBM: return "xbm";
    default: return nullptr;
  }
}

// The file's picture through gdk-pixbuf, null when it is damaged or
// declares a size that SizeFits refuses. The file is looked up once,
// without following a planted link, and its bytes go from that descriptor
// to the reader they call for; bytes no reader claims (an XBM file has
// nothing in them to tell it by) go to the reader of its kind, its name's
// extension. The declared size is read first (the decoders stop at their
// header there), so a few bytes declaring a huge picture cost no memory;
// what was decoded is measured again.
GObjectRef<GdkPixbuf> ReadPixbuf(const string& path, int32_t kind) {
  int fd = OpenWithoutPlantedLinks(path.CString(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  GObjectRef<GdkPixbuf> pixbuf;
  struct stat info;
  // The text formats' readers trust their declaration before they report
  // it: it is read here first.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      PictureTextHeaderFits(FileFirstBytes(fd, kPictureTextHeaderBytes), (int64_t)info.st_size,
                            kBMPMaxSide, kBMPMaxPixels)) {
    bool unknown = false;
    pixbuf = Decode(fd, nullptr, &unknown);
    if (!pixbuf && unknown && ReaderOf(kind)) pixbuf = Decode(fd, ReaderOf(kind), &unknown);
  }
  close(fd);
  if (pixbuf && !SizeFits(gdk_pixbuf_get_width(pixbuf.Get()), gdk_pixbuf_get_height(pixbuf.Get())))
    return nullptr;
  return pixbuf;
}

// A 24-bit picture of the pixbuf's pixels; where it is transparent the
// picture shows background (pictures keep no mask).
RuntimeObject* FromPixbuf(GdkPixbuf* pixbuf) {
  int32_t width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  DrawablePane* pane = DrawablePaneNew24(width, height);
  if (pane)
    gdk_draw_pixbuf(pane->Pixmap(), pane->GetGC(), pixbuf, 0, 0, 0, 0, width, height,
                    GDK_RGB_DITHER_NONE, 0, 0);
  return pane ? PictureNewWithDrawable(pane) : nullptr;
}

// Transparent pixels of other formats show the pane's white.
RuntimeObject* FromPixbufFile(FolderItemImp& item, int32_t kind) {
  auto pixbuf = ReadPixbuf(item.GetPath(), kind);
  return pixbuf ? FromPixbuf(pixbuf.Get()) : nullptr;
}

// The transparent pixels of an XPM file ("None") are black in its picture,
// as they always were.
RuntimeObject* FromXPM(FolderItemImp& item) {
  auto pixbuf = ReadPixbuf(item.GetPath(), kPictureFileXPM);
  if (!pixbuf) return nullptr;
  if (gdk_pixbuf_get_has_alpha(pixbuf.Get())) {
    int width = gdk_pixbuf_get_width(pixbuf.Get()), height = gdk_pixbuf_get_height(pixbuf.Get());
    pixbuf = GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_composite_color_simple(
        pixbuf.Get(), width, height, GDK_INTERP_NEAREST, 255, 1, 0, 0));
    if (!pixbuf) return nullptr;
  }
  return FromPixbuf(pixbuf.Get());
}

// Whether the file's bytes are a bitmap's, whatever its name says.
bool BeginsAsBitmap(FolderItemImp& item) {
  std::string start = FileFirstBytes(item.GetPath(), 2);
  return start.size() == 2 && start[0] == QN_BMP_MAGIC_0 && start[1] == QN_BMP_MAGIC_1;
}

}  // namespace

RuntimeObject* PictureFromFile(FolderItemImp& item, int32_t kind) {
  // Bitmap bytes go to the bitmap decoder under any name: gdk-pixbuf's
  // bitmap reader sizes its buffer from a header field before checking it
  // (a 100-byte file asks for gigabytes).
  if (kind != kPictureFileUnknown && BeginsAsBitmap(item)) kind = kPictureFileBMP;
  switch (kind) {
    case kPictureFileBMP: return FromBitmap(item);
    case kPictureFileXPM: return FromXPM(item);
    case kPictureFilePNG:
    case kPictureFileJPEG:
    case kPictureFileXBM:
    case kPictureFileGIF:
    case kPictureFileTIFF: return FromPixbufFile(item, kind);
    default: return nullptr;
  }
}
