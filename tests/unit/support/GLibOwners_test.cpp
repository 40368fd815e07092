// The GLib owners: each frees its resource once, on whatever way the holder
// goes; release() hands the resource over, a move leaves the source empty.
#include "support/platform/GLibOwners.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A resource whose frees are counted, freed by a plain function as GLib's are.
struct Counted {
  int frees = 0;
};
void FreeCounted(Counted* resource) { ++resource->frees; }
using CountedPtr = GLibOwned<Counted, FreeCounted>;

int ReturnEarly(Counted* resource, bool early) {
  CountedPtr held(resource);
  if (early) return 1;
  return 2;
}

TEST(GLibOwners, FreesOnceOnEveryWayOut) {
  Counted a, b;
  EXPECT_EQ(1, ReturnEarly(&a, true));
  EXPECT_EQ(2, ReturnEarly(&b, false));
  EXPECT_EQ(1, a.frees);
  EXPECT_EQ(1, b.frees);

  Counted c, d;
  {
    CountedPtr held(&c);
    held.reset(&d);  // the old one goes as the new one comes
    EXPECT_EQ(1, c.frees);
    EXPECT_EQ(0, d.frees);
  }
  EXPECT_EQ(1, c.frees);
  EXPECT_EQ(1, d.frees);

  CountedPtr empty;  // nothing held, nothing freed
  empty.reset();
}

TEST(GLibOwners, ReleaseHandsOverAndMoveLeavesTheSourceEmpty) {
  Counted resource;
  Counted* released;
  {
    CountedPtr first(&resource);
    CountedPtr second = std::move(first);
    EXPECT_EQ(nullptr, first.get());
    EXPECT_EQ(&resource, second.get());
    CountedPtr third;
    third = std::move(second);
    EXPECT_EQ(nullptr, second.get());
    released = third.release();
    EXPECT_EQ(nullptr, third.get());
  }
  EXPECT_EQ(&resource, released);
  EXPECT_EQ(0, resource.frees);  // the caller owns it now
}

// The GLib kinds with their real free functions (a wrong deleter shows as a
// crash or, in the sanitizer build, as a leak or a bad free).
TEST(GLibOwners, GLibKindsHoldWhatTheirFunctionsAnswer) {
  GCharPtr text(g_strdup_printf("%s %d", "Sans", 10));
  EXPECT_STREQ("Sans 10", text.get());

  GMemoryPtr<guint8> bytes(static_cast<guint8*>(g_try_malloc(16)));
  ASSERT_NE(nullptr, bytes);

  GStrvPtr fields(g_strsplit("a,b,c", ",", -1));
  ASSERT_NE(nullptr, fields);
  EXPECT_EQ(3u, g_strv_length(fields.get()));
  EXPECT_STREQ("b", fields.get()[1]);

  GError* raw = nullptr;
  g_set_error(&raw, G_FILE_ERROR, G_FILE_ERROR_NOENT, "%s", "no such file");
  GErrorPtr error(raw);
  EXPECT_STREQ("no such file", error->message);

  int items[2] = {1, 2};
  GListPtr list(g_list_prepend(g_list_prepend(nullptr, &items[1]), &items[0]));
  EXPECT_EQ(2u, g_list_length(list.get()));
  EXPECT_EQ(&items[0], list->data);  // the elements stay the caller's
}

}  // namespace
