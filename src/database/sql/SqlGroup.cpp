#include "database/sql/SqlGroup.h"

#include <string.h>

#include <memory>

namespace {

const char* FunctionName(int32_t function) {
  switch (function) {
    case kSqlCount: return "count";
    case kSqlAvg: return "avg";
    case kSqlSum: return "sum";
    case kSqlMin: return "min";
    case kSqlMax: return "max";
    default: return "";
  }
}

struct GroupColumn {
  std::string name;
  int32_t function = kSqlNoAggregate;
  SqlValue plain;   // a plain column's value in the group's first row
  int32_t count = 0;  // rows (COUNT), numbers taken (the others)
  double value = 0;
};

SqlValue Integer(int32_t n) {
  SqlValue v;
  v.type = kDbTypeInteger;
  v.bytes.assign((const char*)&n, 4);
  return v;
}

SqlValue Double(double d) {
  SqlValue v;
  v.type = kDbTypeDouble;
  v.bytes.assign((const char*)&d, 8);
  return v;
}

class GroupSource : public SqlRowSource {
 public:
  GroupSource(SqlRowSource* source, const std::vector<SqlSelectColumn>& select, int32_t count,
              int32_t groupColumn)
      : source_(source), groupColumn_(groupColumn) {
    for (int32_t i = 0; i < count; i++) {
      const SqlSelectColumn& c = select[i];
      GroupColumn g;
      g.function = c.function;
      std::string column = c.qualifier.empty() ? c.name : c.qualifier + "." + c.name;
      g.name = c.function == kSqlNoAggregate ? column
               : std::string(FunctionName(c.function)) + "(" + column + ")";
      columns_.push_back(g);
    }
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
    const GroupColumn& g = columns_[i];
    switch (g.function) {
      case kSqlNoAggregate: return g.plain;
      case kSqlCount: return Integer(g.count);
      case kSqlAvg: return g.count ? Double(g.value / g.count) : SqlValue();
      default: return g.count ? Double(g.value) : SqlValue();
    }
  }

 private:
  void Reset() {
    for (GroupColumn& g : columns_) {
      g.plain = SqlValue();
      g.count = 0;
      g.value = 0;
    }
  }
  // The next group: reads the source up to the first row of the group
  // after it.
  bool Step() {
    Reset();
    onRow_ = false;
    if (sourceAtEnd_) return false;
    for (size_t i = 0; i < columns_.size(); i++)
      if (columns_[i].function == kSqlNoAggregate) columns_[i].plain = source_->Value((int32_t)i);
    SqlValue group;
    if (groupColumn_ >= 0) group = source_->Value(groupColumn_);
    do {
      if (groupColumn_ >= 0) {
        SqlValue v = source_->Value(groupColumn_);
        if (v.type != group.type || v.bytes != group.bytes) break;
      }
      for (size_t i = 0; i < columns_.size(); i++) Add(&columns_[i], (int32_t)i);
      sourceAtEnd_ = !source_->Next();
    } while (!sourceAtEnd_);
    onRow_ = true;
    return true;
  }
  void Add(GroupColumn* g, int32_t column) {
    if (g->function == kSqlNoAggregate) return;
    if (g->function == kSqlCount) {
      g->count++;
      return;
    }
    double v;
    if (!SqlValueNumber(source_->Value(column), &v)) return;
    bool first = g->count++ == 0;
    switch (g->function) {
      case kSqlAvg:
      case kSqlSum: g->value += v; break;
      case kSqlMin: if (first || v < g->value) g->value = v; break;
      case kSqlMax: if (first || v > g->value) g->value = v; break;
    }
  }

  std::unique_ptr<SqlRowSource> source_;
  int32_t groupColumn_;
  std::vector<GroupColumn> columns_;
  bool sourceAtEnd_ = true;
  bool onRow_ = false;
};

}  // namespace

SqlRowSource* SqlOpenGroup(SqlRowSource* source, const std::vector<SqlSelectColumn>& select,
                           int32_t count,
                           int32_t groupColumn) {
  return new GroupSource(source, select, count, groupColumn);
}
