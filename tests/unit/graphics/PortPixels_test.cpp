// The port on an off-screen pane, read back pixel by pixel: rectangles,
// outlines, the origin, polygons, lines, pixels, copies of drawables
// (masked, with a mask pane, scaled), text at its baseline and clipping.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/port/GraphicsGTK.h"
#include "graphics/port/GraphicsState.h"
#include "graphics/shapes/ShapePlotter.h"

namespace {

// Draws through a port into a 60 x 60 off-screen pane, then reads the pane's pixels back and
// compares colours, bounding boxes and counts. The fixture makes the pane and port afresh for
// every PortPixels test, so drawing starts on white with a black fore colour. Tests that draw in
// several steps switch colour or clear the pane between them, so that each count belongs to one
// call. The last test looks at panes alone: their size, locks and reference count.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;

// The order is top, left, bottom, right, whereas DrawPicture and DrawIcon take x, y, width,
// height. The casts are needed because braces refuse to narrow int32_t to int16_t.
QN::Rect R(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  return QN::Rect{(int16_t)top, (int16_t)left, (int16_t)bottom, (int16_t)right};
}

RGBColor Colour(uint32_t rgb) {
  // Multiplying by 257 repeats the byte in both halves of a 16-bit component: 0x12 becomes 0x1212
  // and 0xFF becomes 0xFFFF, so full intensity stays full.
  return RGBColor{(uint16_t)((rgb >> 16) * 257), (uint16_t)((rgb >> 8 & 0xFF) * 257),
                  (uint16_t)((rgb & 0xFF) * 257)};
}

// An integer array holding element 0 and then the values.
RuntimeArray* Points(std::initializer_list<int32_t> values) {
  // The count serves as the upper bound, so six values fill elements 1 to 6. The caller gives the
  // array back with RuntimeUnlockArray.
  RuntimeArray* a = CreateArray(1, kArrayKindInt32, (int32_t)values.size());
  int32_t* data = static_cast<int32_t*>(a->data);
  int i = 1;
  for (int32_t v : values) data[i++] = v;
  return a;
}

class PortPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    pane = NewPane(60, 60);
    port = static_cast<GraphicsGTK*>(GraphicsNewForPane(pane));
  }
  void TearDown() override {
    // The port goes first because it draws on the pane.
    DisposeGraphics(port);
    DrawableRelease(pane);
  }
  using Box = PixelBox;
  // The pixels of the colour (or, with other, of any other colour).
  Box Find(uint32_t colour, bool other = false) { return FindPixels(pane, colour, other); }
  // GoogleTest runs TearDown even when SetUp failed or skipped, so both pointers must start as
  // null rather than indeterminate.
  DrawablePane* pane = nullptr;
  GraphicsGTK* port = nullptr;
};

TEST_F(PortPixels, FillRectCoversRightAndBottomExclusive) {
  port->FillRect(R(10, 10, 20, 30));
  Box b = Find(kBlack);
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.right, 29);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.bottom, 19);
  EXPECT_EQ(b.count, 20 * 10);
  // Given the other way round, the same rectangle.
  port->SetForeColor(Colour(kRed));
  port->FillRect(R(20, 30, 10, 10));
  // All 200 pixels turned red and no black is left, so the swapped corners cover exactly the
  // pixels of the first call.
  EXPECT_EQ(Find(kRed).count, 200);
  EXPECT_EQ(Find(kBlack).count, 0);
}

TEST_F(PortPixels, DrawRectOutlinesTheInnerEdge) {
  port->DrawRect(R(10, 10, 20, 30));
  Pixels p(pane);
  for (int x = 10; x <= 29; ++x) {
    EXPECT_EQ(p.at(x, 10), kBlack) << x;
    EXPECT_EQ(p.at(x, 19), kBlack) << x;
  }
  for (int y = 10; y <= 19; ++y) {
    EXPECT_EQ(p.at(10, y), kBlack) << y;
    EXPECT_EQ(p.at(29, y), kBlack) << y;
  }
  EXPECT_EQ(p.at(15, 15), kWhite);
  // Two full rows of 20, plus two columns of 10 less the corners already counted in the rows: 56
  // pixels.
  EXPECT_EQ(Find(kBlack).count, 2 * 20 + 2 * 8);
  // An empty rectangle draws nothing (not the whole pane).
  port->DrawRect(R(40, 40, 40, 50));
  port->DrawOval(R(40, 40, 45, 40));
  EXPECT_EQ(Find(kBlack).count, 2 * 20 + 2 * 8);
}

