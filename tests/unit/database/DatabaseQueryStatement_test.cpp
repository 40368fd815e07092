// The statement a DatabaseQuery runs: every "%1" takes the parameter as SQL
// string text, so that a quote in the parameter stays inside a literal.
#include <gtest/gtest.h>

#include <string>

#include "database/datacontrol/DatabaseQuery.h"

namespace {

std::string Statement(const char* sql, const char* parameter) {
  string text = DatabaseQueryStatement(string(sql), string(parameter));
  return text.IsEmpty() ? std::string() : std::string(text.CString(), text.Length());
}

struct Case {
  const char* sql;
  const char* parameter;
  const char* expected;
};

TEST(DatabaseQueryStatement, TheParameterIsAlwaysALiteral) {
  const Case cases[] = {
      // Outside a literal it becomes one; inside, its quotes are doubled.
      {"SELECT a FROM t WHERE a = %1", "O'Brien", "SELECT a FROM t WHERE a = 'O''Brien'"},
      {"SELECT a FROM t WHERE a = '%1'", "O'Brien", "SELECT a FROM t WHERE a = 'O''Brien'"},
      {"SELECT a FROM t WHERE a LIKE '%1%'", "Ob", "SELECT a FROM t WHERE a LIKE 'Ob%'"},
      // Every place takes it.
      {"WHERE a = %1 OR b = '%1'", "x", "WHERE a = 'x' OR b = 'x'"},
      // What would end the literal and add SQL stays text.
      {"WHERE a = '%1'", "x' OR 'a'='a", "WHERE a = 'x'' OR ''a''=''a'"},
      {"WHERE a = %1", "x'; DELETE FROM t; --", "WHERE a = 'x''; DELETE FROM t; --'"},
      // A doubled quote inside a literal does not end it.
      {"WHERE a = 'it''s %1'", "b'c", "WHERE a = 'it''s b''c'"},
      // No parameter: the empty literal; no place: the statement unchanged.
      {"WHERE a = %1", "", "WHERE a = ''"},
      {"SELECT a FROM t", "x'y", "SELECT a FROM t"},
      {"", "x", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Statement(c.sql, c.parameter), c.expected) << c.sql << " with " << c.parameter;
}

}  // namespace
