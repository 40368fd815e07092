// Dates: the free-text reader (ParseDate), the SQL text forms, the fields
// with any 32-bit values, total seconds of any double, and TimeSprintf with
// any pattern, fields and buffer size. A parsed date has its fields in
// range; fields read back in range after any setting; whole total seconds
// within the supported span read back as set; the SQL text of a date reads
// back as the same text; TimeSprintf stays inside its buffer (guard bytes
// behind it stay as they were), answers the length it wrote, at most 1023,
// and 0 exactly when the text does not fit.
#include <math.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "FuzzText.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/dates/Date.h"
#include "builtins/dates/DateCalendar.h"
#include "builtins/dates/DateImp.h"
#include "builtins/dates/DateParse.h"
#include "builtins/dates/TimeSprintf.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

using fuzz::Bytes;

// The hook in Raises captures nothing, so its count lives here. Each Raises call starts it again
// from 0, so calls must not nest.
int gRaised = 0;

// Runs f with raised exceptions counted instead of unwound (nobody handles
// them here).
template <typename F>
int Raises(F f) {
  // The hooks apply to the whole program, so they are set just before f and cleared straight after
  // it; a raise outside f is then not counted here.
  gRaised = 0;
  SetRaiseExceptionHook([](RuntimeObject*) { gRaised++; });
  SetUnhandledExceptionHandler([](RuntimeObject*) {});
  f();
  SetRaiseExceptionHook(nullptr);
  SetUnhandledExceptionHandler(nullptr);
  return gRaised;
}

// Month, weekday and day of year count from 1 here, unlike in struct tm. Call it only when the
// year is in a span where these ranges hold; Fields tests for that first.
void CheckFields(DateImp* imp, const char* after) {
  int32_t month = imp->GetField(kDateMonth), day = imp->GetField(kDateDay);
  std::string where = std::string(" after ") + after;
  FUZZ_CHECK(month >= 1 && month <= 12, "month " + std::to_string(month) + where);
  FUZZ_CHECK(day >= 1 && day <= 31, "day " + std::to_string(day) + where);
  int32_t weekday = imp->GetField(kDateDayOfWeek), yday = imp->GetField(kDateDayOfYear);
  FUZZ_CHECK(weekday >= 1 && weekday <= 7, "day of week " + std::to_string(weekday) + where);
  FUZZ_CHECK(yday >= 1 && yday <= 366, "day of year " + std::to_string(yday) + where);
  // A leap year whose first day ends a week touches 54 weeks: 1 day, 52 full weeks and 1 day make
  // 366.
  int32_t week = imp->GetField(kDateWeekOfYear);
  FUZZ_CHECK(week >= 1 && week <= 54, "week " + std::to_string(week) + where);
  // Stepping through the kinds relies on the format constants being consecutive, from kShortDate
  // to kLongTime.
  for (int32_t kind = kShortDate; kind <= kLongTime; kind++) {
    string text = imp->FormatDate(kind);
    fuzz::CheckResultRecord(text.Storage(), "FormatDate");
    FUZZ_CHECK(text.Length() <= 1023, "FormatDate too long");
  }
  // Days stay below 40, so each month and day pair has its own number: 25 December gives 12 * 40 +
  // 25 = 505.
  fuzz::Feature(1, (uint32_t)month * 40 + (uint32_t)day);
}

