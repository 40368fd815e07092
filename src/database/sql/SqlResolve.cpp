/*
 * Ties a parsed SELECT to the schemas of its tables. Tables are taken in FROM order, and the
 * column names of each are matched against the select list and the condition; a column that no
 * table claimed is reported only after the last one. Star items grow the list during these passes,
 * so visible columns are counted and sort keys placed at the end.
 */
#include "database/sql/SqlAggregates.h"
#include "database/sql/SqlSelect.h"
#include "database/sql/SqlTokenizer.h"

namespace {

bool HasName(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (SqlSameName(n, name)) return true;
  return false;
}

// Binds the select list's columns to one table of the FROM list.
bool ResolveTable(SqlSelect* select, const SqlSelectTable& table,
                  const std::vector<std::string>& names, SqlError* error) {
  std::vector<SqlSelectColumn>& columns = select->columns;
  for (size_t i = 0; i < columns.size(); i++) {
    SqlSelectColumn& c = columns[i];
    // Columns that came from a star are already bound; without this skip a same-named column of a
    // later table would make them ambiguous.
    if (c.expanded || (!c.qualifier.empty() && !SqlSameName(c.qualifier, table.alias))) continue;
    if (c.name == "*") {
      const SqlAggregate* aggregate = SqlFindAggregate(c.function);
      if (aggregate && aggregate->star) {
        // COUNT(*) reads no column: any table has it.
        if (!c.found) c.resolvedTable = table.alias;
        c.found = true;
        continue;
      }
      std::vector<SqlSelectColumn> expansion;
      for (const std::string& name : names) {
        SqlSelectColumn e;
        e.name = name;
        e.qualifier = c.qualifier;
        e.resolvedTable = table.alias;
        e.found = e.expanded = true;
        expansion.push_back(e);
      }
      columns.insert(columns.begin() + (long)i, expansion.begin(), expansion.end());
      // i is back on the star, which stays for later tables: with a(x, y) and b(z) the list
      // becomes x, y, z, *. The insert may move the elements, so c is no longer valid here.
      i += expansion.size();
      continue;
    }
    if (!HasName(names, c.name)) continue;
    if (c.qualifier.empty() && c.found)
      return error->Set(205, "Ambiguous column reference: " + c.name);
    c.resolvedTable = table.alias;
    c.found = true;
  }
  for (const std::string& name : names)
    if (!SqlResolveConditionColumn(select->condition, table.alias, name, error)) return false;
  return true;
}

}  // namespace

bool SqlResolveColumns(SqlEngine& engine, SqlSelect* select, SqlError* error) {
  std::vector<std::string> names;
  for (const SqlSelectTable& table : select->tables) {
    if (!engine.TableColumns(table.name, &names, error)) return false;
    if (!ResolveTable(select, table, names, error)) return false;
  }
  std::vector<SqlSelectColumn>& columns = select->columns;
  // Leftover stars must go before the check below, since expansion leaves them not found.
  for (size_t i = columns.size(); i-- > 0;)
    if (columns[i].name == "*" && columns[i].function == kSqlNoAggregate)
      columns.erase(columns.begin() + (long)i);
  for (const SqlSelectColumn& c : columns)
    if (!c.found)
      return error->Set(206, "Unknown column: " + (c.qualifier.empty() ? c.name
                                                                   : c.qualifier + "." + c.name));
  if (!SqlCheckConditionColumns(select->condition, error)) return false;
  int32_t visible = select->VisibleCount();
  if (visible > kSqlMaxColumns) return error->Set(201, "Too many columns");
  for (SqlSortKey& key : select->keys) {
    // Hidden columns follow the visible ones: with 5 columns, 2 of them hidden, visible is 3 and
    // hidden key 1 gets index 4.
    if (key.hidden >= 0) key.index = visible + key.hidden;
    else if (key.index < 0 || key.index >= visible)
      return error->Set(201, "Invalid column index");
  }
  return true;
}
