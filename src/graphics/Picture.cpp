#include "graphics/Picture.h"

#include <stddef.h>

#include "graphics/DrawablePane.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionRows.h"
#include "objects/classes/TypeDescriptor.h"

namespace {

PictureObject* AsPicture(RuntimeObject* o) { return reinterpret_cast<PictureObject*>(o); }

}  // namespace

ObjectDefinition* PictureClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("Picture");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(PictureObject);
  defn.staticRows = 1;
  defn.finalizer.toc = (void*)RuntimePictureDestructor;
  defn.finalizer.linkName = "RuntimePictureDestructor";
  const PropertyRow properties[] = {
      {0, "Width", &gIntegerType, (void*)pictureWidthGetter, "pictureWidthGetter", nullptr,
       nullptr, 0, 0},
      {0, "Height", &gIntegerType, (void*)pictureHeightGetter, "pictureHeightGetter", nullptr,
       nullptr, 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 2));
  return &defn;
}

RuntimeObject* PictureNewWithDrawable(Drawable* drawable) {
  RuntimeObject* o = DefinitionNewInstance(PictureClassDefinition());
  if (!o) {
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
  picture->mask = picture->graphics = picture->objects = nullptr;
  picture->drawable = nullptr;
  RuntimeUnlockObject(mask);
  RuntimeUnlockObject(graphics);
  DrawableRelease(drawable);
  RuntimeUnlockObject(objects);
}

extern "C" int32_t pictureWidthGetter(RuntimeObject* o, int32_t) {
  PictureObject* picture = AsPicture(o);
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
