// The copy of a SELECT's condition that a join hands the engine for each
// of its tables (SqlBindCondition, SqlJoin.h), and what the join keeps of
// a copy from one row of the tables before it to the next: the
// comparisons whose values those rows gave (BoundSlot), to be filled in
// again. Shared by the files of the join stage only.
#pragma once
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "database/sql/SqlJoin.h"

namespace sqljoin {

// The place of the table of that name or alias in the FROM list; -1 for
// none.
int32_t TableIndex(const SqlSelect& select, const std::string& name);

// A whole number's value (SmallInt, Integer), for the comparisons that
// need no text.
inline bool WholeNumber(const SqlValue& v, int32_t* n) {
  if (v.type == kDbTypeSmallInt) {
    int16_t s;
    memcpy(&s, v.bytes.data(), 2);
    *n = s;
    return true;
  }
  if (v.type != kDbTypeInteger) return false;
  memcpy(n, v.bytes.data(), 4);
  return true;
}

// SqlValueText, with whole numbers written without the formatting of
// doubles (the same digits).
std::string ValueText(const SqlValue& v);

// A condition's copy for one table kept from one row of the tables before
// it to the next: the comparisons whose values those rows gave, to be
// filled in again.
struct BoundSlot {
  SqlBoundCondition* node;
  int32_t table, column;  // where the value is read
  const SqlCondition* source;
  bool mirrored;          // the table's column stands on the right
  bool whole;             // the value is a whole number
  bool top = false;       // in the chain of ANDs at the top of the condition
  bool innerWhole = false;  // the table's column was met holding whole numbers
};

// What a copy for a table is made with: the statement, the table's place,
// the engine's last function, the current rows of the tables before it.
struct Binding {
  const SqlSelect& select;
  int32_t table;
  int32_t lastFunction;
  SqlCurrentValue current;
  void* context;
  // Where a kept copy notes its values' comparisons (none: not kept), and
  // whether a comparison was left out for its value (no current row, or
  // NULL): the copy's shape then depends on the values.
  std::vector<BoundSlot>* slots = nullptr;
  bool shapeByValues = false;
};

// The copy of the condition (a tree of its nodes, or none) for b's table.
SqlBoundCondition* Bind(Binding& b, const SqlCondition* node);

}  // namespace sqljoin
