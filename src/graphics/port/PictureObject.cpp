/*
 * Reads a picture through its instance record; the cast checks no class, so callers must pass a
 * picture or null.
 */
#include "graphics/port/PictureObject.h"

#include "graphics/port/DrawablePane.h"

Drawable* PictureGetDrawable(RuntimeObject* picture) {
  return picture ? reinterpret_cast<PictureObject*>(picture)->drawable : nullptr;
}

DrawablePane* PictureGetPane(RuntimeObject* o) {
  Drawable* drawable = PictureGetDrawable(o);
  return drawable && drawable->IsPane() ? static_cast<DrawablePane*>(drawable) : nullptr;
}
