/* The 2D shapes as compiled code uses them: one shape of every kind made
 * from its class, its properties read and written through the class's
 * property rows, its methods called by their entry points; all of them
 * gathered into one group that moves, scales and turns them together; the
 * group drawn into a picture through its Graphics object (in place and
 * moved), and a shape drawn through a vector picture's Objects. With
 * QN_SHAPES_BMP set, the drawn picture is saved there (format 0) for people
 * to look at. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void RuntimeRegisterAppObject(void* app);
void RuntimeLockObject(void* o);
QN_LIBC(char*, getenv, (const char*));

void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void* pictureGroup2DGetter(void* picture, int32_t parameter);
int32_t graphicsPixelGetter(void* g, int32_t x, int32_t y);
void RuntimeGraphicsDrawObject(void* g, void* shape);
void RuntimeGraphicsDrawObjectXY(void* g, void* shape, int32_t dx, int32_t dy);
void RuntimeGraphicsDrawPicture(void* g, void* image, int32_t x, int32_t y, int32_t w1, int32_t h1,
                                int32_t sx, int32_t sy, int32_t w2, int32_t h2);
void* FolderItemFromPath(const char* path);
void FolderItemSaveAsPicture(void* item, void* picture, const QNString* format);

int32_t RectShapeContains(void* shape, double x, double y);
void Group2DAppend(void* group, void* item);
void Group2DInsert(void* group, int32_t index, void* item);
void* Group2DGetItem(void* group, int32_t index);
void Group2DRemoveByIndex(void* group, int32_t index);
void FigureShapeAddLine(void* figure, float x1, float y1, float x2, float y2);
void FigureShapeAddQuad(void* figure, float x1, float y1, float x2, float y2, float cx1, float cy1);
void FigureShapeAddCubic(void* figure, float x1, float y1, float x2, float y2, float cx1,
                         float cy1, float cx2, float cy2);
void CurveSetControlX(void* curve, int32_t index, double value);
double CurveGetControlX(void* curve, int32_t index);

/* Finds the property row by name and calls its getter as one that returns a double, so it fits
   only rows whose getter does; integer properties such as SourceHeight go through
   QNGetIntProperty. An unknown name gives -99, which shows in the printed line instead of stopping
   the run. */
static double GetDouble(void* o, const char* name) {
  PropertyEntry* p = QNFindProperty(o, name);
  return p ? ((double (*)(void*, int32_t))p->getter)(o, p->parameter) : -99;
}

/* The setter is called with the row's own parameter, then the value. An unknown name is skipped
   silently, so a misspelled property is noticed only through what is printed or drawn later. */
static void SetDouble(void* o, const char* name, double value) {
  PropertyEntry* p = QNFindProperty(o, name);
  if (p) ((void (*)(void*, int32_t, double))p->setter)(o, p->parameter, value);
}

static void SetText(void* o, const char* name, const QNString* value) {
  PropertyEntry* p = QNFindProperty(o, name);
  if (p) ((void (*)(void*, int32_t, const QNString*))p->setter)(o, p->parameter, value);
}

/* Gives 0 when the class is not registered. Otherwise the caller holds the new object and gives it
   up with RuntimeUnlockObject. */
static void* New(const QNString* className) {
  RuntimeClass* c = RuntimeLookupClass(className);
  return c ? RuntimeNewObject(c) : 0;
}

/* A shape at (x, y) with its fill and border colours and opacities. */
static void Place(void* shape, double x, double y, int32_t fill, int32_t border) {
  SetDouble(shape, "X", x);
  SetDouble(shape, "Y", y);
  QNSetIntProperty(shape, "FillColor", fill);
  QNSetIntProperty(shape, "BorderColor", border);
  /* Fill is not touched here, so each shape keeps the fill opacity its class starts with. */
  SetDouble(shape, "Border", 100);
}

static void Size(void* shape, double width, double height) {
  SetDouble(shape, "Width", width);
  SetDouble(shape, "Height", height);
}

static void PrintPlace(const char* what, void* shape) {
  lib_printf("%s at %.1f,%.1f scale %.2f rotation %.4f\n", what, GetDouble(shape, "X"),
             GetDouble(shape, "Y"), GetDouble(shape, "Scale"), GetDouble(shape, "Rotation"));
}

/* Passed for the six DrawPicture arguments after x and y. */
#define OMIT (-10000)

/* Colours at points of a drawing, read through its Graphics object. */
static void Probe(const char* what, void* g, const int32_t (*points)[2], int32_t count) {
  lib_printf("%s:", what);
  for (int32_t i = 0; i < count; ++i)
    lib_printf(" %d,%d %06X", points[i][0], points[i][1],
               graphicsPixelGetter(g, points[i][0], points[i][1]));
  lib_printf("\n");
}

/* The rectangle (80 x 50 about 60,50: its border on x = 20 and 100, y = 25
 * and 75, fill inside), the oval's centre, the arc's pie, and background. */
static const int32_t kInPlace[][2] = {{60, 50}, {21, 50}, {20, 50}, {100, 50}, {60, 25},
                                      {60, 75}, {101, 50}, {260, 50}, {70, 140}, {390, 290}};
