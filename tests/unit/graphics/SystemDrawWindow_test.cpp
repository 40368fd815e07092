// The System module's window picture: the fill colour, and a backdrop at
// its own size in the top-left corner or stretched over the whole picture.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/port/Graphics.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/SystemDrawWindow.h"

namespace {

// Draws 12 by 9 window pictures, one plain, one with a small red backdrop in its corner and one
// with the same backdrop stretched, and checks single pixels read back from the pane behind each
// picture object.
DrawablePane* PaneOf(RuntimeObject* picture) {
  return dynamic_cast<DrawablePane*>(reinterpret_cast<PictureObject*>(picture)->drawable);
}

RuntimeObject* Window(int32_t width, int32_t height, RuntimeObject* backDrop, bool stretch,
                      uint32_t fill) {
  return SystemDrawWindow(nullptr, nullptr, width, height, 3, true, true, true, true, backDrop,
                          stretch, fill);
}

TEST(SystemDrawWindow, FillsWithTheColourAndDrawsTheBackdrop) {
  REQUIRE_DISPLAY();
  RuntimeObject* plain = Window(12, 9, nullptr, false, 0x336699);
  ASSERT_NE(nullptr, plain);
  Pixels filled(PaneOf(plain));
  EXPECT_EQ(12, filled.width);
  EXPECT_EQ(9, filled.height);
  EXPECT_EQ(0x336699u, filled.at(0, 0));
  EXPECT_EQ(0x336699u, filled.at(11, 8));

  DrawablePane* red = NewPane(4, 3);
  Graphics* port = red->NewGraphics();
  port->SetForeColor(RGBColor{0xFFFF, 0, 0});
  // The rectangle is given as top, left, bottom, right, so this covers all 4 columns and 3 rows of
  // the pane.
  port->FillRect(QN::Rect{0, 0, 3, 4});
  DisposeGraphics(port);
  RuntimeObject* backDrop = PictureNewWithDrawable(red);
  ASSERT_NE(nullptr, backDrop);

  RuntimeObject* corner = Window(12, 9, backDrop, false, 0x336699);
  Pixels atCorner(PaneOf(corner));
  EXPECT_EQ(0xFF0000u, atCorner.at(0, 0));
  EXPECT_EQ(0xFF0000u, atCorner.at(3, 2));
  // Column 4 and row 3 are the first past the backdrop, so these two points show that it keeps its
  // own size in both directions.
  EXPECT_EQ(0x336699u, atCorner.at(4, 2));
  EXPECT_EQ(0x336699u, atCorner.at(3, 3));

  RuntimeObject* stretched = Window(12, 9, backDrop, true, 0x336699);
  Pixels over(PaneOf(stretched));
  EXPECT_EQ(0xFF0000u, over.at(0, 0));
  // The window's last pixel is red only if the backdrop was scaled to the full 12 by 9.
  EXPECT_EQ(0xFF0000u, over.at(11, 8));

  for (RuntimeObject* o : {plain, backDrop, corner, stretched}) RuntimeUnlockObject(o);
}

}  // namespace
