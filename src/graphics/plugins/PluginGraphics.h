// What plug-ins reach of Graphics objects and pictures: the text style and
// origin of a Graphics object's drawing port, its GDK context and drawable,
// a picture's mask, pixels and drawing, and pictures made from pixel
// buffers. Plug-ins find these by name through the resolver; null objects,
// ports or drawables give null, false, zeros or no effect.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "runtime/plugins/QUILRecords.h"
#include "support/platform/GtkForward.h"
#include "support/memory/Toolbox.h"

extern "C" {
// The port's font name (a reference the record now holds; the one it held
// is released), size, the object's ForeColor and the style bits.
void QUILGetGraphicsFontStyle(RuntimeObject* g, QUILfontStyle* style);
// The record's font (when named), size, colour and style onto the port.
void QUILSetGraphicsStyle(RuntimeObject* g, const QUILfontStyle* style);
void QUILGetGraphicsOrigin(RuntimeObject* g, int32_t* x, int32_t* y);
void QUILSetGraphicsOrigin(RuntimeObject* g, int32_t x, int32_t y);
GdkGC* QUILGraphicsDC(RuntimeObject* g);
GdkDrawable* QUILGraphicsGdkDrawable(RuntimeObject* g);

// create: the Mask property (made when missing); otherwise the mask made
// earlier, locked, or null.
RuntimeObject* QUILGetPictureMask(RuntimeObject* pic, uint8_t create);
void QUILPictureClearCache(RuntimeObject* pic);
void lockPictureDescription(RuntimeObject* pic, QUILpictureDescription* desc);
uint8_t QUILLockPictureDescription(RuntimeObject* pic, QUILpictureDescription* desc,
                                   int32_t mode);
void unlockPictureDescription(RuntimeObject* pic);
// The picture drawn into the rectangle of g's port (the port's own
// coordinates); true when something was drawn.
uint8_t QUILDrawPicturePrimitive(RuntimeObject* g, RuntimeObject* pic, const QN::Rect* rect,
                                 int32_t flag);
// A new picture of width x height pixels read from buffer, whose rows start
// rowBytes apart and hold pixels of the given QNPixelType. Null for a null
// buffer, a side below 1 or above what a picture can hold, an unknown
// type, rows shorter than width pixels, or pixels that cannot be held in
// memory. Reads exactly rows 0 to height - 1, width pixels each.
RuntimeObject* QUILBuildPictureFromBuffer(int32_t width, int32_t height, int32_t type,
                                          const void* buffer, int32_t rowBytes);
// Not available on this platform: null.
RuntimeObject* QUILBuildPictureFromPictureDescription(const QUILpictureDescription* desc,
                                                      uint8_t flag);
RuntimeObject* QUILBuildPictureFromGWorld(void* world, uint8_t flag);
}