// Reads the same text by two routes, ParseDateFields and parseDate, which must agree on whether it
// is a date. The text is labelled ISO Latin-1 (513), where any byte is a character, so no input is
// malformed as text.
void ParseText(const std::string& bytes) {
  string text(bytes.data(), (int32_t)bytes.size(), 513);
  struct tm fields;
  // The fill is not zero, so that a failed parse that merely clears a field shows up in the
  // comparison below.
  memset(&fields, 0x5A, sizeof fields);
  struct tm untouched = fields;
  bool parsed = ParseDateFields(text, &fields);
  if (parsed) {
    FUZZ_CHECK(fields.tm_mon >= 0 && fields.tm_mon <= 11, "a parsed month out of range");
    FUZZ_CHECK(fields.tm_mday >= 1 && fields.tm_mday <= 31, "a parsed day out of range");
    FUZZ_CHECK(fields.tm_hour == 0 && fields.tm_min == 0 && fields.tm_sec == 0,
               "a parsed date has a time");
  } else {
    FUZZ_CHECK(memcmp(&fields, &untouched, sizeof fields) == 0, "a failed parse changed *out");
  }
  RuntimeObject* date = DefinitionNewInstance(DateClassDefinition());
  FUZZ_CHECK(parseDate(text.Storage(), &date) == parsed, "ParseDate and the reader disagree");
  if (parsed) CheckFields(DateImpOf(date), "ParseDate");
  RuntimeUnlockObject(date);
  // The low byte of the year tells parsed dates apart: a tm_year of 104 gives 1 + 2 * 104 = 209,
  // and a failed parse gives 0.
  fuzz::Feature(2, (uint32_t)parsed + 2 * (uint32_t)(parsed ? fields.tm_year & 0xFF : 0));
}

// Expands one pattern twice, into a buffer of the input's size and into one of 1024 bytes, and
// derives from the second what the first had to answer. It reads the pattern, eight fields and the
// size, in the order Generate writes them.
void Sprintf(fuzz::Reader& r) {
  std::string pattern = r.Text(300);
  struct tm fields;
  memset(&fields, 0, sizeof fields);
  int* values[] = {&fields.tm_year, &fields.tm_mon, &fields.tm_mday, &fields.tm_hour,
                   &fields.tm_min,  &fields.tm_sec, &fields.tm_wday, &fields.tm_yday};
  // The narrow form is signed, so the byte 0xFF gives -1; values just outside a field's range come
  // up often this way.
  for (int* v : values) *v = r.Bool() ? r.I32() : (int32_t)(int8_t)r.Byte();
  // Sizes run from 0 to 1199, so they include no room at all and more room than the longest answer
  // needs.
  size_t size = r.U16() % 1200;
  constexpr size_t kGuard = 32;
  std::vector<char> buffer(size + kGuard, (char)0xA5);
  int32_t n = TimeSprintf(buffer.data(), size, pattern.c_str(), &fields);
  for (size_t i = size; i < size + kGuard; i++)
    FUZZ_CHECK((unsigned char)buffer[i] == 0xA5, "TimeSprintf wrote past its buffer of " +
                                                     std::to_string(size) + " bytes");
  FUZZ_CHECK(n >= 0 && n <= 1023, "TimeSprintf answered " + std::to_string(n));
  if (n > 0) {
    FUZZ_CHECK((size_t)n < size && buffer[(size_t)n] == 0, "TimeSprintf's length and its text");
    FUZZ_CHECK(strlen(buffer.data()) == (size_t)n, "TimeSprintf wrote a zero inside its text");
  }
  // The buffer started as all 0xA5, so a zero found here was written by the call. It is required
  // even when the answer is 0.
  if (size > 0) FUZZ_CHECK(memchr(buffer.data(), 0, size) != nullptr, "no terminating zero");
  // A buffer of 1024 bytes holds every expansion: one that gave 0 there has
  // an empty expansion, which a small buffer gives too.
  std::vector<char> big(1024);
  int32_t whole = TimeSprintf(big.data(), big.size(), pattern.c_str(), &fields);
  // The terminating zero needs a byte of its own: for a text of 10, a size of 11 must answer 10
  // and a size of 10 must answer 0.
  if (whole > 0 && (size_t)whole < size) FUZZ_CHECK(n == whole, "more room, another length");
  if ((size_t)whole >= size) FUZZ_CHECK(n == 0, "a text that does not fit has a length");
  if (n > 0) FUZZ_CHECK(memcmp(big.data(), buffer.data(), (size_t)n) == 0, "another text");
  // Lengths are grouped by 16, so that not every new length joins the corpus: a whole length of 40
  // that fitted gives 1 + 2 * 2 = 5.
  fuzz::Feature(3, (uint32_t)(n > 0) + 2 * (uint32_t)(whole / 16));
}

