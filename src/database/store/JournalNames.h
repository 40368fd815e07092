// Where the journal of a database file may be. A journal is named after the
// path its file was opened by ("<path>-journal"), so a file reached by
// another name has its journal beside that name: beside the path the file
// is opened by now, beside the file the path leads to through symbolic
// links, or beside another name of the same file (a hard link) in either
// folder.
#pragma once
#include <string>
#include <vector>

namespace qndb {

// The names to look at, the journal of the path itself first. fd is the
// open database file (its other names are those of the same file). The
// folders are read only after the first name, and only as far as a bound.
std::vector<std::string> JournalCandidates(const std::string& path, int fd);

}  // namespace qndb
