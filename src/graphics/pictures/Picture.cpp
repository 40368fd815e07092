/*
 * Creates, reads and destroys pictures whose content is either a reference-counted Drawable or a
 * Group2D. Most entry points first look at the drawable: when there is none, sizes come from the
 * stored fields and pixel requests give null or a default. The Graphics object and the mask are
 * made on first request, cached in the picture, and returned with an extra reference for the
 * caller. The destructor gives back whatever the picture still holds.
 */
#include "graphics/pictures/Picture.h"

#include <stddef.h>

#include "graphics/port/DrawablePane.h"
#include "graphics/pictures/RGBSurface.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/shapes/Object2D.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

PictureObject* AsPicture(RuntimeObject* o) { return reinterpret_cast<PictureObject*>(o); }

// A reference for the caller to a held object, or null.
RuntimeObject* Locked(RuntimeObject* o) {
  if (o) RuntimeLockObject(o);
  return o;
}

}  // namespace

// The caller's reference is used up on both paths, so the caller must not release the drawable
// afterwards.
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

RuntimeObject* PictureFromRGBRows(int32_t width, int32_t height, const uint8_t* rgb,
                                  int32_t stride) {
  // The pane's first reference passes straight to the new picture, so nothing is released here.
  DrawablePane* pane = DrawablePaneFromRGBRows(width, height, rgb, stride);
  return pane ? PictureNewWithDrawable(pane) : nullptr;
}

RuntimeObject* PictureFromBMP(const uint8_t* bmp, uint32_t size) {
  DrawablePane* pane = DrawablePaneFromBMP(bmp, size);
  return pane ? PictureNewWithDrawable(pane) : nullptr;
}

