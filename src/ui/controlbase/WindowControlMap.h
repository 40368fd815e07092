// A window's controls (and the other objects it lists: sockets, timers)
// by key, kept in the order they were added: the window attaches them,
// draws them and moves the keyboard focus through them in that order, and
// the dialect's Control(i) counts in it. A window lists few objects, so a
// key is found by walking the list.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "objects/core/RuntimeObject.h"

class WindowControlMap {
 public:
  using Entry = std::pair<std::string, RuntimeObject*>;
  using iterator = std::vector<Entry>::iterator;

  iterator begin() { return mEntries.begin(); }
  iterator end() { return mEntries.end(); }
  size_t size() const { return mEntries.size(); }
  bool empty() const { return mEntries.empty(); }
  void clear() { mEntries.clear(); }

  iterator find(const std::string& key) {
    return std::find_if(mEntries.begin(), mEntries.end(),
                        [&](const Entry& entry) { return entry.first == key; });
  }
  size_t count(const std::string& key) { return find(key) != end() ? 1 : 0; }
  // The entry under the key; a new key joins the end, holding null.
  RuntimeObject*& operator[](const std::string& key) {
    iterator found = find(key);
    if (found != end()) return found->second;
    mEntries.emplace_back(key, nullptr);
    return mEntries.back().second;
  }
  iterator erase(iterator at) { return mEntries.erase(at); }
  void erase(const std::string& key) {
    iterator found = find(key);
    if (found != end()) mEntries.erase(found);
  }

 private:
  std::vector<Entry> mEntries;
};
