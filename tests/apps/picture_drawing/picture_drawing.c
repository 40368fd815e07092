/* Pictures drawn and read back as an application does: new pictures with
 * pixels and with vector objects, drawing through a picture's Graphics
 * object (colours, rectangles, lines, pictures cut to their source, wrapped
 * text), pixels read through RGBSurface and Graphics.Pixel, the surface's
 * bounds, flood fills (a 2000 x 2000 maze among them), colour maps and
 * their errors, the packed text of a picture, and the mask. */
#include "QNRuntime.h"
#include "QNTry.h"
#include "objects/core/RuntimeArray.h"

/* The code below calls this as lib_printf; the macro adds the prefix to the declared name. */
QN_LIBC(int, printf, (const char*, ...));

/* These prototypes are written out by hand, and a C compiler cannot check them against definitions
   in another source file. A changed parameter list must be changed here too, or the call passes
   wrong arguments without a diagnostic. */
void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void* pictureRGBSurfaceGetter(void* picture, int32_t parameter);
void* pictureGroup2DGetter(void* picture, int32_t parameter);
void* pictureMaskGetter(void* picture, int32_t parameter);
int32_t PictureHResGetter(void* picture, int32_t parameter);
int32_t PictureVResGetter(void* picture, int32_t parameter);
const QNString* PicturePacker(void* picture);

