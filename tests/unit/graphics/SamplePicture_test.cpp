// Draws a sample of what the port does (text in several fonts and styles,
// shapes, a masked picture and the four stock icons) into an off-screen
// pane and saves it as graphics_port.png in the working directory (the
// build folder's tests/) for people to look at.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/port/GraphicsGTK.h"
#include "graphics/shapes/ShapePlotter.h"

namespace {

QN::Rect R(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  return QN::Rect{(int16_t)top, (int16_t)left, (int16_t)bottom, (int16_t)right};
}

RGBColor Colour(uint32_t rgb) {
  return RGBColor{(uint16_t)((rgb >> 16) * 257), (uint16_t)((rgb >> 8 & 0xFF) * 257),
                  (uint16_t)((rgb & 0xFF) * 257)};
}

void DrawSample(Graphics* g) {
  g->SetTextSize(18);
  g->SetTextStyle(kFontStyleBold);
  g->DrawString(string("Drawing port"), 10, 28);
  g->SetTextSize(12);
  g->SetTextStyle(0);
  g->DrawString(string("Plain text at baseline 50"), 10, 50);
  g->MoveTo(10, 51);
  g->SetForeColor(Colour(0xFF0000));
  g->LineTo(200, 51);
  g->SetForeColor(Colour(0x000000));
  g->SetTextStyle(kFontStyleItalic | kFontStyleUnderline);
  g->DrawString(string("Italic, underlined"), 10, 72);
  g->SetTextStyle(0);
  g->DrawStringCondensed(string("A text too long for its place is cut"), 10, 94, 150,
                         string("..."));
  QN::Rect wrap = R(104, 10, 160, 180);
  g->DrawStringWrapped(string("Wrapped text runs on to a second line and a third one."), wrap,
                       1);

  g->SetForeColor(Colour(0x3366CC));
  g->FillRect(R(10, 230, 60, 300));
  g->SetForeColor(Colour(0x000000));
  g->DrawRect(R(10, 310, 60, 380));
  g->SetForeColor(Colour(0x33AA33));
  g->FillOval(R(70, 230, 120, 300));
  g->SetForeColor(Colour(0x000000));
  g->DrawOval(R(70, 310, 120, 380));
  g->SetForeColor(Colour(0xCC6600));
  PlotRoundRect(g, R(130, 230, 180, 300), 20, 20, true);
  g->SetPenSize(3, 3);
  PlotRoundRect(g, R(130, 310, 180, 380), 20, 20, false);
  g->PenNormal();
  RuntimeArray* star = CreateArray(1, kArrayKindInt32, 10);
  const int32_t points[10] = {420, 10, 440, 60, 395, 28, 445, 28, 400, 60};
  for (int i = 0; i < 10; ++i) static_cast<int32_t*>(star->data)[1 + i] = points[i];
  g->SetForeColor(Colour(0x9933CC));
  g->DrawPolygon(star, true);
  RuntimeUnlockArray(star);
  g->SetForeColor(Colour(0x000000));
  g->DrawFocusRing(R(70, 390, 120, 460));

  for (int32_t kind = 0; kind < 4; ++kind) g->DrawIcon(kind, 10 + kind * 60, 180, 48, 48);
}

TEST(SamplePicture, SavesAPictureOfTheDrawingOperations) {
  REQUIRE_DISPLAY();
  DrawablePane* pane = NewPane(480, 240);
  Graphics* g = GraphicsNewForPane(pane);
  DrawSample(g);

  // A masked copy of a small picture over the blue rectangle.
  DrawablePane* badge = NewPane(24, 24);
  Graphics* b = GraphicsNewForPane(badge);
  b->SetForeColor(Colour(0xFFCC00));
  b->FillOval(R(0, 0, 24, 24));
  DisposeGraphics(b);
  g->DrawPictureMasked(253, 23, 24, 24, badge, 0, 0, 24, 24);
  DrawableRelease(badge);
  DisposeGraphics(g);

  GError* error = nullptr;
  ASSERT_TRUE(gdk_pixbuf_save(DrawablePaneGetPixbuf(pane), "graphics_port.png", "png", &error,
                              nullptr))
      << (error ? error->message : "");
  Pixels pixels(pane);
  EXPECT_EQ(pixels.at(240, 15), 0x3366CCu);
  EXPECT_EQ(pixels.at(265, 35), 0xFFCC00u);  // the badge's middle
  EXPECT_EQ(pixels.at(254, 24), 0x3366CCu);  // its white corner let through
  DrawableRelease(pane);
}

}  // namespace
