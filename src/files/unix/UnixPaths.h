// Paths of the Unix items as bytes. The file system takes bytes; a runtime
// string that holds a path is tagged ASCII when every byte is ASCII and
// UTF-8 otherwise, the encoding of file names on this system.
#pragma once
#include <string>

#include "support/strings/String.h"

// The bytes of a path given as a runtime string: texts of another encoding
// than ASCII, UTF-8 or unknown are converted to UTF-8 first.
std::string PathBytes(const string& path);
// A runtime string of path bytes, tagged as above.
string PathString(const std::string& bytes);
string PathString(const char* bytes, size_t count);
inline bool EndsWithSlash(const std::string& path) { return !path.empty() && path.back() == '/'; }
// The folder part of a path: everything up to and including the "/" in
// front of its last component (a trailing "/" belongs to that component).
// "/" for the root and for a component right under it.
std::string ParentPart(const std::string& path);
// The last component, without a trailing "/"; empty for the root.
std::string LastComponent(const std::string& path);
// The same of a runtime string's path, as a runtime string (PathString).
string LastComponentString(const string& path);
// Whether the text holds a zero byte. The system ends a path at the first
// one, so a path or name holding one would name another file than the
// item shows: no item is made of such a text.
bool HoldsZeroByte(const string& text);
