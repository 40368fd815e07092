// The errors of the database file and its trees: a code in the built-in
// engine's range and a message, kept by the file for the engine to report.
// The engine's own codes are 2000 to 2006 (2005 and 2006 are shared: the
// store refuses duplicate keys and long records of updates with them), and
// 2007 and 2008 are the SQL front end's refusals of DROP; the store's own
// follow.
#pragma once
#include <stdint.h>

#include <string>

enum {
  kStoreDuplicateKey = 2005,   // an update would give a unique table a key it has
  kStoreTooLong = 2006,        // a record longer than a block can hold
  kStoreNotADatabase = 2009,   // empty, wrong magic or version, no header
  kStoreDamaged = 2010,        // a value read from the file is impossible
  kStoreReadOnly = 2011,       // a change to a file that can only be read
  kStoreWriteFailed = 2012,    // the system refused a write or a sync
  kStoreReadFailed = 2013,     // the system refused a read
  kStoreCannotOpen = 2014,     // the path names no file that can be opened
  kStoreUnrecoverable = 2015,  // an unfinished transaction that cannot be rolled back
  kStoreFull = 2016,           // no block can be added
  kStoreRolledBack = 2017,     // a change failed half way; it must be rolled back
  kStoreInUse = 2018,          // another opener has the file open
  kStoreOtherProcess = 2019,   // used in a process forked from the one that opened it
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