TEST_F(PortPixels, TheOriginMovesRectanglesAndLinesButNotPolygons) {
  port->SetOrigin(5, 5);
  // The origin is subtracted: 5 to 10 becomes 0 to 5, and with the far edge exclusive the last
  // pixel is 4.
  port->FillRect(R(5, 5, 10, 10));
  Box rect = Find(kBlack);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 4);
  EXPECT_EQ(rect.bottom, 4);

  port->SetForeColor(Colour(kRed));
  RuntimeArray* triangle = Points({5, 5, 15, 5, 5, 15});
  port->DrawPolygon(triangle, true);
  RuntimeUnlockArray(triangle);
  Box polygon = Find(kRed);
  EXPECT_EQ(polygon.left, 5);
  EXPECT_EQ(polygon.top, 5);
  // The corner at 15 is itself painted, unlike the exclusive right and bottom of a rectangle.
  EXPECT_EQ(polygon.right, 15);
  EXPECT_EQ(polygon.bottom, 15);

  port->SetForeColor(Colour(0x00FF00));
  port->MoveTo(30, 40);
  port->LineTo(40, 40);
  Box line = Find(0x00FF00);
  // From 30 - 5 to 40 - 5, with the end pixel included, on row 40 - 5.
  EXPECT_EQ(line.left, 25);
  EXPECT_EQ(line.right, 35);
  EXPECT_EQ(line.top, 35);
  EXPECT_EQ(line.bottom, 35);
  // The pen keeps the caller's coordinates: 40, not the 35 that was painted.
  EXPECT_EQ(port->PenX(), 40);
}

TEST_F(PortPixels, PolygonPointsComeFromElementOneOnInPairs) {
  // Upper bound 5: two points, the fifth element is left over.
  RuntimeArray* two = Points({3, 7, 12, 7, 99});
  port->DrawPolygon(two, false);
  RuntimeUnlockArray(two);
  Box b = Find(kBlack);
  EXPECT_EQ(b.left, 3);
  EXPECT_EQ(b.right, 12);
  EXPECT_EQ(b.top, 7);
  EXPECT_EQ(b.bottom, 7);
  RuntimeArray* none = CreateArray(1, kArrayKindInt32, 0);
  port->DrawPolygon(none, true);
  RuntimeUnlockArray(none);
  port->DrawPolygon(nullptr, true);
  // Neither an array with upper bound 0 nor a null array may add a pixel to the first line.
  EXPECT_EQ(Find(kBlack).count, b.count);
}

TEST_F(PortPixels, PixelsAndOvalsAndClearing) {
  port->SetPixel(7, 8, Colour(0x123456));
  RGBColor read;
  port->GetPixel(7, 8, &read);
  EXPECT_EQ(read.red, 0x12 * 257);
  EXPECT_EQ(read.green, 0x34 * 257);
  EXPECT_EQ(read.blue, 0x56 * 257);
  EXPECT_EQ(port->ForeColor().red, 0);  // the fore colour came back
  port->GetPixel(500, 8, &read);          // outside: black, no warning
  EXPECT_EQ(read.red, 0);

  // The box is 21 pixels wide, columns 20 to 40, so row 30 is the exact middle and there the oval
  // touches both sides, while the corner of the box stays white.
  port->FillOval(R(20, 20, 41, 41));
  Pixels p(pane);
  EXPECT_EQ(p.at(30, 30), kBlack);
  EXPECT_EQ(p.at(20, 20), kWhite);
  EXPECT_EQ(p.at(20, 30), kBlack);
  EXPECT_EQ(p.at(40, 30), kBlack);
  port->ClearRect(R(0, 0, 60, 60));
  EXPECT_EQ(Find(kWhite).count, 60 * 60);
}

TEST_F(PortPixels, RoundRectanglesFillAndOutlineInsideTheirRectangle) {
  PlotRoundRect(port, R(10, 10, 30, 50), 12, 12, true);
  Box fill = Find(kBlack);
  EXPECT_EQ(fill.left, 10);
  EXPECT_EQ(fill.right, 49);
  EXPECT_EQ(fill.top, 10);
  EXPECT_EQ(fill.bottom, 29);
  Pixels p(pane);
  EXPECT_EQ(p.at(10, 10), kWhite);  // the corner is cut
  EXPECT_EQ(p.at(30, 10), kBlack);
  EXPECT_EQ(p.at(30, 20), kBlack);
  port->ClearRect(R(0, 0, 60, 60));
  PlotRoundRect(port, R(10, 10, 30, 50), 12, 12, false);
  Pixels outline(pane);
  EXPECT_EQ(outline.at(30, 10), kBlack);
  EXPECT_EQ(outline.at(30, 20), kWhite);
  EXPECT_EQ(port->PenWidth(), 1);  // the drawing state came back
}

