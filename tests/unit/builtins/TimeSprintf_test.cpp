/*
 * Checks how date patterns expand into text, using tm records built from plain calendar numbers.
 * Fields builds a record, Expand runs a pattern over it and keeps as many characters as
 * TimeSprintf reports, and a table compares the results with exact texts. The tests after the
 * table cover the time locale and the size limits, calling TimeSprintf directly where the return
 * value matters.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <string>

#include "builtins/dates/DateCalendar.h"
#include "builtins/dates/TimeSprintf.h"

namespace {

struct tm Fields(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                 int32_t second = 0) {
  struct tm t = {};
  SetDate(&t, year, month, day);
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Expansion must not read the derived fields: fill them with nonsense.
  t.tm_wday = 99;
  t.tm_yday = -5;
  return t;
}

std::string Expand(const char* pattern, const struct tm& t) {
  char buffer[1024];
  int32_t n = TimeSprintf(buffer, sizeof buffer, pattern, &t);
  // A return of 0 gives an empty string, so text left in the buffer by a failed expansion does not
  // reach the comparison.
  return std::string(buffer, n > 0 ? (size_t)n : 0);
}

struct DirectiveCase {
  const char* pattern;
  struct tm fields;
  const char* expected;
};

TEST(TimeSprintf, ExpandsEachDirective) {
  const struct tm sunday = Fields(2004, 1, 4, 13, 7, 9);  // a Sunday
  // Day numbers and weeks are not padded: 9 April 2004 is 31 + 29 + 31 + 9 = 100. %U counts weeks
  // from Sunday and %W from Monday, so Sunday 4 January is already in week 1 for %U but in week 0
  // for %W until the next day.
  const DirectiveCase cases[] = {
      {"100%%", sunday, "100%"},
      {"%A %a %B %b", sunday, "Sunday Sun January Jan"},
      {"%d/%m %H:%M:%S", sunday, "04/01 13:07:09"},
      {"%I %p", sunday, "01 PM"},
      {"%I %p", Fields(2004, 1, 4, 0), "00 AM"},
      {"%Y %y", sunday, "2004 04"},
      {"%Y %y", Fields(5, 1, 1), "05 05"},
      {"%j", sunday, "4"},
      {"%j", Fields(2004, 4, 9), "100"},
      {"%U %W %w", sunday, "1 0 0"},
      {"%U %W %w", Fields(2004, 1, 5), "1 1 1"},
      {"%U", Fields(2004, 12, 31), "52"},
      {"%U", Fields(2006, 1, 1), "1"},
      {"%c", sunday, "Jan 04 13:07:09 2004"},
      {"%x", sunday, "Sun, Jan 04, 2004"},
      {"%X", sunday, "13:07:09"},
      {"%q!", sunday, "Error in TimeSprintf() !"},
      {"ends in %", sunday, "ends in Error in TimeSprintf() "},
  };
  for (const DirectiveCase& c : cases)
    EXPECT_EQ(c.expected, Expand(c.pattern, c.fields)) << c.pattern;
}

TEST(TimeSprintf, ZNamesTheTimeLocale) {
  // A null locale only asks for the current name and changes nothing.
  const char* name = setlocale(LC_TIME, nullptr);
  EXPECT_EQ(name ? name : "C", Expand("%Z", Fields(2004, 1, 1)));
}

TEST(TimeSprintf, AnswersZeroWhenTheTextDoesNotFit) {
  struct tm t = Fields(2004, 12, 25);
  char small[8];
  EXPECT_EQ(0, TimeSprintf(small, sizeof small, "%A %B", &t));
  // Eight bytes hold seven characters and the terminator. The cut text stays in the buffer
  // although the answer is 0.
  EXPECT_STREQ("Saturda", small);
  // Ten characters and the terminator fill the buffer exactly, the smallest size that succeeds.
  char exact[11];
  EXPECT_EQ(10, TimeSprintf(exact, sizeof exact, "%m/%d/%Y", &t));
  EXPECT_STREQ("12/25/2004", exact);
}

TEST(TimeSprintf, StopsAtTheScratchAreasEnd) {
  std::string pattern(3000, 'x');
  struct tm t = Fields(2004, 12, 25);
  char buffer[4096];
  // The buffer has room for all 3000 characters, so this limit is TimeSprintf's own, and the
  // answer is the shortened length and not 0.
  EXPECT_EQ(1023, TimeSprintf(buffer, sizeof buffer, pattern.c_str(), &t));
}

}  // namespace
