// Cached objects that could give their memory back, on one global list
// ordered by last use (oldest first).
#pragma once

class purgableObject {
 public:
  purgableObject() = default;
  virtual ~purgableObject() { Unlink(); }
  purgableObject(const purgableObject&) = delete;
  purgableObject& operator=(const purgableObject&) = delete;

  // Gives the object's memory back; true when it did.
  virtual bool Purge() { return false; }

  // Puts the object at the newest end (nothing when already linked).
  void Link();
  // Puts the object at the oldest end, first to go (nothing when already
  // linked): for what is not expected to be used again.
  void LinkOldest();
  // Puts the object just after a linked one, towards the newest end
  // (nothing when already linked).
  void LinkAfter(purgableObject* other);
  void Unlink();
  // Moves the object to the newest end.
  void MarkUsed();

  bool linked = false;
  purgableObject* next = nullptr;  // towards the newest
  purgableObject* prev = nullptr;  // towards the oldest
};

// The least and the most recently used objects, null when the list is empty.
purgableObject* OldestPurgableObject();
purgableObject* NewestPurgableObject();

// Asks the objects, oldest first, to purge until one does; false when none
// did.
bool PurgeMemory();
