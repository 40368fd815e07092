/*
 * Sorts each inner row's number into a list by how its value compares, then gathers the lists one
 * outer value may match into candidates, in table order.
 */
#include "database/sql/SqlJoinRowIndex.h"

#include <algorithm>

#include "builtins/text/NumberText.h"
#include "support/strings/String.h"

namespace sqljoin {

void RowIndex::Add(const std::string& key, const SqlValue& v) {
  uint32_t row = (uint32_t)keys.size();
  // An equal key clears it too, as keys must rise strictly.
  if (row > 0 && !(keys.back() < key)) ordered = false;
  keys.push_back(key);
  double n;
  if (v.IsNull()) return;  // equals nothing
  if (v.type == kDbTypeFloat && SqlValueNumber(v, &n)) floats[n].push_back(row);
  else if (v.type != kDbTypeFloat && SqlValueNumber(v, &n)) numbers[n].push_back(row);
  else if (v.type == kDbTypeText) texts[v.bytes].push_back(row);
  else others.push_back(row);
}
// The rows that may equal the text of the other side's value.
void RowIndex::Find(const std::string& text) {
  candidates.clear();
  next = 0;
  double n = ValCore(string(text.data(), (int32_t)text.size()));
  const std::vector<uint32_t>* lists[4] = {nullptr, nullptr, nullptr, &others};
  auto number = numbers.find(n);
  if (number != numbers.end()) lists[0] = &number->second;
  // A float's 0.1 widens to about 0.100000001, so n is rounded to float first or the two would
  // miss.
  auto single = floats.find((double)(float)n);
  if (single != floats.end()) lists[1] = &single->second;
  auto bytes = texts.find(text);
  if (bytes != texts.end()) lists[2] = &bytes->second;
  int found = 0;
  for (const std::vector<uint32_t>* list : lists)
    if (list && !list->empty()) {
      candidates.insert(candidates.end(), list->begin(), list->end());
      found++;
    }
  // Add puts a row in one list at most, in rising order, so only a mix of lists needs sorting.
  if (found > 1) std::sort(candidates.begin(), candidates.end());
}

}  // namespace sqljoin
