// The contents of a list box's rows: one RowEntry per row, and per row a
// chain of CellEntry records, one for each column ever given a value (in
// the order they were made, not by column). Every stored row has its
// column-0 cell, so a chain is never empty.
#pragma once
#include <stdint.h>

#include "objects/core/ObjectRef.h"
#include "support/containers/SimpleVector.h"
#include "support/strings/String.h"

// The cell types the pane itself knows.
enum : uint8_t { kCellTypeDefault = 0, kCellTypeCheckBox = 2, kCellTypeEditable = 3 };

// The border sides, in the order of CellDetails::borders.
enum : int32_t { kBorderTop = 0, kBorderLeft = 1, kBorderBottom = 2, kBorderRight = 3 };

// What few cells are given beyond their text and flags: a picture, a tag,
// an alignment of their own, borders, a text size. Kept apart, made when
// one of them is first set, so that the record every row has stays small.
struct CellDetails {
  ObjectRef picture;
  ObjectRef tag;
  int32_t alignment = 0;  // 0: the column's
  int32_t alignmentOffset = 0;
  int32_t borders[4] = {0, 0, 0, 0};  // top, left, bottom, right; 0: the default
  int16_t textSize = 0;  // 0: the list's
};

// Every row has at least one: 24 bytes (one 32-byte block of the
// allocator), with no virtual table (nothing derives from it). The readers
// of the details answer their defaults while a cell has none.
class CellEntry {
 public:
  CellEntry() = default;
  explicit CellEntry(const string& value) : text(value) {}
  ~CellEntry() { delete details; }
  CellEntry(const CellEntry&) = delete;
  CellEntry& operator=(const CellEntry&) = delete;

  RuntimeObject* Picture() const { return details ? details->picture.Get() : nullptr; }
  RuntimeObject* Tag() const { return details ? details->tag.Get() : nullptr; }
  int32_t Alignment() const { return details ? details->alignment : 0; }
  int32_t AlignmentOffset() const { return details ? details->alignmentOffset : 0; }
  // side: kBorderTop ... kBorderRight.
  int32_t Border(int32_t side) const { return details ? details->borders[side] : 0; }
  int16_t TextSize() const { return details ? details->textSize : 0; }
  // The details, made on first use, for a setter.
  CellDetails& Details() {
    if (!details) details = new CellDetails();
    return *details;
  }

  CellEntry* next = nullptr;
  string text;
  CellDetails* details = nullptr;  // owned
  int16_t textArea[4] = {-1, -1, -1, -1};  // top, left, bottom, right as last drawn
  uint8_t style = 0;  // bold 1, italic 2, underline 4
  uint8_t column = 0;
  uint8_t type = kCellTypeDefault;  // 0: the column's type
  uint8_t check = 0;
};
static_assert(sizeof(void*) != 4 || sizeof(CellEntry) == 24, "a cell record fills 24 bytes");

// Folder states.
enum : int16_t { kRowPlain = -1, kRowCollapsed = 0, kRowExpanded = 1 };

class RowEntry {
 public:
  // Takes the first cell (the column-0 cell), which may be null.
  explicit RowEntry(CellEntry* first = nullptr) : cells(first) {}
  // Destroys the cells, first to last.
  ~RowEntry();
  RowEntry(const RowEntry&) = delete;
  RowEntry& operator=(const RowEntry&) = delete;

  bool IsFolder() const { return folder != kRowPlain; }
  // The cell of the column, or null; with create, a missing one is
  // appended to the chain.
  CellEntry* FindCell(int32_t column, bool create);

  int16_t folder = kRowPlain;
  int16_t depth = 0;
  CellEntry* cells = nullptr;
};

// The rows whose deletion is under way, process-wide: a handler that
// deletes a row again while its deletion runs is ignored, and deleting all
// rows meanwhile leaves such a row to its own deletion.
SimpleVector<RowEntry*>& ListboxCondemnedRows();
bool ListboxRowCondemned(RowEntry* row);
