// Where the journal of a database file is made, and where one may be
// found. A journal is named after the file itself: the path it is opened
// by with every symbolic link resolved ("<file>-journal"), so a file
// reached through a link, or by a relative path from another working
// folder, has one journal. A hard link is as much the file as any other
// name, and earlier builds named the journal after the path the file was
// opened by: a journal beside another name of the same file (in the folder
// of the path, or of the file it leads to) is found too.
#pragma once
#include <string>
#include <vector>

namespace qndb {

// The journal's name for the file at path (the path itself when it
// cannot be resolved).
std::string JournalPathOfFile(const std::string& path);

// The names to look at, JournalPathOfFile(path) first. fd is the
// open database file (its other names are those of the same file). The
// folders are read only after the first name, and only as far as a bound.
std::vector<std::string> JournalCandidates(const std::string& path, int fd);

}  // namespace qndb