void Fields(fuzz::Reader& r) {
  DateImp* imp = DateImpCreate();
  int steps = 1 + r.Byte() % 6;
  for (int i = 0; i < steps; i++) {
    int32_t field = (int32_t)(r.Byte() % 9);
    // The value is read before the read-only field is skipped, so each step uses up its bytes and
    // later steps stay aligned with what Generate wrote.
    int32_t value = r.Bool() ? r.I32() : (int32_t)(int16_t)r.U16();
    if (field == kDateWeekOfYear) continue;  // read only
    imp->SetField(field, value);
    // A year within the calendar's span keeps its field reads in range.
  }
  int32_t year = imp->GetField(kDateYear);
  if (year >= 1 && year < 2000000) CheckFields(imp, "SetField");
  if (r.Bool()) {
    double seconds = r.Bool() ? r.Double() : (double)r.I32() * (1 + r.Byte());
    imp->SetTotalSeconds(seconds);
    double back = imp->GetTotalSeconds();
    // The calendar counts days from 1 January of the year 1.
    double first = (1.0 - EpochDayNumber()) * 86400.0;
    // The upper bound, 3.0e8 days, is about 2.6e13 seconds. That is far below 2^53, so a double
    // holds each whole second exactly and the check below can ask for equality. Fractions need not
    // survive.
    bool inSpan = isfinite(seconds) && seconds >= first && seconds < 86400.0 * 3.0e8;
    if (inSpan && seconds == floor(seconds))
      FUZZ_CHECK(back == seconds, "total seconds " + std::to_string(seconds) + " read back as " +
                                      std::to_string(back));
    if (inSpan) {
      CheckFields(imp, "SetTotalSeconds");
      int32_t h = imp->GetField(kDateHour), m = imp->GetField(kDateMinute),
              s = imp->GetField(kDateSecond);
      FUZZ_CHECK(h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59,
                 "time fields out of range after SetTotalSeconds");
    }
  }
  delete imp;
  fuzz::Feature(4, (uint32_t)steps);
}

// Sets a date by one of the two SQL setters, then reads it with the date-time getter even if the
// setter raised, since the record must be sound either way. The round trip is asked only of years
// 0 to 9999 set without a raise, and uses the date-time setter because that is the form the getter
// gave.
void SQLText(const std::string& bytes, bool withTime) {
  RuntimeObject* date = DefinitionNewInstance(DateClassDefinition());
  string text(bytes.data(), (int32_t)bytes.size(), kEncodingASCII);
  auto setter = withTime ? dateSQLDateTimeSetter : dateSQLDateSetter;
  int raised = Raises([&] { setter(date, 0, text.Storage()); });
  string sql = fuzz::TakeResult(dateSQLDateTimeGetter(date, 0), "SQLDateTime");
  int32_t year = DateImpOf(date)->GetField(kDateYear);
  if (!raised && year >= 0 && year <= 9999) {
    // The text of a date sets the same date.
    RuntimeObject* again = DefinitionNewInstance(DateClassDefinition());
    FUZZ_CHECK(Raises([&] { dateSQLDateTimeSetter(again, 0, sql.Storage()); }) == 0,
               "the SQL text of a date does not read: " + Bytes(sql));
    string sql2 = fuzz::TakeResult(dateSQLDateTimeGetter(again, 0), "SQLDateTime");
    FUZZ_CHECK(Bytes(sql2) == Bytes(sql), "SQL text " + Bytes(sql) + " read back as " + Bytes(sql2));
    RuntimeUnlockObject(again);
  }
  RuntimeUnlockObject(date);
  // For 2004 set with a time and no raise this is 2 + 4 * 212 = 850, as 2004 & 0xFF is 212.
  fuzz::Feature(5, (uint32_t)raised + 2 * (uint32_t)withTime + 4 * (uint32_t)(year & 0xFF));
}

// The case numbers are shared with Generate and TextSeed, and saved inputs hold them too, so
// renumbering changes what an old input replays. Choice takes the byte modulo 5, so every input
// lands in a case.
void Run(fuzz::Reader& r) {
  switch (r.Choice(5)) {
    case 0: ParseText(r.Text(200)); break;
    case 1: Sprintf(r); break;
    case 2: Fields(r); break;
    case 3: SQLText(r.Text(100), false); break;
    case 4: SQLText(r.Text(100), true); break;
  }
}

