/*
 * Exercises the QN rectangle, pointer, handle and clock calls by comparing their results with
 * values worked out by hand. Rectangles are built and compared through two small helpers, so that
 * a failure names the coordinate. The handle cases follow a block through resizing, copying and
 * disposal, and also read the runtime's memory counter. The double-click cases share state inside
 * the library: once a source has answered, its value is kept for later calls.
 */
#include "support/memory/Toolbox.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "support/memory/Memory.h"

namespace {

// Takes the fields in the record's order, top first, unlike SetRect, which takes left first.
QN::Rect R(int top, int left, int bottom, int right) {
  QN::Rect r;
  r.top = (int16_t)top;
  r.left = (int16_t)left;
  r.bottom = (int16_t)bottom;
  r.right = (int16_t)right;
  return r;
}

void ExpectRect(const QN::Rect& r, int top, int left, int bottom, int right) {
  EXPECT_EQ(top, r.top);
  EXPECT_EQ(left, r.left);
  EXPECT_EQ(bottom, r.bottom);
  EXPECT_EQ(right, r.right);
}

TEST(Toolbox, RecordLayouts) {
  EXPECT_EQ(0u, offsetof(QN::Rect, top));
  EXPECT_EQ(2u, offsetof(QN::Rect, left));
  EXPECT_EQ(4u, offsetof(QN::Rect, bottom));
  EXPECT_EQ(6u, offsetof(QN::Rect, right));
  EXPECT_EQ(0u, offsetof(QN::Point, v));
  // Point's fields lie 4 bytes apart, Rect's only 2. Since v comes first, Point{5, 10} means v 5,
  // h 10.
  EXPECT_EQ(4u, offsetof(QN::Point, h));
}

TEST(Toolbox, Pointers) {
  char* p = QN::NewPtrClear(64);
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(0, p[i]);
  QN::DisposePtr(p);
  char* q = QN::NewPtr(16);
  ASSERT_NE(nullptr, q);
  QN::DisposePtr(q);

  char buf[] = "abcdef";
  // The ranges overlap: a plain forward byte copy would spread the first letter and give "aaaaaf".
  QN::BlockMoveData(buf, buf + 1, 4);  // source first
  EXPECT_STREQ("aabcdf", buf);
}

TEST(Toolbox, SetOffsetEqual) {
  QN::Rect r;
  QN::SetRect(&r, 1, 2, 3, 4);  // left, top, right, bottom
  ExpectRect(r, 2, 1, 4, 3);
  QN::SetRect(&r, 0x12345, 0, 0x10000, 0);  // cut to 16 bits
  EXPECT_EQ(0x2345, r.left);
  EXPECT_EQ(0, r.right);

  QN::SetRect(&r, 10, 20, 30, 40);
  // The horizontal distance comes first: left 10 + 5 = 15, top 20 - 5 = 15.
  QN::OffsetRect(&r, 5, -5);
  ExpectRect(r, 15, 15, 35, 35);
  QN::Rect w = R(0, 32767, 0, 32767);
  QN::OffsetRect(&w, 1, 0);  // 16-bit wrap
  EXPECT_EQ(-32768, w.left);

  QN::Rect a = R(1, 2, 3, 4), b = R(1, 2, 3, 4), c = R(1, 2, 3, 5);
  EXPECT_TRUE(QN::EqualRect(&a, &b));
  EXPECT_FALSE(QN::EqualRect(&a, &c));
}

TEST(Toolbox, PtInRectExcludesRightAndBottomEdges) {
  QN::Rect r = R(0, 0, 10, 10);
  EXPECT_TRUE(QN::PtInRect(QN::Point{0, 0}, &r));
  EXPECT_TRUE(QN::PtInRect(QN::Point{9, 9}, &r));
  EXPECT_FALSE(QN::PtInRect(QN::Point{5, 10}, &r));   // right edge
  EXPECT_FALSE(QN::PtInRect(QN::Point{10, 5}, &r));   // bottom edge
  EXPECT_FALSE(QN::PtInRect(QN::Point{-1, 5}, &r));
}

TEST(Toolbox, InsetRect) {
  QN::Rect r = R(0, 0, 10, 10);
  // The edges would cross (left 6, right 4), so the whole rectangle becomes zero. An inset of 5
  // makes them meet, and that empty rectangle keeps its place.
  QN::InsetRect(&r, 6, 6);
  ExpectRect(r, 0, 0, 0, 0);
  r = R(0, 0, 10, 10);
  QN::InsetRect(&r, 5, 5);
  ExpectRect(r, 5, 5, 5, 5);
  r = R(0, 0, 10, 10);
  QN::InsetRect(&r, -2, -3);
  ExpectRect(r, -3, -2, 13, 12);
  r = R(0, 0, 10, 10);
  QN::InsetRect(&r, 0, 6);  // only the height collapses
  ExpectRect(r, 0, 0, 0, 0);
}

TEST(Toolbox, SectRect) {
  QN::Rect a = R(0, 0, 10, 10), b = R(5, 5, 20, 20), out = R(9, 9, 9, 9);
  EXPECT_TRUE(QN::SectRect(&a, &b, &out));
  ExpectRect(out, 5, 5, 10, 10);
  QN::Rect c = R(10, 0, 20, 10);  // touches a's bottom edge only
  // An empty intersection also clears the output; the old contents do not survive a false result.
  EXPECT_FALSE(QN::SectRect(&a, &c, &out));
  ExpectRect(out, 0, 0, 0, 0);
  // The result may be one of the inputs.
  EXPECT_TRUE(QN::SectRect(&a, &b, &a));
  ExpectRect(a, 5, 5, 10, 10);
  a = R(0, 0, 10, 10);
  EXPECT_TRUE(QN::SectRect(&a, &b, &b));
  ExpectRect(b, 5, 5, 10, 10);
}

TEST(Toolbox, InRectAndSmallerRect) {
  QN::Rect outer = R(0, 0, 100, 100), inner = R(10, 10, 90, 90), same = outer;
  QN::Rect wide = R(10, -1, 20, 50);
  EXPECT_TRUE(InRect(&inner, &outer));
  EXPECT_TRUE(InRect(&same, &outer));
  EXPECT_FALSE(InRect(&outer, &inner));
  EXPECT_FALSE(InRect(&wide, &outer));
  EXPECT_TRUE(SmallerRect(&inner, &outer));
  EXPECT_FALSE(SmallerRect(&same, &outer));
  QN::Rect narrowTall = R(0, 0, 100, 50);
  EXPECT_FALSE(SmallerRect(&narrowTall, &outer));  // height not smaller
}

TEST(Toolbox, Handles) {
  QN::Handle h = QN::NewHandleClear(10);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(10, QN::GetHandleSize(h));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(0, (*h)[i]);
  memcpy(*h, "0123456789", 10);
  QN::HLock(h);
  QN::HUnlock(h);

  // Setting the same size, shrinking and growing must each keep the bytes common to the old and
  // new sizes.
  QN::SetHandleSize(h, 10);
  EXPECT_EQ(10, QN::GetHandleSize(h));
  QN::SetHandleSize(h, 4);
  EXPECT_EQ(4, QN::GetHandleSize(h));
  EXPECT_EQ(0, memcmp(*h, "0123", 4));
  QN::SetHandleSize(h, 20);
  EXPECT_EQ(20, QN::GetHandleSize(h));
  EXPECT_EQ(0, memcmp(*h, "0123", 4));

  QN::Handle original = h;
  QN::Handle copy = h;
  // HandToHand overwrites the variable it is given with the new handle, so the original is held
  // separately and both are disposed.
  EXPECT_TRUE(QN::HandToHand(&copy));
  EXPECT_NE(original, copy);
  EXPECT_NE(*original, *copy);
  EXPECT_EQ(20, QN::GetHandleSize(copy));
  EXPECT_EQ(0, memcmp(*copy, "0123", 4));
  QN::DisposeHandle(copy);
  QN::DisposeHandle(original);

  EXPECT_EQ(0, QN::GetHandleSize(nullptr));
  QN::SetHandleSize(nullptr, 5);
  QN::DisposeHandle(nullptr);
  QN::Handle none = nullptr;
  EXPECT_FALSE(QN::HandToHand(&none));
  QN::Handle empty = QN::NewHandle(0);
  ASSERT_NE(nullptr, empty);
  QN::Handle keep = empty;
  // A handle of size 0 is not copied: the call fails and leaves the variable alone, so there is
  // still one handle to dispose.
  EXPECT_FALSE(QN::HandToHand(&empty));
  EXPECT_EQ(keep, empty);
  QN::DisposeHandle(empty);

  int16_t err = 1234;
  QN::Handle t = QN::TempNewHandle(3, &err);
  ASSERT_NE(nullptr, t);
  // Success does not write the error variable, so a caller cannot take it for a cleared result.
  EXPECT_EQ(1234, err);
  EXPECT_EQ(3, QN::GetHandleSize(t));
  QN::DisposeHandle(t);
}

TEST(Toolbox, HandleRecordIsPooled) {
  uint32_t before = RuntimeDebugMemoryUsed();
  QN::Handle h = QN::NewHandle(1000);  // the data block is not pooled
  // Only the 8 bytes of the handle record reach the counter, not the 1000 of data. Comparing with
  // the earlier reading keeps the case independent of what was allocated before.
  EXPECT_EQ(before + 8, RuntimeDebugMemoryUsed());
  QN::DisposeHandle(h);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

TEST(Toolbox, TickCountAdvancesSixtyPerSecond) {
  uint32_t start = QN::TickCount();
  struct timespec ts = {0, 200 * 1000 * 1000};
  nanosleep(&ts, nullptr);
  uint32_t ticks = QN::TickCount() - start;
  // 200 ms are 12 ticks; allow for the clock-tick granularity and a slow
  // emulator.
  EXPECT_GE(ticks, 10u);
  EXPECT_LE(ticks, 120u);
}

TEST(Toolbox, DoubleClickTimeWithoutASourceIsTheDefaultAndNotKept) {
  // Nothing registered a source: GTK's default 250 ms.
  EXPECT_EQ(15u, QN::GetDblTime());
  // 250 * 0.06 = 15. The next case needs this default not to be kept if both run in one process.
  EXPECT_EQ(15u, QN::GetDblTime());
}

// (The window layer's source, GTK's setting, is tested in unit_ui.)
TEST(Toolbox, DoubleClickTimeFromTheSourceIsKept) {
  // Static, so that the lambda can use them without a capture.
  static int32_t answer;
  static bool haveDisplay;
  QN::SetDoubleClickTimeSource([](int32_t* ms) {
    *ms = answer;
    return haveDisplay;
  });
  answer = 400;
  haveDisplay = false;  // no display yet: the default, not kept
  // The source has already stored 400 here, but returned false, so its value must be ignored.
  EXPECT_EQ(15u, QN::GetDblTime());
  haveDisplay = true;
  // ms * 0.06 truncated, exactly (x87 floating point would give 23).
  EXPECT_EQ(24u, QN::GetDblTime());
  // Read once and kept.
  answer = 1000;
  // Asking the source again would give 60.
  EXPECT_EQ(24u, QN::GetDblTime());
  QN::SetDoubleClickTimeSource(nullptr);
}

}  // namespace