int32_t graphicsForeColorGetter(void* g, int32_t parameter);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawLine(void* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsDrawPicture(void* g, void* image, int32_t x, int32_t y, int32_t w1, int32_t h1,
                                int32_t sx, int32_t sy, int32_t w2, int32_t h2);
void RuntimeGraphicsDrawStringCondensed(void* g, const QNString* text, int32_t x, int32_t y,
                                        int32_t width, int32_t condense);
int32_t RuntimeGraphicsTextAscent(void* g);
int32_t RuntimeGraphicsTextHeight(void* g);
int32_t graphicsPixelGetter(void* g, int32_t x, int32_t y);

int32_t rgbSurfaceGetPixel(void* s, int32_t x, int32_t y);
void rgbSurfaceSetPixel(void* s, int32_t x, int32_t y, int32_t colour);
void rgbSurfaceSeedFill(void* s, int32_t x, int32_t y, int32_t colour);
void rgbSurfaceTransform(void* s, RuntimeArray* map);

int32_t exportPicture(void* picture);

const QNString* stringGetter(void* o, int32_t offset);
int32_t intGetter(void* o, int32_t offset);

/* Stands for an argument left out of RuntimeGraphicsDrawPicture. It has to differ from real
   coordinates, and those can be negative: DrawingPictures passes -10 as a source position. */
#define OMIT (-10000)

/* TryCall hands its callback a single pointer, so Surface passes the surface and the map to
   TransformWithMap through these two. They add no reference of their own: Surface must set them
   before the call and keep both objects locked until it returns. */
static void* gSurface;
static RuntimeArray* gMap;

static void TransformWithMap(void* unused) { rgbSurfaceTransform(gSurface, gMap); }

static void ExportNil(void* unused) { exportPicture(0); }

/* Takes over the reference to the exception that TryCall returned and releases it, so the caller
   must not use the pointer afterwards. Null means that the call raised nothing. */
static void PrintException(void* e) {
  if (!e) {
    lib_printf("no exception\n");
    return;
  }
  /* The message is read by its byte offset in the exception object, so 28 must follow any change
     to that layout. The string that comes back is released below, together with the exception. */
  const QNString* message = stringGetter(e, 28);
  lib_printf("%s: %s\n", QN_TEXT(((RuntimeObject*)e)->runtimeClass->className),
             message ? QN_TEXT(message) : "");
  RuntimeUnlockString(message);
  RuntimeUnlockObject(e);
}

/* The first and last x of the row whose pixel has the colour, or -1. */
static void Run(void* s, int32_t y, int32_t width, int32_t colour, int32_t* first,
                int32_t* last) {
  *first = *last = -1;
  /* Only the two ends are recorded, so a gap between them does not show. A row without the colour
     leaves both at -1. */
  for (int32_t x = 0; x < width; ++x)
    if (rgbSurfaceGetPixel(s, x, y) == colour) {
      if (*first < 0) *first = x;
      *last = x;
    }
}

/* Whether any pixel of the row is not white. */
static int Inked(void* s, int32_t y, int32_t width) {
  /* White counts as blank because the pictures here start out white; on another background every
     row would seem inked. */
  for (int32_t x = 0; x < width; ++x)
    if (rgbSurfaceGetPixel(s, x, y) != 0xFFFFFF) return 1;
  return 0;
}

static void NewPictures(void) {
  void* p = newPicture(100, 50, 32);
  void* s = pictureRGBSurfaceGetter(p, 0);
  /* (0, 0) and (99, 49) are the first and the last pixel of a 100 x 50 picture, so the two corners
     also show the colour a new picture starts with. */
  lib_printf("picture %dx%d depth %d images %d resolution %dx%d corners %06X %06X\n",
             QNGetIntProperty(p, "Width"), QNGetIntProperty(p, "Height"),
             QNGetIntProperty(p, "Depth"), QNGetIntProperty(p, "ImageCount"),
             PictureHResGetter(p, 0), PictureVResGetter(p, 0), rgbSurfaceGetPixel(s, 0, 0),
             rgbSurfaceGetPixel(s, 99, 49));
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(p);

  /* Depth 0 asks for a picture of vector objects instead of pixels. The line printed below tells
     which of the three getters give an object for such a picture. */
  void* v = newPicture(100, 50, 0);
  void* g = pictureGraphicsGetter(v, 0);
  void* objects = pictureGroup2DGetter(v, 0);
  void* surface = pictureRGBSurfaceGetter(v, 0);
  lib_printf("vector %dx%d depth %d images %d graphics %s surface %s objects %s\n",
             QNGetIntProperty(v, "Width"), QNGetIntProperty(v, "Height"),
             QNGetIntProperty(v, "Depth"), QNGetIntProperty(v, "ImageCount"), g ? "set" : "nil",
             surface ? "set" : "nil", objects ? "set" : "nil");
  RuntimeUnlockObject(objects);
  RuntimeUnlockObject(v);
}

static void Drawing(void) {
  void* p = newPicture(100, 50, 32);
  void* g = pictureGraphicsGetter(p, 0);
  /* The second call yields a reference of its own even when it returns the same object, so it is
     unlocked separately while g stays in use. */
  void* again = pictureGraphicsGetter(p, 0);
  void* s = pictureRGBSurfaceGetter(p, 0);
  lib_printf("graphics cached: %s\n", g == again ? "yes" : "no");
  RuntimeUnlockObject(again);

  graphicsForeColorSetter(g, 0, 0x123456);
  /* The rectangle covers x 10 to 29 and y 10 to 14. The pixels read next are two opposite corners
     inside it and the nearest neighbours to the right, below and to the left. */
  RuntimeGraphicsFillRect(g, 10, 10, 20, 5);
  lib_printf("fore colour %06X; fill inside %06X %06X, outside %06X %06X %06X; graphics pixel %06X\n",
             graphicsForeColorGetter(g, 0), rgbSurfaceGetPixel(s, 10, 10),
             rgbSurfaceGetPixel(s, 29, 14), rgbSurfaceGetPixel(s, 30, 10),
             rgbSurfaceGetPixel(s, 10, 15), rgbSurfaceGetPixel(s, 9, 10),
             graphicsPixelGetter(g, 29, 14));
  int32_t first, last;
  /* Rows 9 and 15 lie just outside the rectangle and should give -1..-1; the five between should
     give 10..29. */
  for (int32_t y = 9; y <= 15; ++y) {
    Run(s, y, 100, 0x123456, &first, &last);
    lib_printf("  row %d: %d..%d\n", y, first, last);
  }

  graphicsForeColorSetter(g, 0, 0xFF0000);
  RuntimeGraphicsDrawLine(g, 5, 40, 94, 40);
  RuntimeGraphicsDrawLine(g, 50, 20, 50, 30);
  Run(s, 40, 100, 0xFF0000, &first, &last);
  lib_printf("line row 40: %d..%d; rows 39 and 41 inked: %d %d\n", first, last, Inked(s, 39, 100),
             Inked(s, 41, 100));
  int32_t top = -1, bottom = -1;
  /* The scan stops before row 40 because the horizontal line drawn there is also red and crosses
     column 50; included, it would be taken for the bottom of the vertical line. */
  for (int32_t y = 0; y < 35; ++y)
    if (rgbSurfaceGetPixel(s, 50, y) == 0xFF0000) {
      if (top < 0) top = y;
      bottom = y;
    }
  lib_printf("line column 50: %d..%d\n", top, bottom);
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
}

static void DrawingPictures(void) {
  void* source = newPicture(100, 10, 32);
  void* sg = pictureGraphicsGetter(source, 0);
  graphicsForeColorSetter(sg, 0, 0x0000FF);
  RuntimeGraphicsFillRect(sg, 0, 0, 100, 10);
  graphicsForeColorSetter(sg, 0, 0x00FF00);
  /* One green column over the blue marks the source's left edge, so a copy shows exactly where
     source x 0 landed. */
  RuntimeGraphicsFillRect(sg, 0, 0, 1, 10);

  void* p = newPicture(200, 30, 32);
  void* g = pictureGraphicsGetter(p, 0);
  void* s = pictureRGBSurfaceGetter(p, 0);
  /* The source starts at x -10, so target x shows source x - 60. Targets 50 to 59 have no source
     pixel and stay white, 60 is the green column, 61 to 149 are blue, and 150 is past the target
     width. */
  RuntimeGraphicsDrawPicture(g, source, 50, 0, 100, 10, -10, 0, 100, 10);
  int32_t first, last;
  Run(s, 5, 200, 0x0000FF, &first, &last);
  lib_printf("cut source: green at %d? %06X; blue %d..%d; 59 %06X, 150 %06X\n", 60,
             rgbSurfaceGetPixel(s, 60, 5), first, last, rgbSurfaceGetPixel(s, 59, 5),
             rgbSurfaceGetPixel(s, 150, 5));
  /* With the sizes and source left out, the whole 100 x 10 picture is drawn at (20, 15): green at
     20, blue from 21 to 119, rows 15 to 24. Rows 14 and 25 are its neighbours. */
  RuntimeGraphicsDrawPicture(g, source, 20, 15, OMIT, OMIT, OMIT, OMIT, OMIT, OMIT);
  Run(s, 20, 200, 0x0000FF, &first, &last);
  lib_printf("whole picture: green %06X at 20, blue %d..%d, rows 14 and 25 %06X %06X\n",
             rgbSurfaceGetPixel(s, 20, 20), first, last, rgbSurfaceGetPixel(s, 50, 14),
             rgbSurfaceGetPixel(s, 50, 25));
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
  RuntimeUnlockObject(sg);
  RuntimeUnlockObject(source);
}

static void Text(void) {
  void* p = newPicture(200, 120, 32);
  void* g = pictureGraphicsGetter(p, 0);
  void* s = pictureRGBSurfaceGetter(p, 0);
  int32_t ascent = RuntimeGraphicsTextAscent(g), height = RuntimeGraphicsTextHeight(g);
  /* This is the baseline of the first line, not its top, so the ink of that line is looked for
     above it. */
  const int32_t y = 30;
  RuntimeGraphicsDrawStringCondensed(
      g, QN_STRING("The quick brown fox jumps over the lazy dog again"), 5, y, 100, 0);
  int32_t topInk = -1, bottomInk = -1, widest = -1;
  for (int32_t row = 0; row < 120; ++row)
    for (int32_t x = 0; x < 200; ++x)
      if (rgbSurfaceGetPixel(s, x, row) != 0xFFFFFF) {
        /* Rows are visited from top to bottom, so the first hit is the top, while bottomInk is
           overwritten until the last inked row. */
        if (topInk < 0) topInk = row;
        bottomInk = row;
        if (x > widest) widest = x;
      }
  /* Comparisons are printed instead of positions, so the output does not depend on the font's
     exact metrics. With no ink at all bottomInk stays -1 and the second answer is 0. */
  lib_printf("wrapped text: first line inked just above the baseline %d, "
             "more lines below %d, within the width %d\n",
             topInk >= y - ascent && topInk < y, bottomInk > y + height, widest < 5 + 100);
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
}

static int32_t CountColour(void* s, int32_t width, int32_t height, int32_t colour) {
  int32_t n = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) n += rgbSurfaceGetPixel(s, x, y) == colour;
  return n;
}

