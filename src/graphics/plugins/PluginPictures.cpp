// A Picture as plug-ins see it: its mask, its drawable's pixels through a
// description record, drawing it into a port, and the builders this
// platform has no source for.
#include <unordered_map>

#include "graphics/port/Drawable.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/plugins/PluginGraphics.h"

namespace {

PictureObject* AsPicture(RuntimeObject* pic) { return reinterpret_cast<PictureObject*>(pic); }

void Describe(RuntimeObject* pic, const DrawableLockRecord& lock, QUILpictureDescription* desc) {
  desc->kind = lock.kind;
  desc->handle = lock.handle;
  desc->width = lock.width;
  desc->height = lock.height;
  desc->depth = AsPicture(pic)->drawable->GetDepth();
  desc->transparent = (uint8_t)AsPicture(pic)->transparent;
}

// The pixel locks plug-ins hold, by drawable. An unlock without its lock
// (a misbehaving plug-in) is ignored: it would give back a reference the
// picture itself, or an RGBSurface, still counts on, and free the pixels
// under them.
std::unordered_map<Drawable*, int32_t>& PluginLocks() {
  static auto* locks = new std::unordered_map<Drawable*, int32_t>();
  return *locks;
}

}  // namespace

extern "C" {

RuntimeObject* QUILGetPictureMask(RuntimeObject* pic, uint8_t create) {
  if (!pic) return nullptr;
  if (create) return pictureMaskGetter(pic, 0);
  RuntimeObject* mask = AsPicture(pic)->mask;
  RuntimeLockObject(mask);
  return mask;
}

void QUILPictureClearCache(RuntimeObject* pic) {
  if (Drawable* drawable = PictureGetDrawable(pic)) DrawableClearCache(drawable);
}

void lockPictureDescription(RuntimeObject* pic, QUILpictureDescription* desc) {
  Drawable* drawable = PictureGetDrawable(pic);
  if (!drawable || !desc) return;
  DrawableLockRecord lock;
  drawable->Lock(&lock);
  ++PluginLocks()[drawable];
  Describe(pic, lock, desc);
}

uint8_t QUILLockPictureDescription(RuntimeObject* pic, QUILpictureDescription* desc,
                                   int32_t mode) {
  Drawable* drawable = PictureGetDrawable(pic);
  if (!drawable || !desc) return 0;
  DrawableLockRecord lock = {};
  if (!drawable->LockAs(&lock, mode)) {
    if (mode != 0) return 0;
    // Mode 0 takes whatever the drawable offers: the plain lock, so that
    // the reference the plug-in gives back on unlocking was taken.
    drawable->Lock(&lock);
  }
  ++PluginLocks()[drawable];
  Describe(pic, lock, desc);
  return 1;
}

void unlockPictureDescription(RuntimeObject* pic) {
  Drawable* drawable = PictureGetDrawable(pic);
  auto held = PluginLocks().find(drawable);
  if (!drawable || held == PluginLocks().end()) return;
  if (--held->second == 0) PluginLocks().erase(held);
  drawable->Unlock();
}

uint8_t QUILDrawPicturePrimitive(RuntimeObject* g, RuntimeObject* pic, const QN::Rect* rect,
                                 int32_t flag) {
  Graphics* port = GraphicsObjectPort(g);
  Drawable* drawable = PictureGetDrawable(pic);
  if (!port || !drawable || !rect) return 0;
  bool masked = flag != 0 || AsPicture(pic)->transparent != 0 ||
                DrawableGetMaskPane(drawable) != nullptr;
  drawable->DrawAt(port, *rect, masked);
  return 1;
}

RuntimeObject* QUILBuildPictureFromPictureDescription(const QUILpictureDescription*, uint8_t) {
  return nullptr;
}

RuntimeObject* QUILBuildPictureFromGWorld(void*, uint8_t) { return nullptr; }

}  // extern "C"
