// Journals beside a database file that a killed program left in the middle
// of a transaction larger than its cache (blocks of the transaction in the
// file): its own journal, and journals that are not its own but hold every
// check (their CRCs made anew after they were made to name the file's
// transaction and size): of another database file, and of another state of
// the same file. Only its own may repair it; the others must be refused,
// never applied.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace dbmutant {

// A file as a kill left it, with the journal beside it.
struct Killed {
  std::string file, journal;
};

// Kills at several moments of a change of every table: of the sample, of
// another database, of the sample after more commits.
struct JournalCases {
  std::vector<Killed> own, foreign, other;
};

// Makes them from the sample database at samplePath (left as it is), in
// the folder; false when something failed.
bool BuildJournalCases(const std::string& samplePath, const std::string& folder,
                       JournalCases* cases);

// The journal a mutant of these kinds gets beside the killed file: the
// given journal made to name the file's transaction and size, and (by
// variant) also its identity and transaction tag, or written as an earlier
// build wrote it (no identity, no tag).
std::string MisplacedJournal(const Killed& killed, const std::string& journal, uint32_t variant);

}  // namespace dbmutant