static void Surface(void) {
  void* p = newPicture(100, 50, 32);
  void* g = pictureGraphicsGetter(p, 0);
  void* s = pictureRGBSurfaceGetter(p, 0);
  /* Each of the three writes misses the picture by one pixel: right, below and left. A red count
     of 0 then shows that they were dropped and did not land in some other row. */
  rgbSurfaceSetPixel(s, 100, 0, 0xFF0000);
  rgbSurfaceSetPixel(s, 0, 50, 0xFF0000);
  rgbSurfaceSetPixel(s, -1, 0, 0xFF0000);
  lib_printf("outside: Pixel(-1, 0) %06X, Pixel(0, 50) %06X; red pixels after setting outside %d\n",
             rgbSurfaceGetPixel(s, -1, 0), rgbSurfaceGetPixel(s, 0, 50),
             CountColour(s, 100, 50, 0xFF0000));
  rgbSurfaceSetPixel(s, 5, 5, 0x00FF00);
  lib_printf("set pixel reads %06X, through Graphics %06X\n", rgbSurfaceGetPixel(s, 5, 5),
             graphicsPixelGetter(g, 5, 5));
  /* The surface's writes leave the Graphics object's colour alone. */
  graphicsForeColorSetter(g, 0, 0x0000FF);
  rgbSurfaceSetPixel(s, 6, 6, 0x00FF00);
  RuntimeGraphicsFillRect(g, 40, 40, 2, 2);
  lib_printf("fill after a surface write: %06X\n", rgbSurfaceGetPixel(s, 40, 40));

  /* A box outline; the fill stays inside it. */
  graphicsForeColorSetter(g, 0, 0x000000);
  /* The four bars form a closed outline over x 20 to 49 and y 10 to 29, leaving 28 x 18 = 504
     pixels inside. A gap in it would let the fills below leak through. */
  RuntimeGraphicsFillRect(g, 20, 10, 30, 1);
  RuntimeGraphicsFillRect(g, 20, 29, 30, 1);
  RuntimeGraphicsFillRect(g, 20, 10, 1, 20);
  RuntimeGraphicsFillRect(g, 49, 10, 1, 20);
  /* Seed and fill are both white here. A fill that recognises finished pixels by their changed
     colour would never end without a check for this case. */
  rgbSurfaceSeedFill(s, 30, 20, 0xFFFFFF);
  lib_printf("fill with the seed's colour: white %d\n", CountColour(s, 100, 50, 0xFFFFFF));
  rgbSurfaceSeedFill(s, 30, 20, 0xFFFF00);
  lib_printf("fill inside the box: yellow %d, outside %06X, wall %06X\n",
             CountColour(s, 100, 50, 0xFFFF00), rgbSurfaceGetPixel(s, 10, 10),
             rgbSurfaceGetPixel(s, 20, 20));
  /* The fill replaces only the white joined to the corner. Of 5000 pixels, the box takes 600, the
     two green ones and the four blue ones keep their colour, and 4394 turn cyan. */
  rgbSurfaceSeedFill(s, 0, 0, 0x00FFFF);
  lib_printf("fill outside the box: cyan %d, inside %06X\n", CountColour(s, 100, 50, 0x00FFFF),
             rgbSurfaceGetPixel(s, 30, 20));

  /* Colour maps. */
  gSurface = s;
  /* The last argument is the upper bound, so this map has 255 entries, one short of the 256 levels
     of a colour component. */
  gMap = CreateArray(1, kArrayKindInt32, 254);
  lib_printf("map of upper bound 254: ");
  PrintException(TryCall(TransformWithMap, 0));
  RuntimeUnlockArray(gMap);
  gMap = CreateArray(1, kArrayKindInt32, 255);
  int32_t* levels = (int32_t*)gMap->data;
  /* Level i becomes 255 - i in each component, so yellow FFFF00 turns into 0000FF, black into
     FFFFFF and cyan 00FFFF into FF0000. */
  for (int32_t i = 0; i < 256; ++i) levels[i] = 255 - i;
  levels[255] = 256; /* the low byte: 0 */
  lib_printf("inverting map: ");
  PrintException(TryCall(TransformWithMap, 0));
  lib_printf("  yellow %06X, black wall %06X, cyan %06X\n", rgbSurfaceGetPixel(s, 30, 20),
             rgbSurfaceGetPixel(s, 20, 20), rgbSurfaceGetPixel(s, 0, 0));
  RuntimeUnlockArray(gMap);
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
}

