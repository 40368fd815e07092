/*
 * Expands a pattern into a fixed scratch area first and copies the result to the caller's buffer
 * at the end, so the full length is known even when the buffer is too small. Expand copies plain
 * characters and hands each "%" letter to Directive, which appends the field's text or calls
 * Expand again for the composite forms. The record is only read, and its weekday and day of year
 * are worked out anew from year, month and day.
 */
#include "builtins/dates/TimeSprintf.h"

#include <locale.h>
#include <stdio.h>
#include <string.h>

#include "builtins/dates/DateCalendar.h"

namespace {

// Indexed by WeekdayOf, so Sunday must stay first. The short form is the first three letters of a
// name.
const char* const kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};

// The 1024-byte scratch area: writes stop when it is full (the last byte
// stays for the terminating zero).
class Scratch {
 public:
  void Append(const char* text, size_t n) {
    while (n-- && mLength < sizeof mText - 1) mText[mLength++] = *text++;
  }
  void Append(const char* text) { Append(text, strlen(text)); }
  void Name(const char* name, bool abbreviated) {
    Append(name, abbreviated ? 3 : strlen(name));
  }
  // The format must take a long long, whatever the type of the field passed in. The longest such
  // number has 20 characters, so digits has room to spare.
  void Number(const char* format, long long value) {
    char digits[32];
    int n = snprintf(digits, sizeof digits, format, value);
    if (n > 0) Append(digits, (size_t)n);
  }
  bool Full() const { return mLength >= sizeof mText - 1; }
  size_t Length() const { return mLength; }
  const char* Text() const { return mText; }

 private:
  // No terminating zero is stored here: only the first mLength bytes are set, and readers must go
  // by Length.
  char mText[1024];
  size_t mLength = 0;
};

// The week number of %U (Monday-based %W subtracts one more on a Sunday).
long WeekOfYear(const struct tm& t, bool mondayFirst) {
  struct tm first = t;
  SetDate(&first, t.tm_year, 1, 1);
  long j = DayInYear(t), w = WeekdayOf(first);
  // Days before the year's first Sunday are week 0. 1 January 2004 is a Thursday (w = 4), so 3
  // January gives n = 3 + 4 - 7 = 0 and week 0, and Sunday the 4th gives n = 1 and week 1.
  long n = w != 0 ? j + w - 7 : j;
  // The test on n is needed because division truncates towards zero: n = 0 would otherwise give
  // week 1.
  long week = n > 0 ? (n - 1) / 7 + 1 : 0;
  if (mondayFirst && WeekdayOf(t) == 0) --week;
  return week;
}

// Declared ahead because Directive and Expand call each other. The composite patterns hold only
// simple directives, so the nesting ends after one level.
void Expand(Scratch* out, const char* pattern, const struct tm& t);

// One directive; false for an unknown one.
bool Directive(Scratch* out, char c, const struct tm& t) {
  // An invalid date has no weekday: its names come out empty.
  int32_t weekday = WeekdayOf(t);
  bool monthKnown = t.tm_mon >= 0 && t.tm_mon <= 11;
  long long year = t.tm_year;  // wide enough to negate the smallest year
  switch (c) {
    case '%': out->Append("%"); break;
    case 'A':
    case 'a': if (weekday >= 0) out->Name(kDayNames[weekday], c == 'a'); break;
    case 'B':
    case 'b': if (monthKnown) out->Name(kMonthNames[t.tm_mon], c == 'b'); break;
    case 'd': out->Number("%02lld", t.tm_mday); break;
    case 'm': out->Number("%02lld", t.tm_mon + 1LL); break;
    case 'H': out->Number("%02lld", t.tm_hour); break;
    case 'I': out->Number("%02lld", t.tm_hour > 12 ? t.tm_hour - 12LL : t.tm_hour); break;
    case 'M': out->Number("%02lld", t.tm_min); break;
    case 'S': out->Number("%02lld", t.tm_sec); break;
    case 'p': out->Append(t.tm_hour > 11 ? "PM" : "AM"); break;
    case 'Y':
      // The sign is written apart so that the padding counts digits only: year -5 gives "-05".
      if (year < 0) out->Append("-");
      out->Number("%02lld", year < 0 ? -year : year);
      break;
    case 'y':
      if (year < 0) out->Append("-");
      out->Number("%02lld", (year < 0 ? -year : year) % 100);
      break;
    case 'j': out->Number("%lld", DayInYear(t)); break;
    case 'U': out->Number("%lld", WeekOfYear(t, false)); break;
    case 'W': out->Number("%lld", WeekOfYear(t, true)); break;
    case 'w': out->Number("%lld", weekday); break;
    case 'c': Expand(out, "%b %d %H:%M:%S %Y", t); break;
    case 'x': Expand(out, "%a, %b %d, %Y", t); break;
    case 'X': Expand(out, "%H:%M:%S", t); break;
    case 'Z': {
      // A null locale argument only asks for the current name and changes nothing.
      const char* name = setlocale(LC_TIME, nullptr);
      out->Append(name ? name : "C");
      break;
    }
    default: return false;
  }
  return true;
}

void Expand(Scratch* out, const char* pattern, const struct tm& t) {
  for (const char* p = pattern; *p && !out->Full(); ++p) {
    if (*p != '%') {
      out->Append(p, 1);
      continue;
    }
    // A lone "%" at the end is an unknown directive too; nothing follows it.
    char c = *++p;
    if (!Directive(out, c, t)) out->Append("Error in TimeSprintf() ");
    // p stands on the terminating zero here; without the break the loop's ++p would step past the
    // end of the pattern.
    if (!c) break;
  }
}

}  // namespace

int32_t TimeSprintf(char* buffer, size_t size, const char* pattern, const struct tm* fields) {
  Scratch out;
  if (pattern && fields) Expand(&out, pattern, *fields);
  size_t n = out.Length();
  if (size > 0) {
    // When the text does not fit, size - 1 bytes are copied and the last one takes the zero.
    size_t copied = n < size ? n : size - 1;
    memcpy(buffer, out.Text(), copied);
    buffer[copied] = 0;
  }
  // An empty expansion answers 0 as well, so 0 alone does not tell a caller that the text was cut.
  return n < size ? (int32_t)n : 0;
}