/* The same points 30 right and 20 down, and where the rectangle was. */
static const int32_t kMoved[][2] = {{90, 70}, {51, 70}, {50, 70}, {130, 70}, {90, 45},
                                    {90, 95}, {131, 70}, {290, 70}, {100, 160}, {30, 30}};

static void Drawn(void* group, void* rect) {
  void* p = newPicture(400, 300, 32);
  void* g = pictureGraphicsGetter(p, 0);
  RuntimeGraphicsDrawObject(g, group);
  Probe("drawn", g, kInPlace, sizeof kInPlace / sizeof kInPlace[0]);

  /* A second, fresh picture, so that nothing from the first drawing can colour the probes of the
     moved one. */
  void* moved = newPicture(400, 300, 32);
  void* mg = pictureGraphicsGetter(moved, 0);
  RuntimeGraphicsDrawObjectXY(mg, group, 30, 20);
  /* The first nine points are the in-place ones shifted by 30,20. The last, 30,30, lay inside the
     rectangle at x 20 to 100, y 25 to 75, but is outside it at x 50 to 130, y 45 to 95, so it
     shows whether anything was drawn at the old place. */
  Probe("drawn moved", mg, kMoved, sizeof kMoved / sizeof kMoved[0]);
  /* The offset belongs to the drawing call alone; these two lines would show it if it had leaked
     into the stored positions. */
  PrintPlace("group after drawing", group);
  PrintPlace("rect after drawing", rect);

  /* A vector picture's shapes drawn into a picture of pixels. */
  void* vector = newPicture(100, 50, 0);
  void* objects = pictureGroup2DGetter(vector, 0);
  void* box = New(QN_STRING("RectShape"));
  Place(box, 50, 25, 0x0000FF, 0x000000);
  /* Centred on 50,25, the box spans x 30 to 70 and y 15 to 35. The probes below therefore take its
     centre, its left border and a point outside it. */
  Size(box, 40, 20);
  Group2DAppend(objects, box);
  void* target = newPicture(100, 50, 32);
  void* tg = pictureGraphicsGetter(target, 0);
  RuntimeGraphicsDrawPicture(tg, vector, 0, 0, OMIT, OMIT, OMIT, OMIT, OMIT, OMIT);
  static const int32_t kVector[][2] = {{50, 25}, {30, 25}, {5, 5}};
  Probe("vector picture", tg, kVector, 3);

  /* Only the unmoved drawing is saved, and nothing is printed about it, so the output reads the
     same with or without the variable. */
  const char* path = lib_getenv("QN_SHAPES_BMP");
  if (path) {
    void* item = FolderItemFromPath(path);
    FolderItemSaveAsPicture(item, p, QN_STRING(""));
    RuntimeUnlockObject(item);
  }
  /* Released in the reverse order of their making, each Graphics before the picture it came from. */
  RuntimeUnlockObject(tg);
  RuntimeUnlockObject(target);
  RuntimeUnlockObject(box);
  RuntimeUnlockObject(objects);
  RuntimeUnlockObject(vector);
  RuntimeUnlockObject(mg);
  RuntimeUnlockObject(moved);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
}

/* Runs straight from RuntimeInit to RuntimeExit without RuntimeRun. The order matters: the
   defaults are printed before any property is set, the shapes are placed before they are grouped,
   and the group is back at 0,0 before Drawn probes fixed points. */
