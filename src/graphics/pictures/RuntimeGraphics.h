// The dialect's Graphics object: what a Paint event, a picture's Graphics
// property and a printer job hand to application code. It owns one drawing
// port and turns the dialect's calls (integer coordinates in the pane's own
// space, colours as 0xRRGGBB) into the port's operations: every drawing
// call adds the pane's left and top (PaneOrigin) to x and y; polygons and
// DrawObject are not shifted.
#pragma once
#include <stdint.h>

#include "graphics/port/Graphics.h"
#include "objects/core/RuntimeObject.h"
#include "objects/core/RuntimeArray.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

struct ClassSpec;

struct GraphicsObject {
  RuntimeObject header;
  Graphics* port;  // owned: disposed of by the finaliser; null: draws nothing
  int32_t copies;  // a printer job's; 0 otherwise
  int32_t firstPage;
  int32_t lastPage;
};
QN_ASSERT_OFFSET(GraphicsObject, port, sizeof(RuntimeObject));
QN_ASSERT_OFFSET(GraphicsObject, copies, sizeof(RuntimeObject) + 4);
QN_ASSERT_OFFSET(GraphicsObject, firstPage, sizeof(RuntimeObject) + 8);
QN_ASSERT_OFFSET(GraphicsObject, lastPage, sizeof(RuntimeObject) + 12);

// The argument value that marks an omitted argument of DrawPicture.
enum : int32_t { kGraphicsOmitted = -10000 };

ObjectDefinition* GraphicsClassDefinition();
extern const ClassSpec kGraphicsClass;

// A new Graphics object owning the port (null: the port is disposed of and
// null answered).
RuntimeObject* GraphicsObjectNew(Graphics* port);
// A new Graphics object drawing through a port its caller keeps (a
// window's Paint): the caller takes the port out again with
// GraphicsObjectDetachPort before letting the object go. Null when the
// object cannot be made; the port is left alone.
RuntimeObject* GraphicsObjectOnBorrowedPort(Graphics* port);
void GraphicsObjectDetachPort(RuntimeObject* graphics);
// A printer job's Graphics object: owns the port, with the job's copies
// and page range. Null when the object cannot be made; the port then stays
// the caller's (the job abandons its page pane before the port goes).
RuntimeObject* GraphicsObjectForPrintJob(Graphics* port, int32_t copies, int32_t firstPage,
                                         int32_t lastPage);
// The object's port, or null (also for a null object).
Graphics* GraphicsObjectPort(RuntimeObject* graphics);
// The pane the object's port draws into, or null.
Pane* GraphicsObjectPane(RuntimeObject* graphics);

// Colours: 0xRRGGBB to the port's three 16-bit components (c * 257), and
// back through each component's high byte.
RGBColor GraphicsColorFromRGB(int32_t rgb);
int32_t GraphicsRGBFromColor(const RGBColor& colour);

extern "C" {
void RuntimeGraphicsDestructor(RuntimeObject* g);

int32_t graphicsForeColorGetter(RuntimeObject* g, int32_t parameter);
void graphicsForeColorSetter(RuntimeObject* g, int32_t parameter, int32_t colour);
int32_t graphicsWidthGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsHeightGetter(RuntimeObject* g, int32_t parameter);
stringStorage* graphicsTextFontGetter(RuntimeObject* g, int32_t parameter);
void graphicsTextFontSetter(RuntimeObject* g, int32_t parameter, stringStorage* name);
int32_t graphicsTextSizeGetter(RuntimeObject* g, int32_t parameter);
void graphicsTextSizeSetter(RuntimeObject* g, int32_t parameter, int32_t size);
int32_t graphicsCopiesGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsFirstPageGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsLastPageGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsBoldGetter(RuntimeObject* g, int32_t parameter);
void graphicsBoldSetter(RuntimeObject* g, int32_t parameter, int32_t on);
int32_t graphicsItalicGetter(RuntimeObject* g, int32_t parameter);
void graphicsItalicSetter(RuntimeObject* g, int32_t parameter, int32_t on);
int32_t graphicsUnderlineGetter(RuntimeObject* g, int32_t parameter);
void graphicsUnderlineSetter(RuntimeObject* g, int32_t parameter, int32_t on);
int32_t graphicsPenWidthGetter(RuntimeObject* g, int32_t parameter);
void graphicsPenWidthSetter(RuntimeObject* g, int32_t parameter, int32_t width);
int32_t graphicsPenHeightGetter(RuntimeObject* g, int32_t parameter);
void graphicsPenHeightSetter(RuntimeObject* g, int32_t parameter, int32_t height);
int32_t graphicsUseOldRendererGetter(RuntimeObject* g, int32_t parameter);
void graphicsUseOldRendererSetter(RuntimeObject* g, int32_t parameter, int32_t on);

void RuntimeGraphicsClearRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawLine(RuntimeObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsDrawOval(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h,
                                  int32_t cornerWidth, int32_t cornerHeight);
void RuntimeGraphicsFillOval(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsFillRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsFillRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h,
                                  int32_t cornerWidth, int32_t cornerHeight);
void RuntimeGraphicsDrawPicture(RuntimeObject* g, RuntimeObject* picture, int32_t x, int32_t y,
                                int32_t w1, int32_t h1, int32_t sx, int32_t sy, int32_t w2,
                                int32_t h2);
void RuntimeGraphicsDrawStringCondensed(RuntimeObject* g, stringStorage* text, int32_t x,
                                        int32_t y, int32_t width, int32_t condense);
void RuntimeGraphicsDrawString(RuntimeObject* g, stringStorage* text, int32_t x, int32_t y,
                               int32_t width);
void RuntimeGraphicsDrawObjectXY(RuntimeObject* g, RuntimeObject* shape, int32_t dx, int32_t dy);
void RuntimeGraphicsDrawObject(RuntimeObject* g, RuntimeObject* shape);
int32_t RuntimeGraphicsStringWidth(RuntimeObject* g, stringStorage* text);
int32_t RuntimeGraphicsStringHeight(RuntimeObject* g, stringStorage* text, int32_t width);
int32_t RuntimeGraphicsStringDirection(RuntimeObject* g, stringStorage* text);
int32_t RuntimeGraphicsTextHeight(RuntimeObject* g);
int32_t RuntimeGraphicsTextAscent(RuntimeObject* g);
void RuntimeGraphicsNextPage(RuntimeObject* g);
void graphicsDrawStopIcon(RuntimeObject* g, int32_t x, int32_t y);
void graphicsDrawNoteIcon(RuntimeObject* g, int32_t x, int32_t y);
void graphicsDrawCautionIcon(RuntimeObject* g, int32_t x, int32_t y);
int32_t graphicsPixelGetter(RuntimeObject* g, int32_t x, int32_t y);
void graphicsPixelSetter(RuntimeObject* g, int32_t x, int32_t y, int32_t colour);
void graphicsDrawPolygon(RuntimeObject* g, RuntimeArray* points);
void graphicsFillPolygon(RuntimeObject* g, RuntimeArray* points);
void RuntimeGraphicsDrawFocusRing(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
}
