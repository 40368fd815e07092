/*
 * Keeps a table from lowercased names to code addresses and installs its lookup and add functions
 * as the entry-point hooks while statics are initialised.
 */
#include "TestEntryPoints.h"

#include <ctype.h>

#include <map>
#include <string>

#include "objects/core/EntryPointHooks.h"

namespace {

// Built on first use, so an add made during static initialisation finds a finished map.
std::map<std::string, void*>& Table() {
  static std::map<std::string, void*> table;
  return table;
}

std::string Key(const char* name) {
  std::string key(name ? name : "");
  for (char& c : key) c = (char)tolower((unsigned char)c);
  return key;
}

void* Find(const char* name) {
  auto it = Table().find(Key(name));
  return it == Table().end() ? nullptr : it->second;
}

// Like the runtime's table: the first code under a name stays.
void Add(const char* name, void* code) {
  if (code) Table().emplace(Key(name), code);
}

struct Install {
  Install() { SetEntryPointHooks({Find, Add}); }
} gInstall;

}  // namespace

void* TestEntryPointCode(const char* name) { return Find(name); }