/* A 2000 x 2000 comb: one-pixel walls in every other column, open at the
 * top and the bottom in turn, so that the fill winds through a thousand
 * corridors. */
static void Maze(void) {
  const int32_t n = 2000;
  void* p = newPicture(n, n, 32);
  void* g = pictureGraphicsGetter(p, 0);
  void* s = pictureRGBSurfaceGetter(p, 0);
  graphicsForeColorSetter(g, 0, 0x000000);
  /* Walls stand at odd x and are 1999 high. At x = 1 the wall starts at row 0 and leaves row 1999
     open; at x = 3 it starts at row 1 and leaves row 0 open. */
  for (int32_t x = 1; x < n; x += 2) RuntimeGraphicsFillRect(g, x, (x / 2) % 2 ? 1 : 0, 1, n - 1);
  /* The only way through is about two million pixels long, so a fill that recursed once per pixel
     would need a stack that deep. */
  rgbSurfaceSeedFill(s, 0, 0, 0xFF0000);
  lib_printf("maze: finished; the first corridor %06X, the last %06X\n",
             rgbSurfaceGetPixel(s, 0, n - 1), rgbSurfaceGetPixel(s, n - 2, n / 2));
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
}

static void PackingAndMask(void) {
  void* p = newPicture(2, 1, 32);
  void* s = pictureRGBSurfaceGetter(p, 0);
  rgbSurfaceSetPixel(s, 0, 0, 0x112233);
  rgbSurfaceSetPixel(s, 1, 0, 0x445566);
  /* Packed before the mask is first asked for, so that the picture is seen without one here and
     with one further down. */
  const QNString* packed = PicturePacker(p);
  lib_printf("packed %d bytes:", packed ? packed->mLength : 0);
  /* The cast to unsigned char keeps bytes from 80 up at two digits; a signed char would be
     sign-extended and print as FFFFFF80. */
  for (int32_t i = 0; packed && i < packed->mLength; ++i)
    lib_printf(" %02X", ((const unsigned char*)QN_TEXT(packed))[i]);
  lib_printf("\n");
  RuntimeUnlockString(packed);
  lib_printf("nil packs to %s\n", PicturePacker(0) ? "text" : "nothing");

  void* mask = pictureMaskGetter(p, 0);
  void* same = pictureMaskGetter(p, 0);
  void* ms = pictureRGBSurfaceGetter(mask, 0);
  lib_printf("mask %dx%d: %06X %06X, same object later: %s\n", QNGetIntProperty(mask, "Width"),
             QNGetIntProperty(mask, "Height"), rgbSurfaceGetPixel(ms, 0, 0),
             rgbSurfaceGetPixel(ms, 1, 0), mask == same ? "yes" : "no");
  /* With a mask (all opaque) the packed pixels are those drawn. */
  packed = PicturePacker(p);
  /* The bytes are printed from the highest index down, so that a pixel stored blue first, 66 55
     44, reads as 445566, the colour set above. */
  lib_printf("packed with a mask: %d bytes, second pixel %02X%02X%02X\n", packed->mLength,
             ((const unsigned char*)QN_TEXT(packed))[14], ((const unsigned char*)QN_TEXT(packed))[13],
             ((const unsigned char*)QN_TEXT(packed))[12]);
  RuntimeUnlockString(packed);
  lib_printf("exporting nil: ");
  PrintException(TryCall(ExportNil, 0));
  /* Both mask getter calls returned a reference, so each is released even when they name one
     object. */
  RuntimeUnlockObject(ms);
  RuntimeUnlockObject(same);
  RuntimeUnlockObject(mask);
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(p);
}

/* The runtime and its external classes are set up before any picture is made. The scenarios share
   no pictures, so their order matters only for the order of the printed lines. */
void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  NewPictures();
  Drawing();
  DrawingPictures();
  Text();
  Surface();
  Maze();
  PackingAndMask();
  RuntimeExit();
}
