// Column widths from their expressions, on a list without a display: the
// computation, expressions read back after a width was set in pixels, the
// asterisk weights written anew after a drag, limits, and resizing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FailureCapture.h"
#include "PaneFixtures.h"
#include "TestListbox.h"
#include "builtins/ValueClassTestSupport.h"
#include "listbox/core/ColumnWidths.h"

namespace {

// A list whose row area is width pixels wide (the borders take 3), with
// the expressions given to its columns as the Listbox class gives them: the
// widths computed for the column count first, then each expression set.
TestListbox* ListOf(int32_t width, const std::vector<const char*>& expressions) {
  TestListbox* list = new TestListbox(nullptr, R(0, 0, width + 3, 200));
  list->SetColumnCount((int32_t)expressions.size());
  CommonListboxComputeColumnWidths(list);
  for (size_t c = 0; c < expressions.size(); ++c)
    CommonListboxSetWidthExpression(list, (int32_t)c, string(expressions[c]));
  return list;
}

std::vector<int32_t> Widths(TestListbox* list) {
  std::vector<int32_t> widths;
  for (int32_t c = 0; c < list->ColumnCount(); ++c) widths.push_back(CommonListboxColumnAt(list, c));
  return widths;
}

std::vector<std::string> Expressions(TestListbox* list) {
  std::vector<std::string> texts;
  for (int32_t c = 0; c < list->ColumnCount(); ++c) {
    string text = CommonListboxWidthExpression(list, c);
    texts.push_back(text.IsEmpty() ? "" : text.CString());
  }
  return texts;
}

TEST(ColumnWidths, ExpressionsGiveWidthsAndReadBackAfterWidthsAreSet) {
  struct Case {
    const char* name;
    int32_t width;
    std::vector<const char*> expressions;
    std::function<void(TestListbox*)> then;
    std::vector<int32_t> widths;
    std::vector<std::string> readBack;
    std::string raised;  // the message of the exception raised, if any
  };
  auto setWidth = [](int32_t c, int32_t pixels) {
    return [=](TestListbox* list) { CommonListboxSetActualWidth(list, c, pixels); };
  };
  const Case cases[] = {
      {"shares", 300, {"*", "2*"}, nullptr, {100, 200}, {"*", "2*"}, ""},
      {"last share takes the rest", 301, {"50", "*", "*"}, nullptr, {50, 125, 126},
       {"50", "*", "*"}, ""},
      {"pixels first", 301, {"*", "50"}, nullptr, {251, 50}, {"*", "50"}, ""},
      {"percent", 301, {"25%"}, nullptr, {75}, {"25%"}, ""},
      {"negative pixels", 300, {"-20", "*"}, nullptr, {0, 300}, {"-20", "*"}, ""},
      // Pixel columns wider than the list leave the shares nothing, never
      // less, and no share grows past the panes' 16-bit coordinates.
      {"pixels beyond the list", 300, {"700", "*", "*"}, nullptr, {700, 0, 0},
       {"700", "*", "*"}, ""},
      {"shares after pixels at the limit", 300, {"32767", "32767", "99999*", "*"}, nullptr,
       {32767, 32767, 0, 0}, {"32767", "32767", "99999*", "*"}, ""},
      {"percent beyond the list", 300, {"150%", "2*", "*"}, nullptr, {450, 0, 0},
       {"150%", "2*", "*"}, ""},
      {"unrecognized", 300, {"80"},
       [](TestListbox* list) { CommonListboxSetWidthExpression(list, 0, string("abc")); }, {80},
       {"80"}, "Unrecognized expression 'abc'"},
      {"pixel column dragged", 400, {"80", "90"}, setWidth(0, 120), {120, 90}, {"120", "90"}, ""},
      {"percent column dragged", 400, {"50%", "100"}, setWidth(0, 100), {100, 100},
       {"25%", "100"}, ""},
      {"divider between shares dragged", 300, {"*", "2*"}, setWidth(0, 150), {150, 150},
       {"1*", "1*"}, ""},
      {"share of no weight set in pixels", 300, {"0*", "100"}, setWidth(0, 40), {40, 100},
       {"0*", "100"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FailureCapture failures;
    TestListbox* list = nullptr;
    std::vector<RaisedException> raised = ExceptionsRaisedBy([&] {
      list = ListOf(c.width, c.expressions);
      if (c.then) c.then(list);
    });
    EXPECT_EQ(c.widths, Widths(list));
    EXPECT_EQ(c.readBack, Expressions(list));
    if (c.raised.empty()) {
      EXPECT_TRUE(raised.empty());
    } else {
      ASSERT_EQ(1u, raised.size());
      EXPECT_EQ("UnsupportedFormatException", raised[0].className);
      EXPECT_EQ(c.raised, raised[0].message);
    }
    // Reading an expression never reports a failure (an asterisk column is
    // never rebuilt from pixels).
    EXPECT_TRUE(failures.texts().empty());
    list->Close();
  }
}

TEST(ColumnWidths, TheTotalWeightFollowsTheAsteriskColumns) {
  TestListbox* list = ListOf(300, {"*", "2*"});
  EXPECT_DOUBLE_EQ(3.0, list->TotalStarWeight());
  CommonListboxSetWidthExpression(list, 1, string("100"));
  EXPECT_DOUBLE_EQ(1.0, list->TotalStarWeight());
  EXPECT_EQ((std::vector<int32_t>{200, 100}), Widths(list));
  // Fractions added and taken away leave no weight behind.
  CommonListboxSetWidthExpression(list, 0, string("0.1*"));
  CommonListboxSetWidthExpression(list, 1, string("0.2*"));
  CommonListboxSetWidthExpression(list, 0, string("10"));
  CommonListboxSetWidthExpression(list, 1, string("20"));
  EXPECT_EQ(0.0, list->TotalStarWeight());
  // So setting a width in pixels changes that column alone.
  CommonListboxSetActualWidth(list, 0, 50);
  EXPECT_EQ((std::vector<int32_t>{50, 20}), Widths(list));
  list->Close();
}

TEST(ColumnWidths, APercentColumnOfAListWithoutWidthKeepsItsText) {
  TestListbox* list = ListOf(400, {"50%", "100"});
  CommonListboxSetActualWidth(list, 0, 100);
  // The list loses its width before the expression is read: no division by
  // zero, the old text stays, and a later read with a width rebuilds it.
  list->SetBounds(R(0, 0, 3, 200), false);
  EXPECT_EQ("50%", std::string(CommonListboxWidthExpression(list, 0).CString()));
  list->SetBounds(R(0, 0, 403, 200), false);
  EXPECT_EQ("25%", std::string(CommonListboxWidthExpression(list, 0).CString()));
  list->Close();
}

TEST(ColumnWidths, LimitsTakeNoAsteriskAndANegativeMaximumIsNone) {
  TestListbox* list = ListOf(400, {"*", "*"});
  std::vector<RaisedException> raised = ExceptionsRaisedBy([&] {
    CommonListboxSetMinWidthExpression(list, 0, string("25%"));
    CommonListboxSetMaxWidthExpression(list, 0, string("300"));
    CommonListboxSetMinWidthExpression(list, 0, string("*"));
    CommonListboxSetMaxWidthExpression(list, 0, string("2*"));
    CommonListboxSetMinWidthExpression(list, 1, string("abc"));
  });
  ASSERT_EQ(3u, raised.size());
  EXPECT_EQ("MinWidthExpression doesn't support the Asterisk ('*') format.", raised[0].message);
  EXPECT_EQ("MaxWidthExpression doesn't support the Asterisk ('*') format.", raised[1].message);
  EXPECT_EQ("Unrecognized expression 'abc'", raised[2].message);
  // The old limits stay.
  EXPECT_EQ(100, list->Column(0).minWidth);
  EXPECT_EQ(300, list->Column(0).maxWidth);
  EXPECT_EQ("25%", std::string(CommonListboxMinWidthExpression(list, 0).CString()));
  EXPECT_EQ("0", std::string(CommonListboxMinWidthExpression(list, 1).CString()));
  CommonListboxSetMaxWidthExpression(list, 0, string("-5"));
  EXPECT_EQ(-1, list->Column(0).maxWidth);
  // Limits set in pixels read back as expressions of their kind.
  CommonListboxSetMinWidth(list, 0, 40);
  CommonListboxSetMaxWidth(list, 1, 80);
  EXPECT_EQ("10%", std::string(CommonListboxMinWidthExpression(list, 0).CString()));
  EXPECT_EQ("80", std::string(CommonListboxMaxWidthExpression(list, 1).CString()));
  list->Close();
}

TEST(ColumnWidths, ResizingTheListMovesOnlyAsteriskColumns) {
  TestListbox* pixels = ListOf(300, {"100", "50"});
  pixels->SetBounds(R(0, 0, 503, 200), false);
  EXPECT_EQ((std::vector<int32_t>{100, 50}), Widths(pixels));
  pixels->Close();

  TestListbox* shares = ListOf(300, {"100", "*"});
  shares->SetBounds(R(0, 0, 503, 200), false);
  EXPECT_EQ((std::vector<int32_t>{100, 400}), Widths(shares));
  // The columns follow the list when it moves.
  shares->SetBounds(R(20, 0, 523, 200), false);
  EXPECT_EQ(21, shares->Column(0).left);
  EXPECT_EQ(121, shares->Column(1).left);
  shares->Close();
}

TEST(ColumnWidths, ColumnEdgesFollowEachOtherWithoutGaps) {
  TestListbox* list = ListOf(300, {"100", "0", "0", "*"});
  list->SetHScrollOffset(30);
  CommonListboxUpdateColumnWidths(list);
  EXPECT_EQ(1 - 30, list->Column(0).left);
  for (int32_t c = 0; c + 1 < kListboxMaxColumns; ++c)
    EXPECT_EQ(list->Column(c).right, list->Column(c + 1).left) << c;
  EXPECT_EQ(list->Column(1).left, list->Column(2).right);
  EXPECT_EQ(71, list->Column(3).left);
  list->Close();
}

TEST(ColumnWidths, ADraggedWidthIsHeldWithinTheLimits) {
  struct Case {
    const char* name;
    std::vector<const char*> expressions;
    const char* max0;  // column 0's maximum (its minimum is 30)
    const char* max1;  // column 1's maximum (its minimum is 20)
    int32_t width, x;
    int32_t state, held;
  };
  // 200 pixels of rows from x 1 to 201; two columns of 100.
  const Case cases[] = {
      {"pixels, free", {"100", "100"}, "150", "-1", 120, 100, kWidthFree, 120},
      {"pixels, below the minimum", {"100", "100"}, "150", "-1", 10, 100, kWidthAtMinimum, 30},
      {"pixels, above the maximum", {"100", "100"}, "150", "-1", 200, 100, kWidthAtMaximum, 150},
      {"shares, free", {"*", "*"}, "-1", "-1", 120, 100, kWidthFree, 120},
      {"shares, the next at its minimum", {"*", "*"}, "-1", "-1", 190, 100, kWidthAtMaximum, 181},
      {"shares, at the maximum", {"*", "*"}, "150", "-1", 190, 100, kWidthAtMaximum, 150},
      {"shares, the next at its maximum", {"*", "*"}, "-1", "120", 60, 100, kWidthAtMinimum, 80},
      {"shares, the pointer left of the rows", {"*", "*"}, "-1", "-1", 60, -10, kWidthAtMinimum,
       71},
      {"shares, the pointer right of the rows", {"*", "*"}, "-1", "-1", 140, 210, kWidthAtMaximum,
       132},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestListbox* list = ListOf(200, c.expressions);
    CommonListboxSetMinWidthExpression(list, 0, string("30"));
    CommonListboxSetMaxWidthExpression(list, 0, string(c.max0));
    CommonListboxSetMinWidthExpression(list, 1, string("20"));
    CommonListboxSetMaxWidthExpression(list, 1, string(c.max1));
    int32_t width = c.width;
    EXPECT_EQ(c.state, CommonListboxConstrainColumnWidth(list, 0, &width, c.x));
    EXPECT_EQ(c.held, width);
    list->Close();
  }
}

}  // namespace
