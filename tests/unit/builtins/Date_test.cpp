/*
 * Checks the Date class through its field, total-seconds, text and SQL accessors, then its
 * parsing, comparison, use in variants and support routines. Most tests build a date field by
 * field, change it through one accessor and read it back through another, usually as SQLDateTime,
 * so that a stale or half-updated state would show. Total seconds count wall-clock time from 1
 * January 1904 and serve as the common measure for arithmetic and ordering.
 */
#include <gtest/gtest.h>
#include <math.h>
#include <time.h>

#include <functional>
#include <type_traits>

#include "DateTestSupport.h"
#include "FailureCapture.h"
#include "LiveObjectTest.h"
#include "builtins/dates/DateImpUnix.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantOperators.h"

namespace {

static_assert(std::has_virtual_destructor<DateImp>::value,
              "owners delete implementations through DateImp");

// Seconds from 1 January 1904 to 1 January 1970.
constexpr double kSeconds1904To1970 = 2082844800.0;

class DateTest : public LiveObjectTest {};

// The expected value holds only where local time is three hours ahead of UTC, because total
// seconds count the wall clock while time() counts UTC. The tolerance of two seconds covers the
// clock moving on between the two readings.
TEST_F(DateTest, ANewDateHoldsTheLocalWallClockTime) {
  ObjectRef date = NewDate();
  double expected = (double)time(nullptr) + 3 * 3600 + kSeconds1904To1970;
  EXPECT_NEAR(expected, SecondsOf(date), 2.0);
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  EXPECT_EQ(local.tm_year + 1900, dateFieldGetter(date.Get(), kDateYear));
}

// One row: a date to start from, the field to set and the resulting text. The maker is a plain
// function pointer, which a lambda without captures converts to, so each date is created only when
// its row runs.
struct FieldCase {
  const char* what;
  ObjectRef (*make)();
  int32_t field;
  int32_t value;
  const char* expected;  // SQLDateTime afterwards
};

// Month and day carry into the larger fields. Month 0 of 2004 is December 2003, so -24 is December
// 2001 and -25 is November 2001. Day 400 of 2003 is 400 - 365 = day 35 of 2004, or 4 February. An
// hour does not carry: 25 shows up as 25 in the text.
TEST_F(DateTest, SettersLeaveTheFieldsToBeNormalisedOnRead) {
  const FieldCase cases[] = {
      {"Month 13 is January of the next year", [] { return DateAt(2004, 12, 15); }, kDateMonth,
       13, "2005-01-15 00:00:00"},
      {"Month 0 is December of the year before", [] { return DateAt(2004, 5, 15); }, kDateMonth,
       0, "2003-12-15 00:00:00"},
      {"Month -25 goes back three years", [] { return DateAt(2004, 5, 15); }, kDateMonth, -25,
       "2001-11-15 00:00:00"},
      {"Day 0 is the last day of the month before", [] { return DateAt(2004, 3, 15); },
       kDateDay, 0, "2004-02-29 00:00:00"},
      {"Day 31 in April is 1 May", [] { return DateAt(2004, 4, 15); }, kDateDay, 31,
       "2004-05-01 00:00:00"},
      {"Day 400 runs into the next year", [] { return DateAt(2003, 1, 1); }, kDateDay, 400,
       "2004-02-04 00:00:00"},
      {"Hour 25 stays 25", [] { return DateAt(2004, 1, 1); }, kDateHour, 25,
       "2004-01-01 25:00:00"},
      {"29 February 1500 exists (Julian)", [] { return DateAt(1500, 2, 1); }, kDateDay, 29,
       "1500-02-29 00:00:00"},
      {"29 February 1700 does not", [] { return DateAt(1700, 2, 1); }, kDateDay, 29,
       "1700-03-01 00:00:00"},
      {"29 February 2000 exists", [] { return DateAt(2000, 2, 1); }, kDateDay, 29,
       "2000-02-29 00:00:00"},
  };
  for (const FieldCase& c : cases) {
    ObjectRef date = c.make();
    dateFieldSetter(date.Get(), c.field, c.value);
    EXPECT_EQ(c.expected, SQLDateTimeOf(date)) << c.what;
  }
}

// The getter still gives hour 25, yet the total equals that of 1:00 on the next day, so two dates
// can be equal in seconds while their fields differ.
TEST_F(DateTest, HoursBeyondTheDayCountIntoTotalSeconds) {
  ObjectRef late = DateAt(2004, 1, 1, 25);
  ObjectRef next = DateAt(2004, 1, 2, 1);
  EXPECT_EQ(25, dateFieldGetter(late.Get(), kDateHour));
  EXPECT_EQ(SecondsOf(next), SecondsOf(late));
}

TEST_F(DateTest, FarDayCountsNormaliseAsDayByDayStepsWould) {
  for (int32_t days : {1000000, -100000, 36524, -1461}) {
    ObjectRef date = DateAt(2000, 1, 1);
    double start = SecondsOf(date);
    // The start is day 1, so an offset of days is written as day 1 + days. However far the jump,
    // each day must count exactly 86400 seconds, backwards as well as forwards.
    dateFieldSetter(date.Get(), kDateDay, 1 + days);
    EXPECT_EQ(start + 86400.0 * days, SecondsOf(date)) << days;
  }
}

struct SecondsCase {
  double seconds;
  const char* expected;
};

TEST_F(DateTest, TotalSecondsCountFromTheStartOf1904) {
  EXPECT_EQ(0, SecondsOf(DateAt(1904, 1, 1)));
  EXPECT_EQ(kSeconds1904To1970, SecondsOf(DateAt(1970, 1, 1)));
  const SecondsCase cases[] = {
      {0, "1904-01-01 00:00:00"},         {86399, "1904-01-01 23:59:59"},
      {-1, "1903-12-31 23:59:59"},        {0.9, "1904-01-01 00:00:00"},
      {-0.5, "1903-12-31 23:59:59"},      {kSeconds1904To1970, "1970-01-01 00:00:00"},
      {3187382400.0, "2005-01-01 00:00:00"},
  };
  for (const SecondsCase& c : cases) {
    ObjectRef date = NewDate();
    // Fractions round down, towards the past, not towards zero: 0.9 stays in second 0, while -0.5
    // falls in the last second of 1903.
    dateTotalSecondsSetter(date.Get(), 0, c.seconds);
    EXPECT_EQ(c.expected, SQLDateTimeOf(date)) << c.seconds;
  }
}

TEST_F(DateTest, TheTenDaysOf1582DoNotExist) {
  ObjectRef date = DateAt(1582, 10, 4);
  // One day's worth of seconds after 4 October leads straight to 15 October, since the seconds run
  // on without a gap while the calendar skips ten dates.
  dateTotalSecondsSetter(date.Get(), 0, SecondsOf(date) + 86400);
  EXPECT_EQ("1582-10-15 00:00:00", SQLDateTimeOf(date));
  EXPECT_EQ(86400, SecondsOf(DateAt(1582, 10, 15)) - SecondsOf(DateAt(1582, 10, 4)));
  // Thursday 4 October was followed by Friday 15 October.
  EXPECT_EQ(5, dateFieldGetter(DateAt(1582, 10, 4).Get(), kDateDayOfWeek));
  // Days of the week count from Sunday as 1, so Thursday is 5 and Friday is 6.
  EXPECT_EQ(6, dateFieldGetter(DateAt(1582, 10, 15).Get(), kDateDayOfWeek));
}

TEST_F(DateTest, TotalSecondsThatNameNoDayAreHandledSafely) {
  ObjectRef date = DateAt(2004, 12, 25);
  // NaN leaves the date as it was, time included.
  dateTotalSecondsSetter(date.Get(), 0, NAN);
  EXPECT_EQ("2004-12-25 00:00:00", SQLDateTimeOf(date));
  for (double far : {1e300, -1e300, (double)INFINITY}) {
    dateTotalSecondsSetter(date.Get(), 0, far);
    // No value is checked for these totals; the test only asks that the setter and a read that
    // follows both return.
    dateFieldGetter(date.Get(), kDateYear);
  }
  // Fields far outside the calendar normalise and count without overflow.
  for (int32_t field : {kDateYear, kDateMonth, kDateDay}) {
    for (int32_t value : {INT32_MAX, INT32_MIN}) {
      ObjectRef far = DateAt(2004, 12, 25);
      dateFieldSetter(far.Get(), field, value);
      EXPECT_FALSE(isnan(SecondsOf(far)));
      // Building the long date makes the extreme fields pass through the text code as well;
      // TakeText takes over the string, whose content is not compared.
      TakeText(dateStringGetter(far.Get(), kLongDate));
    }
  }
}

struct DerivedCase {
  int32_t year, month, day;
  int32_t dayOfWeek, dayOfYear, weekOfYear;
};

// Weeks start on Sunday, and the days before the first Sunday form week 1. 1 January 2000 was a
// Saturday, so week 2 began the next day and Thursday the 6th lies in it. A year can therefore
// reach week 53, as 2004 and 2005 do here.
TEST_F(DateTest, DerivedFieldsComeFromTheCalendar) {
  const DerivedCase cases[] = {
      {2000, 1, 1, 7, 1, 1},    {2000, 1, 6, 5, 6, 2},   {2004, 12, 31, 6, 366, 53},
      {2005, 12, 31, 7, 365, 53}, {1, 1, 1, 7, 1, 1},    {1904, 1, 1, 6, 1, 1},
  };
  for (const DerivedCase& c : cases) {
    ObjectRef date = DateAt(c.year, c.month, c.day);
    EXPECT_EQ(c.dayOfWeek, dateFieldGetter(date.Get(), kDateDayOfWeek)) << c.year << c.day;
    EXPECT_EQ(c.dayOfYear, dateFieldGetter(date.Get(), kDateDayOfYear)) << c.year << c.day;
    EXPECT_EQ(c.weekOfYear, dateFieldGetter(date.Get(), kDateWeekOfYear)) << c.year << c.day;
  }
}

TEST_F(DateTest, FieldNumbersOutsideTheTableAreReported) {
  FailureCapture failures;
  ObjectRef date = DateAt(2004, 12, 25);
  dateFieldSetter(date.Get(), 9, 5);
  EXPECT_EQ(0, dateFieldGetter(date.Get(), 42));
  // The write to field 9 and the read of field 42 report one failure each; the read answers 0 and
  // the write changes nothing.
  EXPECT_EQ(2, failures.Count("Failure Condition: 0\n"));
  EXPECT_EQ("2004-12-25 00:00:00", SQLDateTimeOf(date));
}

struct TextCase {
  int32_t hour, minute, second;
  const char* shortTime;
  const char* longTime;
};

TEST_F(DateTest, TextFormsAreFixedEnglish) {
  ObjectRef date = DateAt(2004, 12, 5);
  const char* const dates[] = {"12/05/2004", "Sunday, December 05, 2004", "Sun, Dec 05, 2004"};
  // The kind doubles as the index into dates, so the three date kinds must run from 0 in the order
  // of that array.
  for (int32_t kind = kShortDate; kind <= kAbbreviatedDate; ++kind)
    EXPECT_EQ(dates[kind], TakeText(dateStringGetter(date.Get(), kind)));
  EXPECT_EQ("", TakeText(dateStringGetter(date.Get(), 9)));
  // Midnight is written as hour 00 with AM, not as 12, while noon is 12 PM and later hours drop by
  // 12: 13 becomes 01.
  const TextCase times[] = {
      {0, 0, 0, "00:00 AM", "00:00:00 AM"},
      {12, 0, 0, "12:00 PM", "12:00:00 PM"},
      {13, 5, 9, "01:05 PM", "01:05:09 PM"},
      {11, 59, 59, "11:59 AM", "11:59:59 AM"},
  };
  for (const TextCase& t : times) {
    ObjectRef at = DateAt(2004, 12, 5, t.hour, t.minute, t.second);
    EXPECT_EQ(t.shortTime, TakeText(dateStringGetter(at.Get(), kShortTime)));
    EXPECT_EQ(t.longTime, TakeText(dateStringGetter(at.Get(), kLongTime)));
  }
}

struct ParseCase {
  const char* text;
  const char* expected;  // nullptr: no date
};

// A time after the date is ignored, so 10:30 reads back as midnight. Two-digit years split at 69:
// 69 means 1969 and 04 means 2004. 31 February 2004 runs two days past the 29th and becomes 2
// March.
TEST_F(DateTest, ParseDateReadsTheKnownForms) {
  const ParseCase cases[] = {
      {"12/25/2004 10:30", "2004-12-25 00:00:00"},
      {"12/25/04", "2004-12-25 00:00:00"},
      {"1/2/69", "1969-01-02 00:00:00"},
      {"12-25-2004", "2004-12-25 00:00:00"},
      {"12.25.04", "2004-12-25 00:00:00"},
      {"25Dec2004", "2004-12-25 00:00:00"},
      {"25 Dec 04", "2004-12-25 00:00:00"},
      {"25.Dec.2004", "2004-12-25 00:00:00"},
      {"Dec 25, 2004", "2004-12-25 00:00:00"},
      {"December 25 2004", "2004-12-25 00:00:00"},
      {"Sat, Dec 25, 2004", "2004-12-25 00:00:00"},
      {"Sat Dec 25 04", "2004-12-25 00:00:00"},
      {"02/31/2004", "2004-03-02 00:00:00"},  // the C library takes any day up to 31
      {"", nullptr},
      {"next Tuesday", nullptr},
      {"13/25/2004", nullptr},
  };
  for (const ParseCase& c : cases) {
    ObjectRef keep = DateAt(1999, 9, 9);
    // The variable gets a reference of its own while keep goes on holding the date. Comparing the
    // two afterwards shows whether parseDate put a new object in the variable, as it must on
    // success, or left the old one there, as it must on failure.
    RuntimeObject* variable = keep.Extract();
    bool parsed = parseDate(string(c.text).Storage(), &variable);
    ObjectRef result = ObjectRef::Adopt(variable);
    EXPECT_EQ(c.expected != nullptr, parsed) << c.text;
    if (c.expected) {
      EXPECT_NE(keep, result) << c.text;
      EXPECT_EQ(c.expected, SQLDateTimeOf(result)) << c.text;
    } else {
      EXPECT_EQ(keep, result) << c.text;
    }
  }
  // A variable that holds nil is accepted too; no ObjectRef owns the new date, so its reference is
  // given up by hand.
  RuntimeObject* empty = nullptr;
  EXPECT_TRUE(parseDate(string("Dec 25, 2004").Storage(), &empty));
  RuntimeUnlockObject(empty);
}

TEST_F(DateTest, SQLTextsRoundTrip) {
  EXPECT_EQ("0045-03-07", TakeText(dateSQLDateGetter(DateAt(45, 3, 7).Get(), 0)));
  ObjectRef date = DateAt(2001, 2, 3, 4, 5, 6);
  EXPECT_EQ("2001-02-03 04:05:06", SQLDateTimeOf(date));
  // SQLDate takes the date part of a full text and the first two
  // characters of its day; the time stays.
  dateSQLDateSetter(date.Get(), 0, string("2004-12-25 10:11:12").Storage());
  EXPECT_EQ("2004-12-25 04:05:06", SQLDateTimeOf(date));
  dateSQLDateTimeSetter(date.Get(), 0, string("2010-07-08 09:10:11").Storage());
  EXPECT_EQ("2010-07-08 09:10:11", SQLDateTimeOf(date));
  // A text without a time part sets the time to midnight here, unlike SQLDate, which keeps it.
  dateSQLDateTimeSetter(date.Get(), 0, string("2011-01-31").Storage());
  EXPECT_EQ("2011-01-31 00:00:00", SQLDateTimeOf(date));
}

TEST_F(DateTest, MalformedSQLTextsRaiseAndChangeNothing) {
  ObjectRef date = DateAt(2001, 2, 3, 4, 5, 6);
  using Setter = void (*)(RuntimeObject*, int32_t, stringStorage*);
  // Too few parts, too many parts, an empty text, a time without seconds and wrong separators must
  // all be refused.
  const std::pair<Setter, const char*> cases[] = {
      {dateSQLDateSetter, "2004-12"},          {dateSQLDateSetter, ""},
      {dateSQLDateSetter, "2004-12-25-01"},    {dateSQLDateTimeSetter, "2004-12"},
      {dateSQLDateTimeSetter, "2004-12-25 10:11"}, {dateSQLDateTimeSetter, "2004/12/25 1:2:3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ("UnsupportedFormatException",
              RaisedClass([&] { c.first(date.Get(), 0, string(c.second).Storage()); }))
        << c.second;
    // The whole text is compared after each failure, so a setter that stored the year before it
    // met the bad part would be caught.
    EXPECT_EQ("2001-02-03 04:05:06", SQLDateTimeOf(date)) << c.second;
  }
}

TEST_F(DateTest, CompareOrdersByTotalSecondsWithNilFirst) {
  ObjectRef early = DateAt(2004, 1, 1), late = DateAt(2004, 1, 1, 0, 0, 1);
  ObjectRef same = DateAt(2004, 1, 1);
  EXPECT_EQ(0, DateCompare(nullptr, nullptr));
  EXPECT_EQ(-1, DateCompare(nullptr, early.Get()));
  EXPECT_EQ(1, DateCompare(early.Get(), nullptr));
  EXPECT_EQ(-1, DateCompare(early.Get(), late.Get()));
  EXPECT_EQ(1, DateCompare(late.Get(), early.Get()));
  // Two separate objects with the same total compare as equal; identity plays no part.
  EXPECT_EQ(0, DateCompare(early.Get(), same.Get()));
}

TEST_F(DateTest, NilAndEmptyDatesAnswerZero) {
  EXPECT_EQ(0, dateFieldGetter(nullptr, kDateYear));
  EXPECT_EQ(0.0, dateTotalSecondsGetter(nullptr, 0));
  // A nil date gives a nil string, not just an empty one.
  EXPECT_EQ(nullptr, dateStringGetter(nullptr, kShortDate));
  EXPECT_EQ(nullptr, dateSQLDateTimeGetter(nullptr, 0));
  dateFieldSetter(nullptr, kDateYear, 2000);
  dateSQLDateSetter(nullptr, 0, string("bad").Storage());
  ObjectRef date = NewDate();
  // Running the finalizer by hand leaves a live object with nothing behind it, and the getters
  // must then answer as they do for nil.
  DateFinalizer(date.Get());  // now without an implementation
  EXPECT_EQ(0, dateFieldGetter(date.Get(), kDateYear));
  EXPECT_EQ("", TakeText(dateSQLDateGetter(date.Get(), 0)));
}

// Here the implementation is used without a Date object around it, so the test owns it and deletes
// it through the base class.
TEST_F(DateTest, AnImplementationOnItsOwnStartsAtTheCurrentTime) {
  DateImp* imp = DateImpCreate();
  double expected = (double)time(nullptr) + 3 * 3600 + kSeconds1904To1970;
  EXPECT_NEAR(expected, imp->GetTotalSeconds(), 2.0);
  delete imp;
}

TEST_F(DateTest, VariantsHoldConvertAndHashDates) {
  ObjectRef date = NewDate();
  dateTotalSecondsSetter(date.Get(), 0, 1000);
  EXPECT_EQ(7, VarType(date.Get()));
  EXPECT_EQ(1000, variantToInt(date.Get()));
  EXPECT_TRUE(variantToBoolean(date.Get()));
  // 1000 seconds are 16 minutes and 40 seconds past the start of 1904.
  EXPECT_EQ("1904-01-01 00:16:40", TakeText(variantToString(date.Get())));
  ObjectRef twin = NewDate();
  dateTotalSecondsSetter(twin.Get(), 0, 1000);
  // Dates that compare as equal must also hash alike, or a hashed lookup with an equal date would
  // miss.
  EXPECT_EQ(VariantHash(date.Get()), VariantHash(twin.Get()));
  EXPECT_EQ(0, VariantCompare(date.Get(), twin.Get()));
  ObjectRef text = ObjectRef::Adopt(stringToVariant(string("2004-12-25 10:11:12").Storage()));
  ObjectRef converted = ObjectRef::Adopt(VariantToDate(text.Get()));
  EXPECT_EQ("2004-12-25 10:11:12", SQLDateTimeOf(converted));
}

TEST_F(DateTest, SupportRoutinesForOtherSubsystems) {
  // February 2004 has 29 days, so day 30 carries over to 1 March.
  ObjectRef full = ObjectRef::Adopt(DateNewFromFields(2004, 2, 30, 1, 2, 3));
  EXPECT_EQ("2004-03-01 01:02:03", SQLDateTimeOf(full));
  // Year 0 lies outside the calendar, so only the hour is checked for this date.
  ObjectRef timeOnly = ObjectRef::Adopt(DateNewFromFields(0, 2, 30, 4, 5, 6));
  EXPECT_EQ(4, dateFieldGetter(timeOnly.Get(), kDateHour));
  ObjectRef fromText =
      ObjectRef::Adopt(DateNewFromSQLDateTime(string("1999-12-31 23:59:58").Storage()));
  EXPECT_EQ("1999-12-31 23:59:58", TakeText(DateGetSQLDateTime(fromText.Get())));
}

}  // namespace
