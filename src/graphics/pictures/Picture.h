// The dialect's Picture: either pixels (an off-screen pane, which its
// Graphics object draws into and its RGBSurface reads and writes) or, made
// with a depth below 1, vector objects (a Group2D plotted when the picture
// is drawn). A picture holds one reference to its drawable; pictures made
// by IndexedImage and Mask hold their own.
#pragma once
#include <stdint.h>

#include "graphics/port/PictureObject.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

extern const ClassSpec kPictureClass;
// A new Picture holding the drawable (it takes over the caller's
// reference); null when the object cannot be made (the drawable is then
// released).
RuntimeObject* PictureNewWithDrawable(Drawable* drawable);
// The resource manager's maker of 'BMP ' pictures: null when the data is
// not a readable BMP.
RuntimeObject* PictureFromBMP(const uint8_t* bmp, uint32_t size);

// A new 24-bit picture of rows of red, green, blue bytes, stride apart;
// null when its pixmap cannot be made.
RuntimeObject* PictureFromRGBRows(int32_t width, int32_t height, const uint8_t* rgb,
                                  int32_t stride);

// What PackPicture needs of a combo box's list of rows.
class PictureRowList {
 public:
  virtual ~PictureRowList() = default;
  // 1: the rows hold objects.
  virtual int32_t RowMode() = 0;
  // The list's operation for the row: its object, with a reference for the
  // caller, or null.
  virtual RuntimeObject* RowObject(int32_t row) = 0;
};
// Called by the combo box while it fills, clears or changes its rows: in
// row mode 1 the row's object is fetched and released; otherwise nothing.
void PackPicture(PictureRowList* list, int32_t row);

// The picture drawn at (0, 0) into a new plain picture of its size (its
// mask and vector objects taking effect), or null (reported).
RuntimeObject* PictureFlatten(RuntimeObject* picture);

extern "C" {
RuntimeObject* newPicture(int32_t width, int32_t height, int32_t depth);
void PictureConstructor(RuntimeObject* picture, int32_t width, int32_t height, int32_t depth);
void RuntimePictureDestructor(RuntimeObject* picture);
int32_t pictureWidthGetter(RuntimeObject* picture, int32_t parameter);
int32_t pictureHeightGetter(RuntimeObject* picture, int32_t parameter);
// Each call hands the caller a reference to the one cached Graphics object.
RuntimeObject* pictureGraphicsGetter(RuntimeObject* picture, int32_t parameter);
RuntimeObject* pluginPictureGraphicsGetter(RuntimeObject* picture);
RuntimeObject* pictureGroup2DGetter(RuntimeObject* picture, int32_t parameter);
void pictureGroup2DSetter(RuntimeObject* picture, int32_t parameter, RuntimeObject* group);
int32_t pictureTransparentGetter(RuntimeObject* picture, int32_t parameter);
void pictureTransparentSetter(RuntimeObject* picture, int32_t parameter, int32_t transparent);
RuntimeObject* pictureRGBSurfaceGetter(RuntimeObject* picture, int32_t parameter);
int32_t pictureImageCountGetter(RuntimeObject* picture, int32_t parameter);
RuntimeObject* pictureIndexedImage(RuntimeObject* picture, int32_t index);
RuntimeObject* pictureMaskGetter(RuntimeObject* picture, int32_t parameter);
int32_t PictureDepthGetter(RuntimeObject* picture, int32_t parameter);
int32_t PictureHResGetter(RuntimeObject* picture, int32_t parameter);
void PictureHResSetter(RuntimeObject* picture, int32_t parameter, int32_t dpi);
int32_t PictureVResGetter(RuntimeObject* picture, int32_t parameter);
void PictureVResSetter(RuntimeObject* picture, int32_t parameter, int32_t dpi);
// The picture as text: width and height, then each pixel's 0xRRGGBB, rows
// from the top, all 32-bit little-endian. Nil packs to nothing.
stringStorage* PicturePacker(RuntimeObject* picture);
}
