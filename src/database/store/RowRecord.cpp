/*
 * Validates a row by walking its entries.
 */
#include "database/store/RowRecord.h"

#include "database/store/BlockLayout.h"

namespace qndb {

bool RowIsWellFormed(const uint8_t* record, uint32_t length) {
  RowReader reader(record, length);
  ColumnEntry e;
  while (reader.Next(&e)) {
  }
  // Next returns false at the end and at damage alike.
  return !reader.Damaged();
}

}  // namespace qndb
