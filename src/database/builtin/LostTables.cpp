/*
 * Tells whether the file holds rows of a table that the engine's loaded descriptions do not name.
 * QndbTablesLost first walks the directory tree and collects the names that are table ids absent
 * from engine->tables, then opens each of those trees and looks for a single row. A walk that ends
 * on a read error counts as damage too, and a true answer goes with the engine's error set through
 * QndbStoreFailed.
 */
#include "database/builtin/LostTables.h"

#include <stdlib.h>

#include <string>
#include <vector>

#include "database/builtin/BuiltinEngine.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/StoreError.h"
#include "database/store/Tree.h"

namespace {

// The id a tree's name gives a user table (its decimal text), or false.
bool TableId(const std::string& name, int32_t* id) {
  // Eleven characters fit the longest id, "-2147483648", and keep atoll far from overflow.
  if (name.empty() || name.size() > 11) return false;
  size_t digits = name[0] == '-' ? 1 : 0;
  if (digits == name.size()) return false;
  for (size_t i = digits; i < name.size(); i++)
    if (name[i] < '0' || name[i] > '9') return false;
  long long value = atoll(name.c_str());
  // Only the canonical spelling passes: "007" reads as 7, whose text is "7", so it is not taken
  // for a table.
  if (value < INT32_MIN || value > INT32_MAX || std::to_string(value) != name) return false;
  *id = (int32_t)value;
  return true;
}

bool Listed(qndbEngine* engine, int32_t id) {
  for (const qndbTableInfo* t = engine->tables; t; t = t->next)
    if (t->id == id) return true;
  return false;
}

// Whether the table's tree holds a live row; false when it cannot be read.
bool HoldsRows(qndbFile* file, const std::string& name, bool* failed) {
  qndbTree* tree = FindTableTree(file, string(name.c_str()), nullptr, nullptr, 0);
  if (!tree) {
    *failed = true;
    return false;
  }
  bool rows = tree->StepMatching();
  *failed = tree->Failed();
  delete tree;
  return rows;
}

// Answers true so that QndbTablesLost can return it directly; QndbStoreFailed itself answers
// false.
bool Unreadable(qndbEngine* engine) {
  QndbStoreFailed(engine, kStoreDamaged, "The database file is damaged: its tables cannot be read");
  return true;
}

}  // namespace

bool QndbTablesLost(qndbEngine* engine) {
  qndbFile* file = engine->file;
  if (!file) return false;
  std::vector<std::string> unlisted;
  {
    qndbTree directory(file, nullptr, nullptr, nullptr, 0);
    while (directory.StepMatching()) {
      uint32_t length;
      const uint8_t* r = directory.CurrentRecord(&length);
      if (!r) break;
      std::string name((const char*)qndb::DirectoryName(r), qndb::DirectoryNameLength(r));
      // The name is a copy by now, since r points into the record being released.
      directory.ReleaseCurrent();
      int32_t id;
      if (TableId(name, &id) && !Listed(engine, id)) unlisted.push_back(name);
    }
    if (directory.Failed()) return Unreadable(engine);
  }
  for (const std::string& name : unlisted) {
    bool failed = false;
    if (HoldsRows(file, name, &failed)) {
      QndbStoreFailed(engine, kStoreDamaged,
                      "The database file is damaged: its table list lacks tables that hold rows");
      return true;
    }
    if (failed) return Unreadable(engine);
  }
  return false;
}
