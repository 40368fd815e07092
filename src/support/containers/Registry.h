// A list that owns its entries: each is added once and kept, at the same
// address, until the registry goes (the runtime's registries are made once
// and never destroyed, so what was registered stays valid until the process
// ends). Entries are numbered oldest first; Newest(0) is the last added.
#pragma once
#include <stddef.h>

#include <memory>
#include <utility>
#include <vector>

template <typename T>
class Registry {
 public:
  // Takes the entry over; answers where it now lives.
  T* Add(std::unique_ptr<T> entry) {
    mEntries.push_back(std::move(entry));
    return mEntries.back().get();
  }
  template <typename... Args>
  T* Emplace(Args&&... args) {
    return Add(std::unique_ptr<T>(new T{std::forward<Args>(args)...}));
  }

  size_t Count() const { return mEntries.size(); }
  // Oldest first; null out of range.
  T* At(size_t index) const { return index < mEntries.size() ? mEntries[index].get() : nullptr; }
  // Newest first; null out of range.
  T* Newest(size_t index = 0) const {
    return index < mEntries.size() ? mEntries[mEntries.size() - 1 - index].get() : nullptr;
  }

  // Calls f(entry) newest first on the entries there when it starts; those
  // added meanwhile are not visited.
  template <typename F>
  void ForEachNewestFirst(F f) const {
    for (size_t i = mEntries.size(); i-- > 0;) f(mEntries[i].get());
  }

 private:
  std::vector<std::unique_ptr<T>> mEntries;
};
