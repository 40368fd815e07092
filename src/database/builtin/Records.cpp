/*
 * Turns column values given as text into a stored row, and ends transactions. QndbAddRecord
 * matches the names to the table's columns, has QndbConvertValue fill one slot and one descriptor
 * per value, then packs them with BuildRowRecord and hands the bytes to AddRow. BLOBs go into the
 * file during conversion, before the row exists, so a refusal after that point must delete them
 * again. Commit and rollback bring the engine's table descriptions in line with the file
 * afterwards.
 */
#include "database/builtin/Records.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "builtins/text/NumberText.h"
#include "database/builtin/Blobs.h"
#include "database/builtin/Rows.h"
#include "database/builtin/Schema.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "support/memory/CString.h"

bool QndbConvertValue(qndbEngine* engine, const string& text, qndbSlot* slot,
                      const uint8_t* base, qndbValueDescriptor* descriptor, bool* wroteBlob) {
  qndbSlot& s = *slot;
  *wroteBlob = false;
  // The union starts the slot, so this offset serves each of its members; a text lies behind it
  // and gets its own offset below. The offset has 16 bits, which is why QndbAddRecord keeps the
  // slot buffer within 0x7FFF bytes.
  descriptor->offset = (int16_t)((const uint8_t*)&s - base);
  switch (descriptor->type) {
    case QN_DB_TYPE_SMALLINT:
      s.small = (int16_t)uatol(text.IsEmpty() ? "" : text.CString());
      break;
    case QN_DB_TYPE_INTEGER:
      s.integer = uatol(text.IsEmpty() ? "" : text.CString());
      break;
    case QN_DB_TYPE_FLOAT:
      s.f = (float)StringVal(text.Storage());
      break;
    case QN_DB_TYPE_DOUBLE:
      s.d = StringVal(text.Storage());
      break;
    case QN_DB_TYPE_TEXT:
      s.text = text;
      descriptor->offset = (int16_t)((const uint8_t*)&s.text - base);
      break;
    case QN_DB_TYPE_DATE:
      if (!ParseDate(text, s.parts)) {
        QndbSetError(engine, kQndbNoSuchTable, "Invalid date format");
        return false;
      }
      break;
    case QN_DB_TYPE_TIME:
      if (!ParseTime(text, s.parts)) {
        QndbSetError(engine, kQndbNoSuchTable, "Invalid time format");
        return false;
      }
      break;
    case QN_DB_TYPE_BOOLEAN:
      // Only the word "true", in either case, gives 1; "1" or "yes" gives 0 and is no error.
      s.flag = text.Length() == 4 && strncasecmp(text.CString(), "true", 4) == 0;
      break;
    case QN_DB_TYPE_BINARY:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY: {
      uint32_t blob;
      if (!QndbWriteBlob(engine->file, &blob, text.IsEmpty() ? "" : text.CString(),
                         (uint32_t)text.Length())) {
        // The file's reason, when it gives one, says more.
        QndbSetError(engine, kQndbBlobWriteFailed, "Error writing BLOB");
        // When the file has no error, QndbStoreFailed leaves the refusal just set and does not
        // mark the engine failed.
        return QndbStoreFailed(engine, kQndbBlobWriteFailed, "Error writing BLOB");
      }
      *wroteBlob = true;
      // AppendRowEntry copies four bytes from here for the type set below; with QN_DB_TYPE_BINARY
      // it would read the slot as a string object.
      s.integer = (int32_t)blob;
      // A byte-string column holds the BLOB's id like the BLOB types.
      descriptor->type = QN_DB_TYPE_LONG_BINARY;
      break;
    }
  }
  return true;
}