TEST_F(PortPixels, CopiesAreExactMaskedCopiesLeaveWhiteTransparent) {
  DrawablePane* source = NewPane(20, 20);
  Graphics* sourcePort = GraphicsNewForPane(source);
  // A black square over pixels 5 to 14 with a white border, so the copies below can tell white
  // that was copied from white that was left out.
  sourcePort->FillRect(R(5, 5, 15, 15));
  DisposeGraphics(sourcePort);

  port->SetForeColor(Colour(kRed));
  port->FillRect(R(0, 0, 60, 60));
  port->DrawPicture(0, 0, 20, 20, source, 0, 0, 20, 20, false);
  Pixels plain(pane);
  EXPECT_EQ(plain.at(0, 0), kWhite);
  EXPECT_EQ(plain.at(5, 5), kBlack);
  EXPECT_EQ(plain.at(15, 15), kWhite);
  EXPECT_EQ(plain.at(20, 20), kRed);

  port->DrawPictureMasked(30, 30, 20, 20, source, 0, 0, 20, 20);
  Pixels masked(pane);
  EXPECT_EQ(masked.at(30, 30), kRed);
  EXPECT_EQ(masked.at(35, 35), kBlack);
  // Source pixel 14 lands at 30 + 14, the last black one. Pixel 45 comes from white and keeps the
  // red.
  EXPECT_EQ(masked.at(44, 44), kBlack);
  EXPECT_EQ(masked.at(45, 45), kRed);

  // A mask pane decides instead: its black half is drawn, its white half
  // leaves the destination.
  DrawablePane* mask = DrawableGetOffscreenPane(source);
  ASSERT_EQ(DrawableGetMaskPane(source), mask);
  Graphics* maskPort = GraphicsNewForPane(mask);
  maskPort->FillRect(R(0, 0, 20, 10));
  DisposeGraphics(maskPort);
  // Red again, so that pixels the mask holds back can be told from copied white.
  port->FillRect(R(0, 0, 60, 60));
  port->DrawPicture(0, 0, 20, 20, source, 0, 0, 20, 20, false);
  Pixels withMask(pane);
  // White in the source but under the black half of the mask, so it is copied: with a mask pane,
  // the source's colour no longer decides. At (12, 12) the source is black, yet the mask keeps the
  // red.
  EXPECT_EQ(withMask.at(2, 2), kWhite);
  EXPECT_EQ(withMask.at(6, 6), kBlack);
  EXPECT_EQ(withMask.at(12, 12), kRed);
  EXPECT_EQ(withMask.at(12, 2), kRed);
  DrawableRelease(source);
}

TEST_F(PortPixels, ScaledCopiesRepeatPixelsAndPiecesShowTheirPart) {
  DrawablePane* source = NewPane(4, 4);
  Graphics* sourcePort = GraphicsNewForPane(source);
  sourcePort->FillRect(R(0, 0, 2, 2));
  DisposeGraphics(sourcePort);
  port->DrawPicture(10, 10, 8, 8, source, 0, 0, 4, 4, false);
  Box scaled = Find(kBlack);
  EXPECT_EQ(scaled.left, 10);
  EXPECT_EQ(scaled.right, 13);
  // Scaling 4 to 8 doubles each pixel, so the 2 x 2 black corner becomes 4 x 4.
  EXPECT_EQ(scaled.count, 16);

  DrawablePiece* piece = new DrawablePiece(source, 1, 1, 2, 2);
  DrawableRelease(source);  // the piece holds its own reference
  port->ClearRect(R(0, 0, 60, 60));
  piece->DrawAt(port, R(40, 40, 42, 42), false);
  Pixels p(pane);
  // The piece starts at source pixel (1, 1), the last black one; its right and lower neighbours
  // are already white.
  EXPECT_EQ(p.at(40, 40), kBlack);
  EXPECT_EQ(p.at(41, 40), kWhite);
  EXPECT_EQ(p.at(40, 41), kWhite);
  DrawableRelease(piece);
}

TEST_F(PortPixels, TextSitsOnItsBaseline) {
  port->SetTextSize(20);
  int32_t ascent = port->TextAscent(), descent = port->TextDescent();
  ASSERT_GT(ascent, 8);
  EXPECT_EQ(port->TextHeight(), ascent + descent);
  port->DrawString(string("HHH"), 5, 40);
  // Counts whatever is not white, since smoothed glyph edges need not be pure black.
  Box ink = Find(kWhite, true);
  ASSERT_GT(ink.count, 0);
  // Capitals end on the row above the baseline's pixel row and stand no
  // higher than the ascent.
  EXPECT_GE(ink.bottom, 39);
  EXPECT_LE(ink.bottom, 40);
  EXPECT_GE(ink.top, 40 - ascent - 1);
  EXPECT_LE(ink.top, 40 - ascent / 2);
  EXPECT_EQ(ink.left >= 5 && ink.left <= 8, true);
  int32_t width = port->StringWidth(string("HHH"));
  EXPECT_LE(ink.right - 5, width);
  // The measured width may include blank space beside the letters, so the ink may end up to 8
  // pixels short of it.
  EXPECT_GE(ink.right - 5, width - 8);
}

