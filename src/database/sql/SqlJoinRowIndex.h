// The row index of a join's inner table (RowIndex).
#pragma once
#include <stdint.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "database/sql/SqlValue.h"

namespace sqljoin {

// The rows of an inner table under the value of its column in an
// equality with a table before it: built with one walk over the table, for
// a table read again for each row of the tables before it, in place of a
// walk over the whole table each time. The rows' keys in the table's
// order; under each value the rows that may equal it: numbers by their
// value (floats apart, as a float compares), texts by their bytes, and the
// rows of other types under every value. Only a sieve: the engine's filter
// (the table's condition with the current values) and the whole condition
// still decide each row, which the index's rows keep in the table's order.
struct RowIndex {
  int32_t column = -1;  // the inner table's column (its cursor's place)
  int32_t otherTable = -1, otherColumn = -1;
  bool built = false;
  // The rows' keys rise in the table's order: a seek finds each row by its
  // key. Rows replaced by an update may stand out of that order; the index
  // then does not serve.
  bool ordered = true;
  uint64_t mark = 0;  // the engine's change mark when it was built
  std::vector<std::string> keys;
  std::unordered_map<double, std::vector<uint32_t>> numbers, floats;
  std::unordered_map<std::string, std::vector<uint32_t>> texts;
  std::vector<uint32_t> others;
  // The rows that may join the current rows of the tables before it.
  std::vector<uint32_t> candidates;
  size_t next = 0;

  void Clear() {
    keys.clear();
    numbers.clear();
    floats.clear();
    texts.clear();
    others.clear();
    built = false;
    ordered = true;
  }
  void Add(const std::string& key, const SqlValue& v);
  // The rows that may equal the text of the other side's value.
  void Find(const std::string& text);
};

}  // namespace sqljoin