void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeRegisterAppObject(0);

  void* rect = New(QN_STRING("RectShape"));
  lib_printf("rect %.0fx%.0f fill %.0f border %.0f width %.0f\n", GetDouble(rect, "Width"),
             GetDouble(rect, "Height"), GetDouble(rect, "Fill"), GetDouble(rect, "Border"),
             GetDouble(rect, "BorderWidth"));
  /* Asked while the rectangle is still at its starting place and size. After the Place and Size
     below it spans y 25 to 75, and neither point would be inside. Only the lowest bit of each
     answer is printed. */
  lib_printf("contains 50,0: %d; 49.9,0: %d\n", RectShapeContains(rect, 50, 0) & 1,
             RectShapeContains(rect, 49.9, 0) & 1);
  Place(rect, 60, 50, 0xCC3333, 0x000000);
  Size(rect, 80, 50);

  void* round = New(QN_STRING("RoundRectShape"));
  Place(round, 160, 50, 0x33AA33, 0x003300);
  Size(round, 80, 50);
  SetDouble(round, "CornerWidth", 30);
  SetDouble(round, "CornerHeight", 20);
  SetDouble(round, "BorderWidth", 3);

  void* oval = New(QN_STRING("OvalShape"));
  Place(oval, 260, 50, 0x3355DD, 0x000066);
  Size(oval, 80, 50);
  /* A turn about its own centre leaves 260,50 where it is, so the probe there still meets the
     oval's fill. */
  SetDouble(oval, "Rotation", 0.3);

  void* arc = New(QN_STRING("ArcShape"));
  Place(arc, 60, 140, 0xEEAA00, 0x663300);
  Size(arc, 80, 80);
  /* The sweep runs from -1.5708 to -1.5708 + 4.5 = 2.9292, which takes in angle 0. The probe at
     70,140 lies in that direction, 10 right of the centre 60,140. */
  SetDouble(arc, "StartAngle", -3.14159265358979323846 / 2);
  SetDouble(arc, "ArcAngle", 4.5);
  SetDouble(arc, "BorderWidth", 4);
  lib_printf("start angle %.4f\n", GetDouble(arc, "StartAngle"));

  /* This shape is given no image, yet it is still asked for its source height and drawn with the
     group. */
  void* pixmap = New(QN_STRING("PixmapShape"));
  Place(pixmap, 160, 140, 0, 0x000000);
  Size(pixmap, 60, 40);
  lib_printf("pixmap source height %d\n", QNGetIntProperty(pixmap, "SourceHeight"));

  void* text = New(QN_STRING("StringShape"));
  Place(text, 260, 150, 0x000000, 0x000000);
  SetText(text, "Text", QN_STRING("Shapes"));
  SetDouble(text, "TextSize", 20);
  QNSetIntProperty(text, "Bold", 1);

  void* curve = New(QN_STRING("CurveShape"));
  Place(curve, 20, 200, 0, 0x990099);
  SetDouble(curve, "X2", 120);
  SetDouble(curve, "Y2", 200);
  /* Two control points follow, index 0 at x 40 and index 1 at x 100, between the ends at 20 and
     120. */
  QNSetIntProperty(curve, "Order", 2);
  CurveSetControlX(curve, 0, 40);
  CurveSetControlX(curve, 1, 100);
  SetDouble(curve, "BorderWidth", 2);

  void* figure = New(QN_STRING("FigureShape"));
  Place(figure, 200, 220, 0x66CCCC, 0x006666);
  /* The end points come first in each call and the control points after them. Each segment starts
     where the last one ended, and the cubic returns to 150,200, which closes the outline. */
  FigureShapeAddLine(figure, 150, 200, 250, 200);
  FigureShapeAddQuad(figure, 250, 200, 250, 250, 280, 225);
  FigureShapeAddCubic(figure, 250, 250, 150, 200, 200, 280, 120, 260);
  lib_printf("figure count %d\n", QNGetIntProperty(figure, "Count"));

  void* plain = New(QN_STRING("Object2D"));

  void* group = New(QN_STRING("Group2D"));
  void* inner = New(QN_STRING("Group2D"));
  Group2DAppend(group, rect);
  Group2DAppend(group, round);
  Group2DAppend(group, oval);
  Group2DAppend(group, arc);
  Group2DAppend(group, pixmap);
  Group2DAppend(group, text);
  Group2DAppend(inner, curve);
  Group2DAppend(inner, figure);
  /* Inserting at 0 moves the rectangle to index 1. The group then holds six shapes, this plain
     object and the inner group, 8 in all; the curve and the figure count only in the inner group's
     2. */
  Group2DInsert(group, 0, plain);
  Group2DAppend(group, inner);
  lib_printf("group count %d, inner count %d\n", QNGetIntProperty(group, "Count"),
             QNGetIntProperty(inner, "Count"));

  /* A move from 0,0 should carry the rectangle from 60,50 to 70,55. The curve sits one group
     deeper, so its start at 30,205, end at 130,205 and first control at 50 show that the move
     passes through the inner group. */
  SetDouble(group, "X", 10);
  SetDouble(group, "Y", 5);
  PrintPlace("rect", rect);
  PrintPlace("curve", curve);
  lib_printf("curve end %.1f,%.1f control %.1f\n", GetDouble(curve, "X2"),
             GetDouble(curve, "Y2"), CurveGetControlX(curve, 0));
  SetDouble(group, "Scale", 0);
  PrintPlace("group after scale 0", group);
  /* The probes in Drawn expect the rectangle about 60,50, so the group has to return to 0,0 first.
     The line printed next also shows whether the scale of 0 disturbed the members. */
  SetDouble(group, "X", 0);
  SetDouble(group, "Y", 0);
  PrintPlace("rect back", rect);

  void* first = Group2DGetItem(group, 0);
  lib_printf("first item is the plain Object2D: %d\n", first == plain);
  /* GetItem's result is released separately from the reference that plain still holds, so plain
     stays valid after its removal from the group. */
  RuntimeUnlockObject(first);
  Group2DRemoveByIndex(group, 0);
  lib_printf("group count %d\n", QNGetIntProperty(group, "Count"));
  Drawn(group, rect);
  /* A null stream flushes all open output streams, so the results are written out before the
     objects are released and the runtime exits. */
  lib_fflush(0);

  RuntimeUnlockObject(plain);
  RuntimeUnlockObject(rect);
  RuntimeUnlockObject(round);
  RuntimeUnlockObject(oval);
  RuntimeUnlockObject(arc);
  RuntimeUnlockObject(pixmap);
  RuntimeUnlockObject(text);
  RuntimeUnlockObject(curve);
  RuntimeUnlockObject(figure);
  RuntimeUnlockObject(inner);
  RuntimeUnlockObject(group);
  RuntimeExit();
}
