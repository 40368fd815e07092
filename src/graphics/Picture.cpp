/*
 * Makes Picture objects around a drawable and answers their size. PictureFromBMP decodes the data
 * into an off-screen pane and passes it to PictureNewWithDrawable, which takes over the reference;
 * the destructor gives it back along with the other objects the picture holds.
 */
#include "graphics/Picture.h"

#include <stddef.h>

#include "graphics/DrawablePane.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// Valid because the object header is the first member of PictureObject.
PictureObject* AsPicture(RuntimeObject* o) { return reinterpret_cast<PictureObject*>(o); }

}  // namespace

RuntimeObject* PictureNewWithDrawable(Drawable* drawable) {
  RuntimeObject* o = DefinitionNewInstance(PictureClassDefinition());
  if (!o) {
    // The reference was handed over with the call, so it is released on failure too.
    DrawableRelease(drawable);
    return nullptr;
  }
  PictureObject* picture = AsPicture(o);
  picture->drawable = drawable;
  if (drawable) drawable->GetSize(&picture->width, &picture->height);
  return o;
}

RuntimeObject* PictureFromBMP(const uint8_t* bmp, uint32_t size) {
  DrawablePane* pane = DrawablePaneFromBMP(bmp, size);
  return pane ? PictureNewWithDrawable(pane) : nullptr;
}

extern "C" void RuntimePictureDestructor(RuntimeObject* o) {
  PictureObject* picture = AsPicture(o);
  RuntimeObject* mask = picture->mask;
  RuntimeObject* graphics = picture->graphics;
  RuntimeObject* objects = picture->objects;
  Drawable* drawable = picture->drawable;
  // The fields are emptied before anything is released, so code run by a release cannot reach a
  // half-destroyed member through this picture.
  picture->mask = picture->graphics = picture->objects = nullptr;
  picture->drawable = nullptr;
  RuntimeUnlockObject(mask);
  RuntimeUnlockObject(graphics);
  DrawableRelease(drawable);
  RuntimeUnlockObject(objects);
}

extern "C" int32_t pictureWidthGetter(RuntimeObject* o, int32_t) {
  PictureObject* picture = AsPicture(o);
  // Without a drawable the stored width is the only one there is; otherwise the drawable is asked
  // each time.
  if (!picture->drawable) return picture->width;
  int32_t width = 0, height = 0;
  picture->drawable->GetSize(&width, &height);
  return width;
}

extern "C" int32_t pictureHeightGetter(RuntimeObject* o, int32_t) {
  PictureObject* picture = AsPicture(o);
  if (!picture->drawable) return picture->height;
  int32_t width = 0, height = 0;
  picture->drawable->GetSize(&width, &height);
  return height;
}
