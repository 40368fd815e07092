// The instance record of the dialect's Picture, and what the drawing code
// below the Picture class reads of a picture: its drawable and its pane.
// The class itself, its entry points and its description are in
// graphics/pictures/Picture.h, above the shapes, which draw pictures too.
#pragma once
#include <stdint.h>

#include "graphics/port/Drawable.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class DrawablePane;

struct PictureObject {
  RuntimeObject header;
  int32_t transparent;     // non-zero: drawn masked
  Drawable* drawable;      // one reference; null for a picture of vector objects
  RuntimeObject* graphics; // the cached Graphics object, or null
  RuntimeObject* mask;     // the cached mask picture, or null
  int32_t width, height;   // as made; the pixel size comes from the drawable
  RuntimeObject* objects;  // the vector objects, or null
};
QN_ASSERT_OFFSET(PictureObject, transparent, 24);
QN_ASSERT_OFFSET(PictureObject, drawable, 28);
QN_ASSERT_OFFSET(PictureObject, graphics, 32);
QN_ASSERT_OFFSET(PictureObject, mask, 36);
QN_ASSERT_OFFSET(PictureObject, width, 40);
QN_ASSERT_OFFSET(PictureObject, height, 44);
QN_ASSERT_OFFSET(PictureObject, objects, 48);

// Described with the class (graphics/pictures/PictureClass.cpp).
ObjectDefinition* PictureClassDefinition();

// The picture's drawable (no reference added), or null (a nil picture or a
// vector picture).
Drawable* PictureGetDrawable(RuntimeObject* picture);
// The picture's off-screen pane, or null (no drawable, or not a pane).
DrawablePane* PictureGetPane(RuntimeObject* picture);
