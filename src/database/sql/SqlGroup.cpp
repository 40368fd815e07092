#include "database/sql/SqlGroup.h"

#include <string.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "database/sql/SqlAggregates.h"
#include "database/sql/SqlSorted.h"

namespace {

// A column of the grouped result: a plain column's value in the group's
// first row, or an aggregate with what it took of the group's rows.
struct GroupColumn {
  std::string name;
  const SqlAggregate* aggregate = nullptr;  // null for a plain column
  SqlValue plain;
  SqlAggregateState state;

  // Takes the row's value of its column (read only for an aggregate that
  // reads one).
  void Add(SqlRowSource* source, int32_t column) {
    if (aggregate) aggregate->step(&state, aggregate->star ? SqlValue() : source->Value(column));
  }
  SqlValue Result() const { return aggregate ? aggregate->result(state) : plain; }
};

// A result column's name: the column, or the function applied to it.
std::string ColumnTitle(const SqlSelectColumn& c) {
  std::string column = c.qualifier.empty() ? c.name : c.qualifier + "." + c.name;
  const SqlAggregate* a = SqlFindAggregate(c.function);
  return a ? std::string(a->name) + "(" + column + ")" : column;
}

GroupColumn NewColumn(const SqlSelectColumn& c) {
  GroupColumn g;
  g.aggregate = SqlFindAggregate(c.function);
  g.name = ColumnTitle(c);
  return g;
}

class GroupSource : public SqlRowSource {
 public:
  GroupSource(SqlRowSource* source, const std::vector<SqlSelectColumn>& select, int32_t count,
              int32_t groupColumn)
      : source_(source), groupColumn_(groupColumn) {
    for (int32_t i = 0; i < count; i++) columns_.push_back(NewColumn(select[i]));
  }

  bool First() override {
    sourceAtEnd_ = !source_->First();
    if (sourceAtEnd_ && groupColumn_ < 0) {
      // COUNT(*) of no row is one row with 0.
      Reset();
      onRow_ = true;
      return true;
    }
    return Step();
  }
  bool Next() override { return Step(); }
  int32_t ColumnCount() override { return (int32_t)columns_.size(); }
  std::string ColumnName(int32_t i) override {
    return i >= 0 && i < ColumnCount() ? columns_[i].name : std::string();
  }
  SqlValue Value(int32_t i) override {
    if (!onRow_ || i < 0 || i >= ColumnCount()) return SqlValue();
    return columns_[i].Result();
  }
  SqlValueRef ValueRef(int32_t i, SqlValue* scratch) override {
    if (onRow_ && i >= 0 && i < ColumnCount() && !columns_[i].aggregate)
      return SqlRefOf(columns_[i].plain);
    return SqlRowSource::ValueRef(i, scratch);
  }

 private:
  void Reset() {
    for (GroupColumn& g : columns_) {
      g.plain = SqlValue();
      g.state = SqlAggregateState();
    }
  }
  // The next group: reads the source up to the first row of the group
  // after it.
  bool Step() {
    Reset();
    onRow_ = false;
    if (sourceAtEnd_) return false;
    for (size_t i = 0; i < columns_.size(); i++)
      if (!columns_[i].aggregate) columns_[i].plain = source_->Value((int32_t)i);
    SqlValue group;
    if (groupColumn_ >= 0) group = source_->Value(groupColumn_);
    do {
      // A group is the run of values the sort finds equal (-0 and 0, say),
      // not of equal bytes.
      if (groupColumn_ >= 0 && SqlCompareValues(source_->Value(groupColumn_), group) != 0) break;
      for (size_t i = 0; i < columns_.size(); i++) columns_[i].Add(source_.get(), (int32_t)i);
      sourceAtEnd_ = !source_->Next();
    } while (!sourceAtEnd_);
    onRow_ = true;
    return true;
  }

  std::unique_ptr<SqlRowSource> source_;
  int32_t groupColumn_;
  std::vector<GroupColumn> columns_;
  bool sourceAtEnd_ = true;
  bool onRow_ = false;
};

// Every group held in memory at once, each found by its value in a hash
// table as the rows come in any order, and then put in the order the
// sorted stage would give them: for a few groups over many rows, far less
// than sorting every row. It gives what GroupSource gives over the sorted
// rows: each group's plain columns from its first row in that order (the
// sort keys, then every column, the earlier of equal rows first).
class HashGroupSource : public SqlRowSource {
 public:
  HashGroupSource(const std::vector<SqlSelectColumn>& select, int32_t count,
                  const std::vector<SqlSortKey>& keys)
      : keys_(keys), groupColumn_(keys[0].index) {
    for (int32_t i = 0; i < count; i++) {
      columns_.push_back(NewColumn(select[i]));
      plain_ |= !columns_.back().aggregate && i != groupColumn_;
    }
  }

