/*
 * Folds the rows of a group into a SqlAggregateState and reads the group's value out of it at the
 * end. The step and result functions are reached only through kAggregates, where each row pairs a
 * step with a result that fits the state it leaves. Both lookups answer with pointers into that
 * constant table, so there is nothing to free.
 */
#include "database/sql/SqlAggregates.h"

#include "database/sql/SqlSelect.h"
#include "database/sql/SqlTokenizer.h"

namespace {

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

// AVG, SUM, MIN and MAX take numbers only: NULLs and values of other types
// are left out, and over no number they give no value.
bool Number(SqlAggregateState* s, const SqlValue& v, double* n) {
  if (!SqlValueNumber(v, n)) return false;
  s->count++;
  return true;
}

// The value is not looked at, so a row counts even when it is NULL.
void CountStep(SqlAggregateState* s, const SqlValue&) { s->count++; }
SqlValue CountResult(const SqlAggregateState& s) { return Integer(s.count); }

void SumStep(SqlAggregateState* s, const SqlValue& v) {
  double n;
  if (Number(s, v, &n)) s->value += n;
}
// SUM, MIN and MAX: the value kept.
SqlValue Kept(const SqlAggregateState& s) { return s.count ? Double(s.value) : SqlValue(); }
// Divides by the numbers taken, not by the rows: 2, NULL and 4 give 6 / 2 = 3.
SqlValue AvgResult(const SqlAggregateState& s) {
  return s.count ? Double(s.value / s.count) : SqlValue();
}

void MinStep(SqlAggregateState* s, const SqlValue& v) {
  double n;
  // Number has already counted this value, so a count of 1 marks the first one, which must replace
  // the initial 0; otherwise 5 and 7 would give a minimum of 0.
  if (Number(s, v, &n) && (s->count == 1 || n < s->value)) s->value = n;
}
void MaxStep(SqlAggregateState* s, const SqlValue& v) {
  double n;
  if (Number(s, v, &n) && (s->count == 1 || n > s->value)) s->value = n;
}

const SqlAggregate kAggregates[] = {
    {kSqlCount, "count", true, CountStep, CountResult},
    {kSqlAvg, "avg", false, SumStep, AvgResult},
    {kSqlSum, "sum", false, SumStep, Kept},
    {kSqlMin, "min", false, MinStep, Kept},
    {kSqlMax, "max", false, MaxStep, Kept},
};

}  // namespace

const SqlAggregate* SqlFindAggregate(int32_t code) {
  for (const SqlAggregate& a : kAggregates)
    if (a.code == code) return &a;
  return nullptr;
}

const SqlAggregate* SqlAggregateNamed(const std::string& name) {
  for (const SqlAggregate& a : kAggregates)
    if (SqlIsTerm(name, a.name)) return &a;
  return nullptr;
}