extern "C" {

RuntimeObject* newPicture(int32_t width, int32_t height, int32_t depth) {
  RuntimeObject* o = DefinitionNewInstance(PictureClassDefinition());
  if (o) PictureConstructor(o, width, height, depth);
  return o;
}

void PictureConstructor(RuntimeObject* o, int32_t width, int32_t height, int32_t depth) {
  PictureObject* picture = AsPicture(o);
  // Made again: what the picture held goes.
  Drawable* old = picture->drawable;
  RuntimeObject* oldObjects = picture->objects;
  // Both fields are emptied before the old content is released, so code run by the release cannot
  // reach it through this picture.
  picture->drawable = nullptr;
  picture->objects = nullptr;
  DrawableRelease(old);
  RuntimeUnlockObject(oldObjects);
  picture->width = width;
  picture->height = height;
  // Depth 0 or less gives a Group2D and no drawable; 1 or more gives a pane. Points list the
  // vertical first, so a 640 by 480 picture passes {480, 640}.
  if (depth < 1)
    picture->objects = DefinitionNewInstance(Group2DClassDefinition());
  else
    picture->drawable = new DrawablePane(QN::Point{0, 0}, QN::Point{height, width}, depth);
}

void RuntimePictureDestructor(RuntimeObject* o) {
  PictureObject* picture = AsPicture(o);
  RuntimeObject* mask = picture->mask;
  RuntimeObject* graphics = picture->graphics;
  RuntimeObject* objects = picture->objects;
  Drawable* drawable = picture->drawable;
  // Everything is detached from the picture before the first release, so nothing run by a release
  // finds a pointer to an object already given up.
  picture->mask = picture->graphics = picture->objects = nullptr;
  picture->drawable = nullptr;
  RuntimeUnlockObject(mask);
  // A Graphics object the application still holds draws nothing from now on.
  if (Graphics* port = GraphicsObjectPort(graphics)) port->DetachPane();
  RuntimeUnlockObject(graphics);
  // Comes after DetachPane, because the port was made by this drawable and must not outlive its
  // link to it.
  DrawableRelease(drawable);
  RuntimeUnlockObject(objects);
}

int32_t pictureWidthGetter(RuntimeObject* o, int32_t) {
  PictureObject* picture = AsPicture(o);
  // The stored width counts only without a drawable; otherwise the drawable's current size is the
  // answer.
  if (!picture->drawable) return picture->width;
  int32_t width = 0, height = 0;
  picture->drawable->GetSize(&width, &height);
  return width;
}

int32_t pictureHeightGetter(RuntimeObject* o, int32_t) {
  PictureObject* picture = AsPicture(o);
  if (!picture->drawable) return picture->height;
  int32_t width = 0, height = 0;
  picture->drawable->GetSize(&width, &height);
  return height;
}

RuntimeObject* pictureGraphicsGetter(RuntimeObject* o, int32_t) {
  PictureObject* picture = AsPicture(o);
  if (!picture->drawable) return nullptr;
  // A failed NewGraphics leaves the cache empty, so the next call tries again. The cache keeps its
  // own reference, apart from the one Locked adds for the caller.
  if (!picture->graphics) {
    Graphics* port = picture->drawable->NewGraphics();
    if (!port) return nullptr;
    picture->graphics = GraphicsObjectNew(port);
  }
  return Locked(picture->graphics);
}

// Adds the null check that pictureGraphicsGetter, which reads the object at once, does not make.
RuntimeObject* pluginPictureGraphicsGetter(RuntimeObject* o) {
  return o ? pictureGraphicsGetter(o, 0) : nullptr;
}

RuntimeObject* pictureGroup2DGetter(RuntimeObject* o, int32_t) {
  return Locked(AsPicture(o)->objects);
}

void pictureGroup2DSetter(RuntimeObject* o, int32_t, RuntimeObject* group) {
  RuntimeObject* old = AsPicture(o)->objects;
  // The new group is locked before the old one is unlocked. Assigning the group already held would
  // otherwise drop what may be its last reference.
  AsPicture(o)->objects = Locked(group);
  RuntimeUnlockObject(old);
}

int32_t pictureTransparentGetter(RuntimeObject* o, int32_t) { return AsPicture(o)->transparent; }

void pictureTransparentSetter(RuntimeObject* o, int32_t, int32_t transparent) {
  AsPicture(o)->transparent = transparent;
}

RuntimeObject* pictureRGBSurfaceGetter(RuntimeObject* o, int32_t) {
  DrawablePane* pane = PictureGetPane(o);
  // The surface is made anew at each call; unlike the Graphics object it is not cached in the
  // picture.
  return pane ? RGBSurfaceNew(o, pane) : nullptr;
}

int32_t pictureImageCountGetter(RuntimeObject* o, int32_t) {
  return AsPicture(o)->drawable ? 1 : 0;
}

RuntimeObject* pictureIndexedImage(RuntimeObject* o, int32_t) {
  Drawable* drawable = o ? AsPicture(o)->drawable : nullptr;
  if (!drawable) return nullptr;
  // PictureNewWithDrawable takes over one reference, so one is added for it. Both pictures then
  // share the same drawable, and drawing in one shows in the other.
  DrawableAddRef(drawable);
  return PictureNewWithDrawable(drawable);
}

RuntimeObject* pictureMaskGetter(RuntimeObject* o, int32_t) {
  PictureObject* picture = AsPicture(o);
  if (!picture->drawable) return nullptr;
  // The mask is filled only when it is first made, so what the application later draws into it
  // stays.
  if (!picture->mask) {
    DrawablePane* mask = DrawableGetOffscreenPane(picture->drawable);
    // The mask picture will release its pane when destroyed, so it needs a reference beyond the
    // one the picture's drawable relies on.
    DrawableAddRef(mask);
    picture->mask = PictureNewWithDrawable(mask);
    // All opaque: the port's default fore colour is black.
    if (Graphics* port = mask->NewGraphics()) {
      int32_t width = 0, height = 0;
      mask->GetSize(&width, &height);
      QN::Rect whole;
      QN::SetRect(&whole, 0, 0, width, height);
      port->FillRect(whole);
      // This port served the fill alone; the mask picture makes its own when its Graphics is asked
      // for.
      DisposeGraphics(port);
    }
  }
  return Locked(picture->mask);
}

int32_t PictureDepthGetter(RuntimeObject* o, int32_t) {
  Drawable* drawable = AsPicture(o)->drawable;
  return drawable ? drawable->GetDepth() : 0;
}

// Without a drawable the answer is 72, and the setter below has no effect, so the value still
// reads 72 afterwards.
int32_t PictureHResGetter(RuntimeObject* o, int32_t) {
  Drawable* drawable = AsPicture(o)->drawable;
  return drawable ? drawable->GetHRes() : 72;
}

void PictureHResSetter(RuntimeObject* o, int32_t, int32_t dpi) {
  if (Drawable* drawable = AsPicture(o)->drawable) drawable->SetHRes(dpi);
}

int32_t PictureVResGetter(RuntimeObject* o, int32_t) {
  Drawable* drawable = AsPicture(o)->drawable;
  return drawable ? drawable->GetVRes() : 72;
}

void PictureVResSetter(RuntimeObject* o, int32_t, int32_t dpi) {
  if (Drawable* drawable = AsPicture(o)->drawable) drawable->SetVRes(dpi);
}

}  // extern "C"
