// How one comparison of a condition judges one value: the SQL front end
// (over the rows of a join) and the built-in engine's filter (over stored
// rows) both call it, so that both keep the same rows. Each decodes its
// value into a SqlComparand from wherever it lies (machine order in a
// cursor's value, big-endian in a row record); the literal of the
// comparison is read once into a SqlLiteral.
//
// A new scalar function of the conditions is one evaluation case in
// SqlApplyFunction (and one parse row in the front end's function table).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "database/engine/BoundCondition.h"
#include "database/engine/EngineRecords.h"

class string;

// "year-month-day", optionally followed by a blank and anything.
bool ParseDate(const string& text, int16_t date[3]);
// "hour:minute[:second]", optionally after a date and a blank.
bool ParseTime(const string& text, int16_t time[3]);

// Whether the type's bytes are text to the comparisons.
bool SqlIsTextType(uint8_t type);

// v op c for the six ordering operators; false for any other code.
template <typename T>
bool SqlCompareOp(int32_t op, T v, T c) {
  switch (op) {
    case kSqlEqual: return v == c;
    case kSqlLess: return v < c;
    case kSqlGreater: return v > c;
    case kSqlNotGreater: return v <= c;
    case kSqlNotLess: return v >= c;
    case kSqlNotEqual: return v != c;
    default: return false;
  }
}

// A value decoded for the comparisons.
struct SqlComparand {
  uint8_t type = kDbTypeNull;  // no value
  double number = 0;           // SmallInt, Integer, Float (its single value), Double
  int16_t parts[6] = {0, 0, 0, 0, 0, 0};  // Date, Time: 3; TimeStamp: 6
  bool truth = false;                     // Boolean
  const char* text = nullptr;             // the text types: their bytes
  size_t length = 0;
};

// The literal of a comparison, read once for the type of the column it is
// compared with (0: any).
struct SqlLiteral {
  std::string text;
  double number = 0;  // the text as Val reads it
  bool truth = false;  // "true" (any case), or a number not 0 unless "false"
  bool hasDate = false, hasTime = false;
  int16_t date[3] = {0, 0, 0};
  int16_t time[3] = {0, 0, 0};
  void Read(const std::string& literal, uint8_t columnType);
};

// The condition's function applied to a text value (kSqlUpper, kSqlLower,
// kSqlTrim; any other code leaves it as it is).
std::string SqlApplyFunction(const std::string& value, int32_t function);

// Whether the value satisfies "value op literal" with the function applied
// to a text value: numbers compare by value (a Float column with the
// literal at its own precision, so f = 0.1 finds 0.1), dates and times by
// their parts (a timestamp's six against a date and a time in the text),
// booleans as truths, texts byte by byte (LIKE with "%" and "_"). No value
// satisfies only IS NULL, any value only IS NOT NULL.
bool SqlSatisfies(const SqlComparand& v, int32_t op, int32_t function, const SqlLiteral& c);