TEST_F(PortPixels, UnderlineStaysWithTheTextThatAskedForIt) {
  port->SetTextSize(20);
  port->SetTextStyle(kFontStyleUnderline);
  port->DrawString(string("HH"), 5, 25);
  port->SetTextStyle(0);
  port->DrawString(string("HH"), 5, 55);
  Pixels p(pane);
  bool underlined = false, plain = false;
  // The baseline is at 25 and H has no descender, so ink in rows 27 to 31 can only be the
  // underline. The second text is checked likewise below 55, as far as the pane's last row, 59.
  for (int y = 27; y < 32; ++y) underlined = underlined || p.RowHasOther(y, kWhite);
  for (int y = 57; y < 60; ++y) plain = plain || p.RowHasOther(y, kWhite);
  EXPECT_TRUE(underlined);
  EXPECT_FALSE(plain);
}

TEST_F(PortPixels, ClipsComeBackWhereTheyWere) {
  port->SetClipRect(R(1, 2, 3, 4));
  GraphicsClipRecord saved;
  SaveGraphicsClip(&saved, port);
  GraphicsSetClipRect(port, nullptr);
  EXPECT_FALSE(port->HasClip());
  // Moved between saving and restoring: the clip must come back with its old numbers, not shifted
  // by the new origin.
  port->SetOrigin(10, 10);
  RestoreGraphicsClip(&saved);
  ASSERT_TRUE(port->HasClip());
  const QN::Rect* clip = port->ClipRect();
  EXPECT_EQ(clip->top, 1);
  EXPECT_EQ(clip->left, 2);
  EXPECT_EQ(clip->bottom, 3);
  EXPECT_EQ(clip->right, 4);
}

TEST_F(PortPixels, IconsAndCondensedText) {
  port->DrawIcon(4, 0, 0, 40, 40);
  // Kind 4 lies just past the kinds 0 to 3 drawn below and paints nothing.
  EXPECT_EQ(Find(kWhite).count, 60 * 60);
  for (int32_t kind = 0; kind < 4; ++kind) {
    port->ClearRect(R(0, 0, 60, 60));
    port->DrawIcon(kind, 10, 10, 24, 24);
    Box painted;
    // More than 50 pixels must have changed, whatever the icon looks like.
    EXPECT_LT(Find(kWhite).count, 60 * 60 - 50) << kind;
    EXPECT_EQ(Pixels(pane).at(5, 5), kWhite);
  }
  port->ClearRect(R(0, 0, 60, 60));
  port->DrawStringCondensed(string("a long text"), 0, 30, 2, string("..."));
  // With 2 pixels of room, not even the ellipsis is drawn.
  EXPECT_EQ(Find(kWhite).count, 60 * 60);
  port->DrawStringCondensed(string("a long text that is cut"), 0, 30, 40, string("..."));
  Box cut = Find(kBlack);
  EXPECT_GT(cut.count, 0);
  EXPECT_LT(cut.right, 40);
}

TEST(OffscreenPane, SizesAndLocks) {
  REQUIRE_DISPLAY();
  DrawablePane* empty = NewPane(0, 5);
  int32_t width = -1, height = -1;
  empty->GetSize(&width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 5);
  ASSERT_TRUE(DrawablePaneHasPixmap(empty));
  int pw = 0, ph = 0;
  gdk_drawable_get_size(empty->Pixmap(), &pw, &ph);
  // A width of 0 is still reported as 0, but the pixmap behind it is 1 pixel wide.
  EXPECT_EQ(pw, 1);
  DrawableLockRecord lock;
  EXPECT_FALSE(empty->LockAs(&lock, 0));
  // The refused lock took no reference; the successful one below adds one and is paired with
  // Unlock.
  EXPECT_EQ(empty->RefCount(), 1);
  ASSERT_TRUE(empty->LockAs(&lock, kDrawableLockPixmap));
  EXPECT_EQ(lock.handle, (void*)empty->Pixmap());
  EXPECT_EQ(empty->RefCount(), 2);
  empty->Unlock();
  EXPECT_TRUE(empty->IsPane());
  EXPECT_TRUE(empty->IsDrawablePane());
  DrawableRelease(empty);
}

}  // namespace
