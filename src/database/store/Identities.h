// The random values that bind a journal to its database file: the
// database's identity, made with the file, and a tag for each transaction
// that begins in its header. Two files, or two states of one file, that
// reach the same transaction number still differ in them.
#pragma once
#include <stdint.h>

#include "database/store/DatabaseFileFormat.h"

namespace qndb {

// A new identity, never all zeros (the value of files made without one).
void NewDatabaseIdentity(uint8_t identity[QN_DB_IDENTITY_LENGTH]);
bool HasIdentity(const uint8_t identity[QN_DB_IDENTITY_LENGTH]);
// A new transaction tag, never 0.
uint32_t NewTransactionTag();

}  // namespace qndb
