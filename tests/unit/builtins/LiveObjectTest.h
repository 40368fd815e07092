// A fixture for the value classes: the built-ins' registrations are in
// place (variants know the Date class), the time zone is fixed, and every
// test must leave the live-object count where it found it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "builtins/BuiltinsLayer.h"
#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"

class LiveObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    setenv("TZ", "QNT-3", 1);  // three hours east of UTC, no daylight saving
    tzset();
    mLive = RuntimeLiveObjectCount();
  }
  void TearDown() override { EXPECT_EQ(mLive, RuntimeLiveObjectCount()) << "objects leaked"; }

 private:
  uint32_t mLive = 0;
};

// The reference count of an object (0 for nil).
inline int32_t RefCount(const ObjectRef& o) { return o ? o->refCount : 0; }
