#include "runtime/loop/Pollable.h"

#include <stddef.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<Pollable*>& List() {
  static std::vector<Pollable*>* list = new std::vector<Pollable*>;
  return *list;
}

}  // namespace

void PollableListAdd(Pollable* p) {
  if (p) List().push_back(p);
}

void PollableListRemove(Pollable* p) {
  std::vector<Pollable*>& list = List();
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] != p) continue;
    list.erase(list.begin() + (ptrdiff_t)i);
    // Give memory back once the list has shrunk well below its room.
    if (list.capacity() > 16 && list.capacity() - list.size() > 2 * list.size())
      list.shrink_to_fit();
    return;
  }
}

void PollableListPollAll() {
  // A pollable may remove itself or others while it is polled: walk a
  // snapshot and skip the ones that have left the list meanwhile.
  std::vector<Pollable*> snapshot = List();
  for (size_t i = snapshot.size(); i-- > 0;) {
    const std::vector<Pollable*>& list = List();
    if (std::find(list.begin(), list.end(), snapshot[i]) == list.end()) continue;
    snapshot[i]->Poll();
  }
}

int32_t PollableListCount() { return (int32_t)List().size(); }
