// The width expression language: kinds and values, the exception for an
// expression of no kind, and one expression resolved against a budget.
#include <gtest/gtest.h>

#include "builtins/ValueClassTestSupport.h"
#include "listbox/core/WidthExpression.h"

namespace {

TEST(WidthExpression, KindsAndValuesFollowTheLastByte) {
  struct Case {
    const char* text;
    int32_t kind;
    double value;
  };
  const Case cases[] = {
      {"", kWidthAsterisk, 1.0},      {"*", kWidthAsterisk, 1.0},    {"2*", kWidthAsterisk, 2.0},
      {"0.5*", kWidthAsterisk, 0.5},  {"x*", kWidthAsterisk, 0.0},   {"0*", kWidthAsterisk, 0.0},
      {"80", kWidthPixels, 80.0},     {"-20", kWidthPixels, 0.0},    {"-1", kWidthPixels, 0.0},
      {"25%", kWidthPercent, 25.0},   {"12.5%", kWidthPercent, 12.5},
  };
  for (const Case& c : cases) {
    double value = -99;
    std::vector<RaisedException> raised =
        ExceptionsRaisedBy([&] { EXPECT_EQ(c.kind, ParseWidthExpression(string(c.text), &value)) << c.text; });
    EXPECT_TRUE(raised.empty()) << c.text;
    EXPECT_DOUBLE_EQ(c.value, value) << c.text;
    EXPECT_EQ(c.kind, WidthExpressionKind(string(c.text))) << c.text;
  }
}

TEST(WidthExpression, AnExpressionOfNoKindRaisesUnsupportedFormat) {
  for (const char* text : {"abc", "80 ", "2*x", "50px"}) {
    double value = 0;
    int32_t kind = -1;
    std::vector<RaisedException> raised =
        ExceptionsRaisedBy([&] { kind = ParseWidthExpression(string(text), &value); });
    EXPECT_EQ(kWidthInvalid, kind) << text;
    ASSERT_EQ(1u, raised.size()) << text;
    EXPECT_EQ("UnsupportedFormatException", raised[0].className);
    EXPECT_EQ(std::string("Unrecognized expression '") + text + "'", raised[0].message);
  }
}

TEST(WidthExpression, ResolvingTakesPixelsFromTheBudget) {
  struct Case {
    const char* text;
    int32_t remaining, total, columnsLeft;
    int32_t pixels, remainingAfter;
    double sumAfter;
  };
  const Case cases[] = {
      {"25%", 301, 301, 1, 75, 226, 0},  // truncated toward zero
      {"80", 200, 300, 2, 80, 120, 0},
      {"-20", 200, 300, 2, 0, 200, 0},
      {"2*", 200, 300, 2, 0, 200, 2},  // asterisks take their share later
      {"99999999", 10, 10, 1, 32767, 10 - 32767, 0},  // held to the panes' coordinates
  };
  for (const Case& c : cases) {
    int32_t remaining = c.remaining;
    double sum = 0;
    EXPECT_EQ(c.pixels, ResolveWidthExpression(string(c.text), &remaining, c.total, c.columnsLeft, &sum))
        << c.text;
    EXPECT_EQ(c.remainingAfter, remaining) << c.text;
    EXPECT_DOUBLE_EQ(c.sumAfter, sum) << c.text;
  }
  // An invalid expression gives the columns left an equal part of what
  // remains (nothing when that is negative).
  ExceptionsRaisedBy([] {
    int32_t remaining = 301;
    double sum = 0;
    EXPECT_EQ(100, ResolveWidthExpression(string("abc"), &remaining, 301, 3, &sum));
    EXPECT_EQ(201, remaining);
    remaining = -30;
    EXPECT_EQ(0, ResolveWidthExpression(string("abc"), &remaining, 301, 3, &sum));
  });
}

}  // namespace
