// The dialect's Picture objects as far as the drawing layer makes them:
// pictures decoded from BMP resources. A picture holds one reference to
// its drawable. Members beyond Width and Height come with the Picture
// class's own members.
#pragma once
#include <stdint.h>

#include "graphics/Drawable.h"
#include "objects/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct PictureObject {
  RuntimeObject header;
  int32_t transparent;     // non-zero: drawn masked
  Drawable* drawable;      // one reference; null for a picture of vector objects
  RuntimeObject* graphics; // the cached Graphics object, or null
  RuntimeObject* mask;     // the cached mask picture, or null
  int32_t width, height;   // as made; the pixel size comes from the drawable
  RuntimeObject* objects;  // the vector objects, or null
};

ObjectDefinition* PictureClassDefinition();
extern const ClassSpec kPictureClass;
// A new Picture holding the drawable (it takes over the caller's
// reference); null when the object cannot be made (the drawable is then
// released).
RuntimeObject* PictureNewWithDrawable(Drawable* drawable);
// The resource manager's maker of 'BMP ' pictures: null when the data is
// not a readable BMP.
RuntimeObject* PictureFromBMP(const uint8_t* bmp, uint32_t size);

extern "C" {
void RuntimePictureDestructor(RuntimeObject* picture);
int32_t pictureWidthGetter(RuntimeObject* picture, int32_t parameter);
int32_t pictureHeightGetter(RuntimeObject* picture, int32_t parameter);
}
