// The row a table of the built-in engine stands on, as its cursor kept it
// when the walk met it: a copy of the row, with where each column's value
// lies in it. The SQL front end and the field getters read a table's values
// from it, inline, without the cursor's calls; they see this record, never
// the cursor, the tree or the file.
//
// Whether the copy still is the row is said here once
// (QndbKeptRowStands): while the walk's tree stands where it stood when the
// row was kept (no move of its own, no blocks of the file moved under it,
// no rollback: each changes the tree's place) and no row of the file was
// added or replaced since, nor a transaction ended (the file's change
// mark). The engine fills in the words it watches for that: pointers to
// the file's and the tree's own, taken when the cursor opens and when a
// row is kept. A row another statement took away (deleted, or moved to
// another key) leaves the tree before the row after it: the copy is then
// what is left of it, for the cursor's own reads (TableCursor.cpp).
#pragma once
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "database/engine/EngineRecords.h"
#include "support/memory/Toolbox.h"
#include "support/strings/String.h"

struct qndbTableCursor;

// A column a table cursor answers: its name (empty for a column asked for
// by name), its index in the table and its type.
struct qndbResultColumn {
  string name;
  int32_t index;
  uint32_t type;
};

struct qndbKeptRow {
  qndbTableCursor* cursor = nullptr;  // whose row it is
  // The cursor's columns (they stay while it lives).
  const qndbResultColumn* columns = nullptr;
  uint32_t columnCount = 0;

  // Watched for as long as the cursor lives (the file outlives it): the
  // file's transaction and next record id (its change mark), and what the
  // cursor's next step must deal with first (QndbWatchFile): an error, a
  // rollback to come, a rollback's reason.
  const uint32_t* transaction = nullptr;
  const uint32_t* recordIds = nullptr;
  const int32_t* errorCode = nullptr;
  const std::string* errorMessage = nullptr;
  const bool* mustRollBack = nullptr;
  const int32_t* reasonCode = nullptr;

  // The walk's tree's place when the row was kept (null: no row kept; the
  // tree lives while one is), and the change mark's two words then.
  const uint64_t* place = nullptr;
  uint64_t placeThen = 0;
  uint32_t transactionThen = 0;
  uint32_t recordIdsThen = 0;

  // What a value read through the cursor still holds until ReleaseValue:
  // the row's block pinned, a BLOB's bytes.
  bool pinned = false;
  QN::Handle blob = nullptr;

  // The copy, and for each column its first entry in it (seen equal to
  // stamp: the row has one).
  std::vector<uint8_t> bytes;
  uint32_t stamp = 0;
  uint32_t seen[256] = {};
  uint32_t at[256];
  uint32_t length[256];
  uint8_t type[256];
  uint8_t number[8];  // a number handed out, in the machine's order
};

// The file's change mark: a number that changes whenever the engine adds or
// replaces a row (each takes an id from the file's counter) or a transaction
// ends. What was read of a table stays true while it is the same (deleted
// rows aside).
inline uint64_t QndbKeptRowChangeMark(const qndbKeptRow* row) {
  return (uint64_t)*row->transaction << 32 | *row->recordIds;
}

// The row the walk stands on was kept (its copy and its columns' places
// made): its tree's place word, and the change mark as it is.
inline void QndbKeptRowTaken(qndbKeptRow* row, const uint64_t* place) {
  row->place = place;
  row->placeThen = *place;
  row->transactionThen = *row->transaction;
  row->recordIdsThen = *row->recordIds;
}
inline void QndbKeptRowDropped(qndbKeptRow* row) { row->place = nullptr; }

// Whether the kept row is still the row the file holds where the walk
// stands.
inline bool QndbKeptRowStands(const qndbKeptRow* row) {
  return row->place && *row->place == row->placeThen &&
         *row->recordIds == row->recordIdsThen && *row->transaction == row->transactionThen;
}

// An error, or a rollback's reason, that the cursor's next step deals with
// first: a value is then read through the cursor.
inline bool QndbKeptRowFileNeedsWatching(const qndbKeptRow* row) {
  return *row->errorCode || !row->errorMessage->empty() || *row->mustRollBack ||
         *row->reasonCode;
}

// A stored value as the cursor hands it out: a number (big-endian in the
// row, as are the ids of BLOB types 15 and 16) converted into the 8 bytes
// of number, any other value where it lies.
inline __attribute__((always_inline)) const void* QndbKeptEntryValue(uint8_t type,
                                                                     const uint8_t* value,
                                                                     uint8_t* number) {
  switch (type) {
    case kDbTypeSmallInt: {
      uint16_t v;
      memcpy(&v, value, 2);
      v = __builtin_bswap16(v);
      memcpy(number, &v, 2);
      return number;
    }
    case kDbTypeInteger:
    case kDbTypeFloat:
    case kDbTypeLongVarChar:
    case kDbTypeLongVarBinary: {
      uint32_t v;
      memcpy(&v, value, 4);
      v = __builtin_bswap32(v);
      memcpy(number, &v, 4);
      return number;
    }
    case kDbTypeDouble: {
      uint64_t v;
      memcpy(&v, value, 8);
      v = __builtin_bswap64(v);
      memcpy(number, &v, 8);
      return number;
    }
    default:
      return value;
  }
}

// The kept row's entry for a table column, as the cursor hands it out
// (type 0 when the row has none).
inline void QndbReadKeptRow(qndbKeptRow* row, uint32_t column, uint32_t* type,
                            const void** value, uint32_t* length) {
  if (row->seen[column] != row->stamp) {
    *type = 0;
    *value = nullptr;
    *length = 0;
    return;
  }
  uint8_t t = row->type[column];
  *type = t;
  *length = row->length[column];
  *value = QndbKeptEntryValue(t, row->bytes.data() + row->at[column], row->number);
}

// Result column i of the kept row as QndbCursorColumnValue hands it out,
// when the row stands, the file has nothing to deal with, no value read
// before is held, and the value is no BLOB and has its column's own type
// (or is missing: type 0). False for everything else: QndbKeptRowRead
// then. Inline: the field getters read every value of every row here.
inline bool QndbKeptRowValue(qndbKeptRow* row, int32_t i, const void** value, uint8_t* type,
                             int32_t* length) {
  if (row->pinned || row->blob || (uint32_t)i >= row->columnCount || !QndbKeptRowStands(row) ||
      QndbKeptRowFileNeedsWatching(row))
    return false;
  const qndbResultColumn& rc = row->columns[i];
  uint32_t column = (uint32_t)rc.index;
  if (row->seen[column] != row->stamp) {
    *value = nullptr;
    *type = 0;
    *length = 0;
    return true;
  }
  // A BLOB is read from its chain, and a value of another type than its
  // column's is damage: both are the cursor's to deal with.
  uint8_t t = row->type[column];
  if (t != rc.type || t == kDbTypeBlob || t == kDbTypeLongVarChar || t == kDbTypeLongVarBinary ||
      t == kDbTypeStringRecord)
    return false;
  *value = QndbKeptEntryValue(t, row->bytes.data() + row->at[column], row->number);
  *type = t;
  *length = (int32_t)row->length[column];
  return true;
}

// Result column i as the cursor's ColumnValue reads it (from the copy when
// it stands, else from the file); true when QndbKeptRowRelease must follow.
bool QndbKeptRowRead(qndbKeptRow* row, int32_t i, const void** value, uint8_t* type,
                     int32_t* length);
void QndbKeptRowRelease(qndbKeptRow* row);
