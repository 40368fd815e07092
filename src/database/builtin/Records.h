// Adding records to a built-in database from value texts (dates and times
// read as the conditions read them: engine/ValueCompare.h).
#pragma once
#include <stdint.h>

#include "database/builtin/BuiltinEngine.h"
#include "database/builtin/RowValues.h"
#include "database/engine/ValueCompare.h"  // ParseDate, ParseTime

// One column's value as text (built by the class layer and the SQL front
// end).
struct qndbColumnValue {
  qndbColumnValue* next;
  string column;
  string value;
};


// The slot of one value of a row being built (RowValues.h).
struct qndbSlot {
  union {
    int16_t small;
    int32_t integer;
    float f;
    double d;
    int16_t parts[3];
    uint8_t flag;
  };
  string text;
};

// Converts the text to the descriptor's column type into the slot (base:
// the start of the slot buffer, for the descriptor's offset). A byte-string
// or BLOB column gets a new BLOB (*wroteBlob; its id in slot->integer).
// False with the engine's error set for a date or time that does not parse
// (2003) or a BLOB that cannot be written (2004).
bool QndbConvertValue(qndbEngine* engine, const string& text, qndbSlot* slot,
                      const uint8_t* base, qndbValueDescriptor* descriptor, bool* wroteBlob);

// Adds a row built from the texts, each converted to its column's type.
// Errors: 2003 for an unknown table or column, a NOT NULL column left out,
// a date or time that does not parse; 2004 a BLOB that cannot be written;
// AddRow's 2005 and 2006. A refused row leaves no BLOB behind.
void QndbAddRecord(qndbEngine* engine, const string& table, const qndbColumnValue* values);

void QndbCommit(qndbEngine* engine);
void QndbRollback(qndbEngine* engine);
// -1 for no engine.
int32_t QndbGetErrorCode(qndbEngine* engine);
// The message when the code is not 0, else the empty string.
string QndbGetErrorMessage(qndbEngine* engine);
