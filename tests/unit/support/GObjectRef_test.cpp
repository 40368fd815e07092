// GObjectRef: how many references it takes and drops, seen through the
// objects' reference counts and their finalization (weak references).
#include "support/memory/GObjectRef.h"

#include <glib-object.h>
#include <gtest/gtest.h>

#include <utility>

namespace {

// Counts the finalizations of the objects it watches.
struct Finalizations {
  int count = 0;
  void Watch(GObject* object) {
    g_object_weak_ref(
        object, [](gpointer data, GObject*) { ++static_cast<Finalizations*>(data)->count; }, this);
  }
};

GObject* NewObject(Finalizations* seen) {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  seen->Watch(object);
  return object;
}

// A new object with a floating reference, as GTK objects start.
GObject* NewFloating(Finalizations* seen) {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
  seen->Watch(object);
  return object;
}

TEST(GObjectRef, AdoptShareAndSinkTakeTheReferencesTheySay) {
  Finalizations seen;
  {
    GObjectRef<GObject> adopted = GObjectRef<GObject>::Adopt(NewObject(&seen));
    EXPECT_EQ(1u, adopted->ref_count);

    GObject* mine = NewObject(&seen);
    GObjectRef<GObject> shared = GObjectRef<GObject>::Share(mine);
    EXPECT_EQ(2u, mine->ref_count);
    g_object_unref(mine);  // the caller's own; the ref keeps the object

    GObject* floating = NewFloating(&seen);
    ASSERT_TRUE(g_object_is_floating(floating));
    GObjectRef<GObject> sunk = GObjectRef<GObject>::Sink(floating);
    EXPECT_FALSE(g_object_is_floating(floating));
    EXPECT_EQ(1u, floating->ref_count);

    GObject* owned = NewObject(&seen);  // not floating: Sink adds one
    GObjectRef<GObject> sunkOwned = GObjectRef<GObject>::Sink(owned);
    EXPECT_EQ(2u, owned->ref_count);
    g_object_unref(owned);
    EXPECT_EQ(0, seen.count);
  }
  EXPECT_EQ(4, seen.count);  // each exactly once: no leak, no second unref
}

TEST(GObjectRef, CopiesAddAReferenceMovesAndReleaseDoNot) {
  Finalizations seen;
  GObject* object = NewObject(&seen);
  GObject* released;
  {
    GObjectRef<GObject> first = GObjectRef<GObject>::Adopt(object);
    GObjectRef<GObject> copy = first;
    EXPECT_EQ(2u, object->ref_count);
    GObjectRef<GObject> other;
    other = copy;
    EXPECT_EQ(3u, object->ref_count);
    other = other;  // self-assignment keeps the count
    EXPECT_EQ(3u, object->ref_count);
    GObjectRef<GObject> moved = std::move(copy);
    EXPECT_EQ(nullptr, copy.Get());
    EXPECT_EQ(3u, object->ref_count);
    other.Reset();
    EXPECT_FALSE(other);
    EXPECT_EQ(2u, object->ref_count);
    released = moved.Release();
    EXPECT_EQ(nullptr, moved.Get());
    EXPECT_EQ(2u, object->ref_count);
  }
  EXPECT_EQ(0, seen.count);
  EXPECT_EQ(1u, released->ref_count);
  g_object_unref(released);
  EXPECT_EQ(1, seen.count);

  GObjectRef<GObject> empty = nullptr;  // null is a valid, empty reference
  empty.Reset();
  EXPECT_EQ(nullptr, empty.Release());
}

// The old object's finalization sees the reference already holding the new
// one, so that nothing it reaches finds a dying object there.
TEST(GObjectRef, AssignmentStoresTheNewObjectBeforeTheOldGoes) {
  static GObjectRef<GObject> holder;
  static GObject* seenInFinalize;
  GObject* old = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  g_object_weak_ref(
      old, [](gpointer, GObject*) { seenInFinalize = holder.Get(); }, nullptr);
  holder = GObjectRef<GObject>::Adopt(old);
  GObject* next = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  holder = GObjectRef<GObject>::Adopt(next);
  EXPECT_EQ(next, seenInFinalize);
  holder.Reset();
}

}  // namespace
