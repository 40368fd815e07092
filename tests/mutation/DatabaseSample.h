// A database written through the built-in engine with rows it knows, and
// a reading of any file through the engine that tells the rows it answered
// apart from the rows written: the yardstick of the database mutation test.
//
// The sample has tables of several shapes: one keyed by a text with
// numbers, a date and BLOBs of one piece and of many; one keyed by two
// numbers with a smallint, a boolean and a time; a keyless log with byte
// strings and committed deletions; one keyed by an integer with long texts
// (trees of several levels). No row written has every column null, and no
// BLOB written is empty.
#pragma once
#include <stdint.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace dbmutant {

// The rows of each table by name, each row one text made of its values
// (column name, type code and bytes), and how often each was written.
typedef std::map<std::string, std::multiset<std::string>> TableRows;

struct Sample {
  TableRows live;     // the rows of the file as written
  TableRows deleted;  // rows written and then deleted in a committed transaction
};

// Writes the sample at path (a new file); false when the engine refused.
bool BuildEngineSample(const std::string& path, Sample* sample);

// What a reading of a file through the engine answered.
struct Reading {
  bool opened = false;
  int32_t openError = 0;  // the refusal's code when not opened
  // Some call answered an error; the first such error's code.
  int32_t error = 0;
  // Answers given while the engine reported no error: rows that were never
  // written (or more often than written), BLOB values read back empty,
  // rows with no value at all, deleted rows answered again, and rows of the
  // sample missing from a table read to its end.
  long neverWritten = 0;
  long emptiedBlobs = 0;
  long allNull = 0;
  long deletedBack = 0;
  long lost = 0;
  // The first wrong answer: its table and row, for a reader of the report.
  std::string firstWrong;
  bool Wrong() const { return neverWritten || emptiedBlobs || allNull; }
};

// The rows of the file's tables that the sample has, read through the
// engine as the sample's were; false at an error.
bool ReadSampleRows(const std::string& path, const Sample& sample, TableRows* rows);

// Opens the file with the engine and reads every table of the sample with
// all its columns, every BLOB with it, comparing each row with the sample
// as it is answered. A table stops at its first error.
Reading ReadThroughEngine(const std::string& path, const Sample& sample);

}  // namespace dbmutant
