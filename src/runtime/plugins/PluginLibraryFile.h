// Where a plug-in library carried by the image becomes a file the dynamic
// loader can open. Each library gets a private folder of its own (made by
// mkdtemp, so no other user can plant or swap a file in it) and is written
// there under its stored name.
#pragma once
#include <stdint.h>

#include "support/String.h"

// Writes the bytes to <private folder>/<name>. On success the file's path
// and its folder are set; on failure everything made is removed again and
// the reason is set.
bool WritePluginLibrary(const string& name, const uint8_t* bytes, uint32_t length,
                        string* path, string* folder, string* reason);
// Removes the file and then its folder; empty names are skipped.
void RemovePluginLibrary(const string& path, const string& folder);

// Developers may try a plug-in without relinking the image: when the
// environment variable QNPLUGINDIR names a folder that holds a library of
// the stored name, that library is opened instead of the one the image
// carries. Nothing else is ever looked for outside the image (in
// particular not the current folder, which could hold anybody's code).
// The path of that library, or the empty string.
string PluginDevelopmentOverride(const string& name);
