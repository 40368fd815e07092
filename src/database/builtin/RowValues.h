// Rows built from typed values held in a caller's buffer, and search keys
// built from the same values. A descriptor names a column, its type and the
// offset of its slot in the buffer. Slots by type: 2 an int16_t; 3, 15, 16
// an int32_t (a BLOB id for 15 and 16); 5 and 14 a `string`; 6 a float;
// 7 a double; 8 and 9 three int16_t; 12 one byte (0 or 1).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

struct qndbValueDescriptor {
  uint32_t column;
  uint32_t type;
  int16_t offset;
};

// Appends the column entry of the descriptor's value (column id, type,
// big-endian value; a length word before a text's bytes); false, nothing
// appended, for a type rows do not hold.
bool AppendRowEntry(std::vector<uint8_t>* row, const void* values, const qndbValueDescriptor& d);
// A row record (head zeroed: AddRow stamps it) with one entry per
// descriptor of a known type, in descriptor order. *record is new[]'d.
// False when the row would be longer than a record length can say.
bool BuildRowRecord(const void* values, const qndbValueDescriptor* descriptors, uint32_t count,
                    uint8_t** record, uint32_t* length);
// The key of the values for the key columns (a column without descriptor
// is null): equal to the key of the row BuildRowRecord makes from them.
bool BuildKeyFromValues(std::string* key, const void* values,
                        const qndbValueDescriptor* descriptors, uint32_t count,
                        const uint8_t* keyColumns, uint32_t keyCount);
