/*
 * Keeps a doubly linked list of objects in order of last use, threaded through their own next and
 * prev, with both ends held here. Linking leaves an object that is already on the list where it
 * is, so moving one means unlinking it first, as MarkUsed does. PurgeMemory walks from the oldest
 * end and stops at the first object that gives memory back.
 */
#include "support/memory/PurgeableObject.h"

namespace {
purgableObject* gOldest = nullptr;
purgableObject* gNewest = nullptr;
}  // namespace

purgableObject* OldestPurgableObject() { return gOldest; }
purgableObject* NewestPurgableObject() { return gNewest; }

void purgableObject::Link() {
  if (linked) return;
  prev = gNewest;
  next = nullptr;
  if (gNewest) gNewest->next = this;
  else gOldest = this;
  gNewest = this;
  linked = true;
}

void purgableObject::LinkOldest() {
  if (linked) return;
  next = gOldest;
  prev = nullptr;
  if (gOldest) gOldest->prev = this;
  else gNewest = this;
  gOldest = this;
  linked = true;
}

void purgableObject::LinkAfter(purgableObject* other) {
  if (linked) return;
  // Without a linked neighbour to follow, the object goes to the newest end.
  if (!other || !other->linked) return Link();
  prev = other;
  next = other->next;
  if (next) next->prev = this;
  else gNewest = this;
  other->next = this;
  linked = true;
}

void purgableObject::Unlink() {
  if (!linked) return;
  if (prev) prev->next = next;
  else gOldest = next;
  if (next) next->prev = prev;
  else gNewest = prev;
  next = prev = nullptr;
  linked = false;
}

void purgableObject::MarkUsed() {
  Unlink();
  Link();
}

bool PurgeMemory() {
  for (purgableObject* o = gOldest; o;) {
    // Purge may unlink or delete the object: step on first.
    purgableObject* following = o->next;
    if (o->Purge()) return true;
    o = following;
  }
  return false;
}
