// Plug-ins resolve the runtime's functions through the entry-point table of
// the whole program.
#include <gtest/gtest.h>

#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginResolver.h"
#include "runtime/plugins/PluginServices.h"
#include "runtime/plugins/QUILObjects.h"

namespace {

TEST(PluginResolver, FindsEntryPointsWithoutRegardToCase) {
  EXPECT_EQ(PluginResolveEntryPoint("QUILLockObject"), (void*)&QUILLockObject);
  EXPECT_EQ(PluginResolveEntryPoint("quillockobject"), (void*)&QUILLockObject);
  EXPECT_EQ(PluginResolveEntryPoint("PluginRegisterClass"), (void*)&PluginRegisterClass);
  EXPECT_EQ(PluginResolveEntryPoint("NoSuchEntryPointAnywhere"), nullptr);
  EXPECT_EQ(PluginResolveEntryPoint(""), nullptr);
  EXPECT_EQ(PluginResolveEntryPoint(nullptr), nullptr);
}

}  // namespace