  // Reads the source's rows into their groups; false when the groups would
  // hold more than the budget of bytes (nothing is then kept).
  bool Read(SqlRowSource* source, size_t budget) {
    int32_t width = source->ColumnCount();
    size_t held = 0;
    std::unordered_map<std::string, size_t> found;
    std::vector<SqlValue> row;
    SqlValue scratch;
    std::string name;
    for (bool on = source->First(); on; on = source->Next()) {
      // Values the sort finds equal are one group, as they are one run of
      // the sorted rows.
      SqlValueRef value = source->ValueRef(groupColumn_, &scratch);
      SqlValueIdentity(value, &name);
      if (value.held) source->ReleaseValueRef();
      auto at = found.find(name);
      bool fresh = at == found.end();
      if (fresh) {
        groups_.emplace_back();
        Group& g = groups_.back();
        g.columns = columns_;
        g.first.resize(width);
        at = found.emplace(std::move(name), groups_.size() - 1).first;
        held += 2 * at->first.size() + 96 + width * sizeof(SqlValue) +
                columns_.size() * sizeof(GroupColumn);
      }
      Group& g = groups_[at->second];
      // The first row: the key columns always (they order the groups), the
      // others when a plain column shows one of them.
      if (fresh || plain_) {
        row.assign(width, SqlValue());
        for (int32_t i = 0; i < width; i++)
          if (plain_ || IsKey(i)) row[i] = source->Value(i);
        if (fresh || SqlCompareRows(row, g.first, keys_) < 0) {
          for (const SqlValue& v : g.first) held -= v.bytes.size();
          for (const SqlValue& v : row) held += v.bytes.size();
          g.first.swap(row);
        }
      }
      for (size_t i = 0; i < g.columns.size(); i++) g.columns[i].Add(source, (int32_t)i);
      if (held > budget) {
        groups_.clear();
        return false;
      }
    }
    std::stable_sort(groups_.begin(), groups_.end(), [this](const Group& a, const Group& b) {
      return SqlCompareRows(a.first, b.first, keys_) < 0;
    });
    return true;
  }

  bool First() override {
    at_ = 0;
    return at_ < groups_.size();
  }
  bool Next() override {
    if (at_ < groups_.size()) at_++;
    return at_ < groups_.size();
  }
  int32_t ColumnCount() override { return (int32_t)columns_.size(); }
  std::string ColumnName(int32_t i) override {
    return i >= 0 && i < ColumnCount() ? columns_[i].name : std::string();
  }
  SqlValue Value(int32_t i) override {
    if (at_ >= groups_.size() || i < 0 || i >= ColumnCount()) return SqlValue();
    const Group& group = groups_[at_];
    const GroupColumn& g = group.columns[i];
    return g.aggregate ? g.Result() : group.first[i];
  }
  SqlValueRef ValueRef(int32_t i, SqlValue* scratch) override {
    if (at_ < groups_.size() && i >= 0 && i < ColumnCount() && !groups_[at_].columns[i].aggregate)
      return SqlRefOf(groups_[at_].first[i]);
    return SqlRowSource::ValueRef(i, scratch);
  }

 private:
  struct Group {
    std::vector<GroupColumn> columns;
    std::vector<SqlValue> first;
  };
  bool IsKey(int32_t i) const {
    for (const SqlSortKey& k : keys_)
      if (k.index == i) return true;
    return false;
  }
  std::vector<SqlSortKey> keys_;
  int32_t groupColumn_;
  std::vector<GroupColumn> columns_;
  bool plain_ = false;  // a plain column other than the group column
  std::vector<Group> groups_;
  size_t at_ = 0;
};

}  // namespace

SqlRowSource* SqlOpenGroupedBy(SqlRowSource* source, const std::vector<SqlSelectColumn>& select,
                               int32_t count, const std::vector<SqlSortKey>& keys,
                               SqlError* error) {
  int32_t group = keys.empty() ? -1 : keys[0].index;
  if (group >= 0 && group < source->ColumnCount()) {
    std::unique_ptr<HashGroupSource> hashed(new HashGroupSource(select, count, keys));
    if (hashed->Read(source, (size_t)SqlSortBudget())) {
      delete source;
      return hashed.release();
    }
  }
  // Past the budget (or without a group column): every row sorted, as the
  // sort spills past it, and the groups read as runs.
  if (!keys.empty()) {
    source = SqlOpenSorted(source, keys, error);
    if (!source) return nullptr;
  }
  return SqlOpenGroup(source, select, count, group);
}

SqlRowSource* SqlOpenGroup(SqlRowSource* source, const std::vector<SqlSelectColumn>& select,
                           int32_t count,
                           int32_t groupColumn) {
  return new GroupSource(source, select, count, groupColumn);
}
