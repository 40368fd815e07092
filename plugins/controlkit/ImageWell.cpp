// ImageWell: a sunken frame showing a picture, centred when it fits and
// from the inner top left corner where it does not.
#include <stddef.h>

#include "ControlKit.h"

namespace {

struct ImageWellData {
  int32_t reserved;
  // The image's pixels, held while the image is set.
  QUILpictureDescription description;
  QUILobjectStruct* image;  // locked
};
static_assert(sizeof(ImageWellData) == 32, "the image well's data");
static_assert(offsetof(ImageWellData, description) == 4, "the image well's data");
static_assert(offsetof(ImageWellData, image) == 28, "the image well's data");

ImageWellData* Data(void* instance) {
  return static_cast<ImageWellData*>(QUILGetControlData(instance, &gImageWellControl));
}

// Gives back the pixels and the image.
void ReleaseImage(ImageWellData* data) {
  if (!data->image) return;
  QUILUnlockPictureDescription(data->image);
  QUILUnlockObject(data->image);
  data->image = nullptr;
  data->description = QUILpictureDescription{};
}

// The new image is held before the old one goes, so that setting the
// image the well shows again cannot free it.
void ImageWellImageSetter(void* instance, int32_t, QUILobjectStruct* image) {
  ImageWellData* data = Data(instance);
  QUILLockObject(image);
  ReleaseImage(data);
  data->image = image;
  if (image) QUILLockPictureDescription(image, &data->description);
  QUILInvalidateControl(instance);
}

void ImageWellRelease(void* instance) { ReleaseImage(Data(instance)); }

// A larger picture is placed at the inner top left corner along the side
// where it does not fit.
int32_t Place(int32_t innerStart, int32_t innerSize, int32_t pictureSize) {
  return innerSize >= pictureSize ? innerStart + (innerSize - pictureSize) / 2 : innerStart;
}

void Draw(void* instance, ControlCanvas& canvas, int32_t ox, int32_t oy) {
  if (!canvas.Ready()) return;
  ImageWellData* data = Data(instance);
  QN::Rect bounds = ControlBounds(instance);
  int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  // The whole inside of the frame, which takes two pixels on each side.
  canvas.SetColour(kWhite);
  canvas.FillRect(ox + 2, oy + 2, w - 4, h - 4);
  if (data->image) {
    // The picture goes through the Graphics object, in window coordinates.
    QN::Rect inner = bounds;
    QN::InsetRect(&inner, 2, 2);
    int32_t pw = data->description.width, ph = data->description.height;
    int32_t left = Place(inner.left, inner.right - inner.left, pw);
    int32_t top = Place(inner.top, inner.bottom - inner.top, ph);
    QN::Rect at;
    QN::SetRect(&at, left, top, left + pw, top + ph);
    // A larger picture stays inside the frame when drawn into a Graphics
    // object too, where nothing else would cut it.
    canvas.DrawPicture(data->image, at, ox + 2, oy + 2, w - 4, h - 4);
  }
  canvas.SetColour(kBlack);
  canvas.FrameRect(ox + 1, oy + 1, w - 3, h - 3);
  canvas.SetColour(kWhite);
  canvas.FrameRect(ox, oy, w - 1, h - 1);
  canvas.SetColour(kMidGrey);
  canvas.Line(ox, oy, ox, oy + h);
  canvas.Line(ox, oy, ox + w, oy);
}

void ImageWellRedraw(void* instance, void* graphics) {
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  Draw(instance, canvas, 0, 0);
}

void ImageWellDrawInto(void* instance, void* graphics) {
  if (!graphics) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  QN::Rect bounds = ControlBounds(instance);
  int32_t x = bounds.left, y = bounds.top;
  canvas.MapWindowPoint(&x, &y);
  Draw(instance, canvas, x, y);
}

QUILevent gEvents[] = {QUIL_MOUSE_EVENT_ROWS};

// A disabled well takes no click.
unsigned char ImageWellMouseDown(void* instance, int32_t x, int32_t y, int32_t) {
  if (!QUILGetControlEnabled(instance)) return 0;
  return FireMouseDown(instance, gEvents, x, y);
}

void ImageWellMouseDrag(void* instance, int32_t x, int32_t y) {
  FireMouseDrag(instance, gEvents, x, y);
}

void ImageWellMouseUp(void* instance, int32_t x, int32_t y) {
  FireMouseUp(instance, gEvents, x, y);
}

void ImageWellOpen(void*) {}

void* ImageWellGetControlHandle(void*) { return nullptr; }

QUILproperty gProperties[] = {
    PropertyRow("Appearance", "Image", "Picture", 1, QUIL_DIRECT, (void*)&ImageWellImageSetter,
                offsetof(ImageWellData, image)),
};

QUILcontrolBehaviour gBehaviour = [] {
  QUILcontrolBehaviour b = {};
  b.destructor = ImageWellRelease;
  b.redraw = ImageWellRedraw;
  b.mouseDown = ImageWellMouseDown;
  b.mouseDrag = ImageWellMouseDrag;
  b.mouseUp = ImageWellMouseUp;
  b.open = ImageWellOpen;
  b.close = commonClose;
  b.drawInto = ImageWellDrawInto;
  b.stateChanged = CommonControlStateChanged;
  b.controlHandle = ImageWellGetControlHandle;
  return b;
}();

}  // namespace

QUILcontrol gImageWellControl = ControlRecord(
    "ImageWell", sizeof(ImageWellData), 0x1D8, 182, 183, 32, 32,
    gProperties, 1, nullptr, 0, gEvents, 3, &gBehaviour);
