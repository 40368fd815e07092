// Picture files into Picture objects: each becomes a 24-bit off-screen pane
// of the picture's size, wrapped in a new Picture.
#include <gdk/gdk.h>

#include <memory>

#include "files/imp/FolderItemImp.h"
#include "files/media/PictureFiles.h"
#include "graphics/bmp/BMPFormat.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/pictures/Picture.h"
#include "support/records/ByteOrder.h"
#include "support/platform/GLibOwners.h"
#include "support/memory/GObjectRef.h"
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

RuntimeObject* FromXPM(const string& path) {
  // The pixmap is made for the screen of an auxiliary pane's pixmap.
  DrawablePane* helper = DrawablePaneNew24(1, 1);
  if (!helper) return nullptr;
  GdkBitmap* filledMask = nullptr;
  auto pixmap = GObjectRef<GdkPixmap>::Adopt(
      gdk_pixmap_create_from_xpm(helper->Pixmap(), &filledMask, nullptr, path.CString()));
  auto mask = GObjectRef<GdkBitmap>::Adopt(filledMask);  // the picture keeps no mask
  DrawableRelease(helper);
  if (!pixmap) return nullptr;
  gint width = 0, height = 0;
  gdk_drawable_get_size(pixmap.Get(), &width, &height);
  DrawablePane* pane = DrawablePaneNew24(width, height);
  if (pane)
    gdk_draw_drawable(pane->Pixmap(), pane->GetGC(), pixmap.Get(), 0, 0, 0, 0, width, height);
  return pane ? PictureNewWithDrawable(pane) : nullptr;
}

RuntimeObject* FromPixbufFile(const string& path) {
  auto pixbuf = GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_new_from_file(path.CString(), nullptr));
  if (!pixbuf) return nullptr;
  int32_t width = gdk_pixbuf_get_width(pixbuf.Get()), height = gdk_pixbuf_get_height(pixbuf.Get());
  DrawablePane* pane = DrawablePaneNew24(width, height);
  // Transparent pixels show the pane's white.
  if (pane)
    gdk_draw_pixbuf(pane->Pixmap(), pane->GetGC(), pixbuf.Get(), 0, 0, 0, 0, width, height,
                    GDK_RGB_DITHER_NONE, 0, 0);
  return pane ? PictureNewWithDrawable(pane) : nullptr;
}

}  // namespace

RuntimeObject* PictureFromFile(FolderItemImp& item, int32_t kind) {
  switch (kind) {
    case kPictureFileBMP: return FromBitmap(item);
    case kPictureFileXPM: return FromXPM(item.GetPath());
    case kPictureFilePNG:
    case kPictureFileJPEG:
    case kPictureFileXBM:
    case kPictureFileGIF:
    case kPictureFileTIFF: return FromPixbufFile(item.GetPath());
    default: return nullptr;
  }
}
