// The dialect's RGBSurface: direct pixel access to a picture with pixels.
// Reads come from the off-screen pane's cached RGBA copy (one copy of the
// pixmap serves a run of reads); writes go to the pixmap and drop the copy.
// Colours are 0xRRGGBB.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/core/RuntimeArray.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class DrawablePane;
struct ClassSpec;

// 48 bytes with the object header.
struct RGBSurfaceObject {
  RuntimeObject header;
  RuntimeObject* picture;  // locked: keeps the picture and its pane alive
  int32_t width;           // in pixels, from the drawable when made
  int32_t height;
  int32_t depth;        // 32 for every surface a picture makes
  DrawablePane* pane;   // the picture's pane, locked (Lock) by the surface
  int32_t reserved;
};
QN_ASSERT_OFFSET(RGBSurfaceObject, picture, 24);
QN_ASSERT_OFFSET(RGBSurfaceObject, width, 28);
QN_ASSERT_OFFSET(RGBSurfaceObject, height, 32);
QN_ASSERT_OFFSET(RGBSurfaceObject, depth, 36);
QN_ASSERT_SIZE(RGBSurfaceObject, 48);

ObjectDefinition* RGBSurfaceClassDefinition();
extern const ClassSpec kRGBSurfaceClass;

// A new surface on the picture's pane (it locks both), or null.
RuntimeObject* RGBSurfaceNew(RuntimeObject* picture, DrawablePane* pane);

// The pane's pixel as 0xRRGGBB from its cached copy; 0 outside it.
int32_t RGBSurfacePanePixel(DrawablePane* pane, int32_t x, int32_t y);

// The most segments a flood fill keeps waiting; more are dropped (their
// regions stay unfilled).
enum : int32_t { kSeedFillMaxSegments = 10000 };

extern "C" {
void RGBSurfaceDestructor(RuntimeObject* surface);
int32_t rgbSurfaceGetPixel(RuntimeObject* surface, int32_t x, int32_t y);
void rgbSurfaceSetPixel(RuntimeObject* surface, int32_t x, int32_t y, int32_t colour);
void rgbSurfaceSeedFill(RuntimeObject* surface, int32_t x, int32_t y, int32_t colour);
void rgbSurfaceTransform(RuntimeObject* surface, RuntimeArray* map);
void rgbSurfaceTransformRGB(RuntimeObject* surface, RuntimeArray* redMap, RuntimeArray* greenMap,
                            RuntimeArray* blueMap);
}
