// The errors of the database file and its trees: a code in the built-in
// engine's range and a message, kept by the file for the engine to report
// (the engine's own codes 2000 to 2006 sit beside them).
#pragma once
#include <stdint.h>

#include <string>

enum {
  kStoreDuplicateKey = 2005,   // an update would give a unique table a key it has
  kStoreTooLong = 2006,        // a record longer than a block can hold
  kStoreNotADatabase = 2007,   // wrong magic or version, or no header
  kStoreDamaged = 2008,        // a value read from the file is impossible
  kStoreReadOnly = 2009,       // a change to a file opened for reading only
  kStoreWriteFailed = 2010,    // the system refused a write or a sync
  kStoreUnrecoverable = 2011,  // an unfinished transaction that cannot be rolled back
  kStoreFull = 2012,           // no block can be added
  kStoreCannotOpen = 2013,     // the file cannot be opened or read
  kStoreRolledBack = 2014,     // a change failed half way; it must be rolled back
};

struct qndbStoreError {
  int32_t code = 0;
  std::string message;

  void Clear() {
    code = 0;
    message.clear();
  }
  void Set(int32_t c, const std::string& m) {
    code = c;
    message = m;
  }
  // The message followed by the system's text for errno value e, when e
  // is not 0.
  void SetWithErrno(int32_t c, const std::string& m, int e);
};
