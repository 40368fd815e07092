/*
 * Frees, finds and appends a row's cells by walking their chain, and looks up condemned rows by
 * address alone.
 */
#include "listbox/pane/ListboxRows.h"

RowEntry::~RowEntry() {
  CellEntry* cell = cells;
  while (cell) {
    CellEntry* next = cell->next;
    delete cell;
    cell = next;
  }
}

CellEntry* RowEntry::FindCell(int32_t column, bool create) {
  // A miss leaves link on the chain's closing null pointer, so appending works the same for an
  // empty chain.
  CellEntry** link = &cells;
  for (; *link; link = &(*link)->next)
    if ((*link)->column == column) return *link;
  if (!create) return nullptr;
  *link = new CellEntry();
  (*link)->column = (uint8_t)column;
  return *link;
}

SimpleVector<RowEntry*>& ListboxCondemnedRows() {
  // Never deleted, so the list outlasts static destruction at exit.
  static SimpleVector<RowEntry*>* rows = new SimpleVector<RowEntry*>(0);
  return *rows;
}

bool ListboxRowCondemned(RowEntry* row) {
  SimpleVector<RowEntry*>& rows = ListboxCondemnedRows();
  for (uint32_t i = 0; i < rows.Count(); ++i)
    if (rows[i] == row) return true;
  return false;
}
