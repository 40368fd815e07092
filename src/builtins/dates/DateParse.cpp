#include "builtins/dates/DateParse.h"

#include <string.h>

#include <string>

#include "builtins/dates/Date.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// Each pair tries a four-digit year ("%C%y") before a two-digit one ("%y",
// which the C library maps into 1969-2068): a two-digit year fails the
// first form.
const char* const kParsePatterns[] = {
    "%m/%d/%C%y",       "%m/%d/%y",        "%m-%d-%C%y",      "%m-%d-%y",
    "%m.%d.%C%y",       "%m.%d.%y",        "%d%b%C%y",        "%d%b%y",
    "%d %b %C%y",       "%d %b %y",        "%d.%b.%C%y",      "%d.%b.%y",
    "%b %d, %C%y",      "%b %d, %y",       "%b %d %C%y",      "%b %d %y",
    "%a, %b %d, %C%y",  "%a, %b %d, %y",   "%a %b %d %C%y",   "%a %b %d %y",
};

}  // namespace

bool ParseDateFields(const string& text, struct tm* out) {
  // A private zero-terminated copy: the record's text may hold zeros.
  std::string c(text.CString() ? text.CString() : "", (size_t)text.Length());
  c = c.c_str();
  for (const char* pattern : kParsePatterns) {
    struct tm t;
    memset(&t, 0, sizeof t);
    if (strptime(c.c_str(), pattern, &t)) {
      // The calendar has no year 0 (nor any before 1): such a text names
      // no day, and would give a date without a day of the week.
      if (t.tm_year + 1900 < 1) return false;
      *out = t;
      return true;
    }
  }
  return false;
}

// ParseDate(text, ByRef date): the variable keeps its Date when the text
// does not read as one.
bool parseDate(stringStorage* text, RuntimeObject** date) {
  RuntimeObject* parsed = DefinitionNewInstance(DateClassDefinition());
  DateImp* imp = DateImpOf(parsed);
  if (!imp || !imp->Parse(string(text))) {
    RuntimeUnlockObject(parsed);
    return false;
  }
  if (!date) {
    RuntimeUnlockObject(parsed);
    return true;
  }
  RuntimeObject* old = *date;
  *date = parsed;
  RuntimeUnlockObject(old);
  return true;
}
