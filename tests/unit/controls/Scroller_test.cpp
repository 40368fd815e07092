// The scroller pane on a real GTK range: integer values, bounds GTK cannot
// hold, which changes reach the delegate; and the progress bar's filled
// length in a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "PaneFixtures.h"
#include "controls/progressbar/ProgressBar.h"
#include "controls/scrollbar/ScrollerPane.h"
#include "ui/GtkWindowPane.h"

namespace {

// Each ScrollerPane test drives a horizontal scroll bar in a real window and compares the pane's
// own numbers with those of the GtkAdjustment behind it. The log delegate is passed in when the
// pane is made and turns each reported change into "old->new", so one vector comparison checks the
// values, their order and the absence of extra reports. The progress bar test uses neither the
// window nor the fixture.
class LogDelegate : public ScrollerDelegate {
 public:
  void ValueChanged(Scroller*, int32_t oldValue, int32_t newValue) override {
    changes.push_back(std::to_string(oldValue) + "->" + std::to_string(newValue));
  }
  std::vector<std::string> changes;
};

class ScrollerPane : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    window = new GtkWindowPane(R(0, 0, 300, 200));
    pane = ScrollBarNewPane(&delegate, window, 0, R(10, 10, 110, 26), true);
  }
  void TearDown() override {
    // Still null if SetUp ended before it made the window.
    if (window) window->Close();
  }
  GtkWindowPane* window = nullptr;
  Scroller* pane = nullptr;
  LogDelegate delegate;
};

TEST_F(ScrollerPane, AMaximumNotAboveTheMinimumIsKeptAndDisablesUntilTheRangeIsValid) {
  pane->SetMinimum(10);
  pane->SetMaximum(10);
  EXPECT_FALSE(pane->Enabled());
  EXPECT_EQ(10, pane->GetMaximum());
  // GTK stays at an upper bound of 100 while the pane already answers 10; the two agree again once
  // the range is valid.
  EXPECT_EQ(100, (int)gtk_range_get_adjustment(GTK_RANGE(pane->GetWidget()))->upper);
  pane->SetMaximum(40);
  EXPECT_TRUE(pane->Enabled());
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(pane->GetWidget()));
  EXPECT_EQ(10, (int)adjustment->lower);
  EXPECT_EQ(40, (int)adjustment->upper);
  // The same with the minimum moved up to the maximum.
  pane->SetMinimum(50);
  EXPECT_FALSE(pane->Enabled());
  EXPECT_EQ(50, pane->GetMinimum());
  pane->SetMinimum(0);
  EXPECT_TRUE(pane->Enabled());
  EXPECT_EQ(0, pane->GetMinimum());
}

TEST_F(ScrollerPane, OnlyChangesOfTheIntegerValueAreReported) {
  pane->SetValue(20);
  pane->SetValue(20);
  // 20.9 is still 20 as an integer, the value already reported, so the log gets no entry.
  gtk_range_set_value(GTK_RANGE(pane->GetWidget()), 20.9);
  EXPECT_EQ(20, pane->GetValue());
  pane->SetMaximum(15);  // the value follows the maximum down
  EXPECT_EQ(15, pane->GetValue());
  EXPECT_EQ((std::vector<std::string>{"0->20", "20->15"}), delegate.changes);
}

TEST_F(ScrollerPane, StepsAndOrientation) {
  pane->SetLineStep(3);
  pane->SetPageStep(12);
  EXPECT_EQ(3, pane->GetLineStep());
  EXPECT_EQ(12, pane->GetPageStep());
  EXPECT_FALSE(pane->IsVertical());  // 100 x 16
  Scroller* square = SliderNewPane(nullptr, window, 0, R(150, 10, 200, 60), false);
  EXPECT_FALSE(square->IsVertical());
  EXPECT_TRUE(square->IsSlider());
  // 49 wide and 50 high: one pixel more in height makes it vertical, while the 50 x 50 square
  // above counts as horizontal.
  Scroller* tall = ScrollBarNewPane(nullptr, window, 0, R(220, 10, 269, 60), false);
  EXPECT_TRUE(tall->IsVertical());
  EXPECT_TRUE(GTK_IS_VSCROLLBAR(tall->GetWidget()));
}

// Never past the trough, and no 32-bit overflow for large values.
TEST(ProgressBarPicture, TheFilledLengthStaysInTheTrough) {
  // The trough is the width less 4, and the quotient is cut to an integer: 1000 * 2000000000 /
  // 2100000000 gives 952, with a product far beyond 32 bits. A width of 3 leaves no trough, so the
  // length is 0.
  struct Case {
    int32_t width, value, maximum, filled;
  } cases[] = {
      {104, 50, 100, 50},       {104, 150, 100, 100},       {104, -5, 100, 0},
      {104, 50, 0, 0},          {104, 50, -3, 0},           {3, 1, 2, 0},
      {1004, 2000000000, 2100000000, 952},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.filled, ProgressFilledLength(c.width, c.value, c.maximum))
        << c.width << " " << c.value << "/" << c.maximum;
}

}  // namespace
