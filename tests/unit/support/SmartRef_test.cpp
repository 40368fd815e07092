// Counted handles with deferred deletion, the purge list, and the small
// shared routines.
#include "support/memory/SmartRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory/PurgeableObject.h"

namespace {

std::vector<std::string> gDeleted;

struct Tracked {
  explicit Tracked(std::string n) : name(std::move(n)) {}
  virtual ~Tracked() {
    gDeleted.push_back(name);
    inner.Release();  // a nested release during the drain
  }
  std::string name;
  SmartRef<Tracked> inner;
};

TEST(SmartRef, NestedReleasesDrainWithoutRecursion) {
  gDeleted.clear();
  {
    SmartRef<Tracked> outer(new Tracked("outer"));
    outer->inner = SmartRef<Tracked>(new Tracked("inner"));
    SmartRef<Tracked> copy = outer;
    copy.Release();
    EXPECT_TRUE(gDeleted.empty());
  }
  EXPECT_EQ(gDeleted, (std::vector<std::string>{"outer", "inner"}));
}

TEST(SmartRef, AnObjectAskedToGoWhileLockedGoesWithItsLastLock) {
  gDeleted.clear();
  SmartRef<Tracked> a(new Tracked("locked"));
  SmartRef<Tracked> b = a;
  a.Lock();
  b.Lock();
  EXPECT_EQ(a.Rep()->lockCount, 2);
  a.DeleteObject();
  EXPECT_TRUE(gDeleted.empty());
  a.Unlock();
  EXPECT_TRUE(gDeleted.empty());
  b.Unlock();
  EXPECT_EQ(gDeleted, (std::vector<std::string>{"locked"}));
  // The representation stays until its last reference goes.
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(a.Rep()->refCount, 2);
}

struct Cache : purgableObject {
  explicit Cache(bool gives) : gives(gives) {}
  bool Purge() override {
    ++asked;
    return gives;
  }
  bool gives;
  int asked = 0;
};

TEST(PurgeList, KeepsLastUseOrderAndPurgesOldestFirst) {
  EXPECT_FALSE(PurgeMemory());
  Cache a(false), b(true), c(true);
  a.Link();
  a.Link();
  b.Link();
  c.Link();
  EXPECT_EQ(OldestPurgableObject(), &a);
  EXPECT_EQ(NewestPurgableObject(), &c);
  a.MarkUsed();
  EXPECT_EQ(OldestPurgableObject(), &b);
  EXPECT_EQ(NewestPurgableObject(), &a);
  EXPECT_TRUE(PurgeMemory());
  EXPECT_EQ(b.asked, 1);
  EXPECT_EQ(c.asked, 0);
  {
    Cache d(false);
    d.Link();
  }  // unlinks itself
  EXPECT_EQ(NewestPurgableObject(), &a);
  b.Unlink();
  c.Unlink();
  EXPECT_FALSE(PurgeMemory());
  EXPECT_EQ(a.asked, 1);
}

// The order from the oldest, walked both ways: each link agrees with its
// neighbour's and the ends are the list's.
std::vector<purgableObject*> Order() {
  std::vector<purgableObject*> order;
  purgableObject* previous = nullptr;
  for (purgableObject* o = OldestPurgableObject(); o; previous = o, o = o->next) {
    EXPECT_EQ(o->prev, previous);
    order.push_back(o);
  }
  EXPECT_EQ(NewestPurgableObject(), previous);
  return order;
}

TEST(PurgeList, ObjectsGoInAtTheOldestEndOrAfterAnother) {
  Cache a(false), b(false), c(false), d(false), e(false);
  a.LinkOldest();  // into an empty list: both ends
  EXPECT_EQ(Order(), (std::vector<purgableObject*>{&a}));
  b.Link();
  c.LinkOldest();
  EXPECT_EQ(Order(), (std::vector<purgableObject*>{&c, &a, &b}));
  d.LinkAfter(&c);  // inside
  e.LinkAfter(&b);  // after the newest: the newest now
  EXPECT_EQ(Order(), (std::vector<purgableObject*>{&c, &d, &a, &b, &e}));
  c.Unlink();
  e.Unlink();
  EXPECT_EQ(Order(), (std::vector<purgableObject*>{&d, &a, &b}));
  c.LinkAfter(&e);  // after one not linked: at the newest end
  EXPECT_EQ(Order(), (std::vector<purgableObject*>{&d, &a, &b, &c}));
}

}  // namespace
