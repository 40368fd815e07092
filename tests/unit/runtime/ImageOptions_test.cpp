/*
 * Checks what becomes of an image's options: icon pixels turned into a GdkPixbuf, and option
 * records parsed from a byte block and then applied to a resource manager. The resulting row
 * points into the test's own block instead of a copy, so the block has to outlive the manager's
 * use of it.
 */
#include "runtime/image/ImageOptions.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/ObjectTestSupport.h"
#include "runtime/resources/ResourceManager.h"
#include "runtime/resources/WindowIcons.h"

namespace {

TEST(WindowIcons, PixelsAreCopiedRowByRowIntoAnRgbaPixbuf) {
  // 3 x 2 pixels, each pixel's bytes telling its position.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) rgba.insert(rgba.end(), {(uint8_t)x, (uint8_t)y, 0x7F, 0x80});
  GObjectRef<GdkPixbuf> icon = PixbufFromIconPixels(3, 2, rgba.data());
  GdkPixbuf* p = icon.Get();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(p), 3);
  EXPECT_EQ(gdk_pixbuf_get_height(p), 2);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(p));
  EXPECT_EQ(gdk_pixbuf_get_bits_per_sample(p), 8);
  const guchar* pixels = gdk_pixbuf_get_pixels(p);
  int stride = gdk_pixbuf_get_rowstride(p);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // A row holds 3 * 4 = 12 bytes of pixels, but GdkPixbuf may pad rows, so the step from row
      // to row must be the stride.
      const guchar* px = pixels + y * stride + x * 4;
      EXPECT_EQ(px[0], x);
      EXPECT_EQ(px[1], y);
      EXPECT_EQ(px[2], 0x7F);
      EXPECT_EQ(px[3], 0x80);
    }
  // A width of 0 gives an empty reference even though the pixel pointer is valid.
  EXPECT_FALSE(PixbufFromIconPixels(0, 4, rgba.data()));
}

TEST(ImageOptions, TheVersionRecordBecomesResourceVersZero) {
  ResourceManagerElf manager;
  uint8_t block[] = {1, 1, 1, 9, 9, 9, 9,  // a 1 x 1 icon
                     2, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     0, 1, 'x', 0, 0};
  std::vector<ImageOption> records;
  std::string problem;
  ASSERT_TRUE(ParseImageOptions(block, sizeof block, &records, &problem)) << problem;
  ApplyImageOptions(records.data(), (int32_t)records.size(), &manager);
  ResourceRow row = manager.Find(kResourceVersion, 0);
  // The icon record takes 3 + 4 = 7 bytes, so the version's type byte is at offset 7 and its
  // contents, which the row covers, start at 8.
  EXPECT_EQ(row.data, block + 8);
  EXPECT_EQ(row.size, sizeof block - 8);
  EXPECT_EQ(row.fileOffset, 0u);
  // The icon record adds no row.
  EXPECT_EQ(manager.GetCount(), 1);
}

TEST(ImageOptions, AnUnknownRecordTypeIsReportedAndSkipped) {
  FailureCapture failures;
  ResourceManagerElf manager;
  static const uint8_t data[] = {0};
  ImageOption unknown = {7, data, 0};
  ApplyImageOptions(&unknown, 1, &manager);
  EXPECT_EQ(failures.conditions(), std::vector<std::string>{"0"});
  EXPECT_EQ(manager.GetCount(), 0);
}

}  // namespace