const char* const kDatePieces[] = {"1", "12", "31", "2004", "04", "/", "-", ".", " ", ", ",
                                   "Jan", "December", "Mon", "Tuesday", ":", "99", "0", "-1",
                                   "2147483647", "1999-12-31", "23:59:59", "%"};
// The lone "%" joins whatever piece follows, so "%" and "text" make "%t"; as the last piece it
// ends the pattern in mid-conversion.
const char* const kPatternPieces[] = {"%Y", "%y", "%m", "%d", "%e", "%H", "%I", "%M", "%S", "%p",
                                      "%A", "%a", "%B", "%b", "%j", "%U", "%W", "%w", "%c", "%x",
                                      "%X", "%%", "%", "%Q", " ", "-", "text", "%C"};

// Joins 0 to most - 1 random pieces; most must be above 0. With 8, the longest date text is 7
// pieces of 10 characters, within the 100 bytes SQLText is given.
std::string Pieces(fuzz::Random& random, const char* const* pieces, size_t count, int most) {
  std::string s;
  int n = (int)random.Below((uint32_t)most);
  for (int i = 0; i < n; i++) s += pieces[random.Below((uint32_t)count)];
  return s;
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  uint32_t kind = random.Below(5);
  w.Choice(5, kind);
  switch (kind) {
    case 0:
    case 3:
    case 4:
      w.Text(Pieces(random, kDatePieces, sizeof kDatePieces / sizeof *kDatePieces, 8));
      break;
    case 1:
      w.Text(Pieces(random, kPatternPieces, sizeof kPatternPieces / sizeof *kPatternPieces,
                    random.OneIn(10) ? 200 : 10));
      // One flag and value for each of the eight fields Sprintf reads; a different count would
      // shift the buffer size behind them.
      for (int i = 0; i < 8; i++) {
        bool wide = random.OneIn(5);
        w.Bool(wide);
        if (wide) w.I32((int32_t)random.Next());
        else w.Byte((uint8_t)random.Below(70));
      }
      w.U16((uint16_t)(random.OneIn(3) ? random.Below(40) : random.Below(1200)));
      break;
    default: {
      int steps = 1 + (int)random.Below(6);
      // Fields adds the 1 back: 3 steps are written as 2 and read as 1 + 2 % 6 = 3.
      w.Byte((uint8_t)(steps - 1));
      for (int i = 0; i < steps; i++) {
        w.Byte((uint8_t)random.Below(9));
        // Days and months far out of range take a while to normalise.
        bool wide = random.OneIn(32);
        w.Bool(wide);
        if (wide) w.I32((int32_t)random.Next());
        else w.U16((uint16_t)(random.Below(4000) - 100));
      }
      w.Bool(random.OneIn(2));
      // Picks between a double and a scaled integer. The bytes after it are written in either
      // case, and Fields reads its double from that point when the flag is set.
      w.Bool(random.OneIn(3));
      w.I32((int32_t)random.Next());
      w.Byte((uint8_t)random.Below(256));
      break;
    }
  }
}

// Fits only kinds 0, 3 and 4, whose input is a single text after the choice.
std::string TextSeed(uint32_t kind, const char* text) {
  fuzz::Writer w;
  w.Choice(5, kind);
  w.Text(text);
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_dates";
  // The runs create instances of the date class, so the built-ins are registered before the first
  // one.
  h.setUp = [] { RegisterBuiltinsLayer(); };
  h.generate = Generate;
  h.run = Run;
  h.seeds = {TextSeed(0, "12/25/2004"),         TextSeed(0, "Saturday, December 25, 2004"),
             TextSeed(0, "25 Dec 04"),          TextSeed(3, "2004-12-25"),
             TextSeed(4, "2004-12-25 10:11:12"), TextSeed(4, "99999-99-99 99:99:99"),
             TextSeed(3, "-2147483648-1-1")};
  h.dictionary = {"%Y", "%m", "%d", "%A", "%B", "Jan", "Dec", "/", "-", ":", "2004"};
  return fuzz::Main(argc, argv, h);
}