void QndbAddRecord(qndbEngine* engine, const string& table, const qndbColumnValue* values) {
  QndbBeginCall(engine);
  int32_t id = DatabaseFindIndexByName(engine, table);
  qndbTableInfo* info = id >= 0 ? FindTableInfoById(engine, id) : nullptr;
  if (!info) {
    QndbSetError(engine, kQndbNoSuchTable, string("Unknown table ") + table);
    return;
  }
  std::vector<const qndbColumnValue*> pairs;
  for (const qndbColumnValue* v = values; v; v = v->next) pairs.push_back(v);
  // Type 255 marks a value whose name has matched no column yet; any still marked after the loop
  // is reported as an unknown column.
  std::vector<qndbValueDescriptor> descriptors(pairs.size(), qndbValueDescriptor{0xFFFFFFFFu, 255, 0});
  bool notNull = false;
  for (qndbColumnInfo* c = info->columns; c; c = c->next) {
    bool named = false;
    for (size_t i = 0; i < pairs.size(); i++)
      if (pairs[i]->column.Compare(c->name) == 0) {
        descriptors[i].column = (uint32_t)c->index;
        descriptors[i].type = c->type;
        named = true;
      }
    // Only leaving the column out counts: a NOT NULL column given an empty text is named and
    // passes.
    if (!named && !c->allowNull) notNull = true;
  }
  // The key columns are copied out because the description is let go on the next line and not used
  // after it.
  std::vector<uint8_t> key;
  for (uint32_t p = 0; p < info->keyCount; p++) key.push_back(info->keyColumn[p]);
  ReleaseTableInfo(info);
  if (notNull) {
    QndbSetError(engine, kQndbNoSuchTable, "NotNull column violation");
    return;
  }
  for (size_t i = 0; i < pairs.size(); i++)
    if (descriptors[i].type == 255) {
      QndbSetError(engine, kQndbNoSuchTable, string("Unknown column ") + pairs[i]->column);
      return;
    }
  // Names are checked first: many values that name columns the table lacks
  // are those columns' error, not the row's length.
  if (pairs.size() * sizeof(qndbSlot) > 0x7FFF) {
    // More values than slot offsets reach (and than a row could hold).
    QndbSetError(engine, kQndbDataTooLong, "Insert failed: data too long");
    return;
  }
  // Sized once and not grown afterwards: base and the descriptors' offsets point into this buffer
  // until the record is built.
  std::vector<qndbSlot> slots(pairs.size());

  // Must come before the conversion loop, which may already write BLOBs to the file.
  if (QndbRefusesChanges(engine)) return;
  std::vector<uint32_t> blobs;  // written for this row, deleted if it is refused
  bool ok = true;
  const uint8_t* base = (const uint8_t*)slots.data();
  for (size_t i = 0; ok && i < pairs.size(); i++) {
    bool wroteBlob = false;
    ok = QndbConvertValue(engine, pairs[i]->value, &slots[i], base, &descriptors[i], &wroteBlob);
    // Noted at once, so that a BLOB written for the first value is still deleted when, say, the
    // third value is a date that does not parse.
    if (wroteBlob) blobs.push_back((uint32_t)slots[i].integer);
  }
  uint8_t* record = nullptr;
  uint32_t length;
  if (ok && !BuildRowRecord(base, descriptors.data(), (uint32_t)descriptors.size(), &record,
                            &length)) {
    QndbSetError(engine, kQndbDataTooLong, "Insert failed: data too long");
    ok = false;
  }
  if (ok) {
    ok = AddRow(engine, engine->file, QndbTreeName(id), record, length, key.data(),
                (uint32_t)key.size(), !key.empty());
  }
  // The record stays owned here whether or not AddRow took the row; it is null when building was
  // refused or not reached.
  delete[] record;
  if (ok) return;
  // QndbDeleteBlob also answers false for a BLOB it did not find, so only an error in the file
  // turns the refusal into a failure.
  for (uint32_t blob : blobs)
    if (!QndbDeleteBlob(engine->file, blob) && StoreError(engine->file).code)
      QndbStoreFailed(engine, kQndbBlobWriteFailed, "Error writing BLOB");
}

// Tables made or changed in a transaction that was rolled back are gone
// from the file: the engine's descriptions follow it.
void QndbCommit(qndbEngine* engine) {
  QndbBeginCall(engine);
  if (CommitTransaction(engine->file)) {
    QndbSchemaCommitted(engine);
    return;
  }
  // Recorded before the descriptions are brought back: once the engine is marked failed, later
  // steps cannot replace this reason.
  QndbStoreFailed(engine, kStoreWriteFailed, "Unable to commit the transaction");
  QndbSchemaFollowsFile(engine, SchemaUndo::kTransaction);
}

void QndbRollback(qndbEngine* engine) {
  QndbBeginCall(engine);
  if (!RollbackTransaction(engine->file))
    QndbStoreFailed(engine, kStoreWriteFailed, "Unable to roll the transaction back");
  QndbSchemaFollowsFile(engine, SchemaUndo::kTransaction);
}

int32_t QndbGetErrorCode(qndbEngine* engine) { return engine ? engine->errorCode : -1; }

string QndbGetErrorMessage(qndbEngine* engine) {
  return engine && engine->errorCode ? engine->errorMessage : string();
}
