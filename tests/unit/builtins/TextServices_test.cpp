// The object model reaches the text built-ins through its text services
// table once they are registered.
#include <gtest/gtest.h>

#include "builtins/TextServicesRegistration.h"
#include "objects/TextServices.h"

namespace {

TEST(TextServices, TheObjectModelReachesTheBuiltIns) {
  RegisterTextServices();
  const TextServices& services = GetTextServices();
  ASSERT_NE(nullptr, services.formatNumber);
  EXPECT_STREQ("1.0000000000000000e+5", services.formatNumber(1e5, 0, 17).CString());
  EXPECT_STREQ("4294967295", services.formatSpecApply(4294967295.0, string("-#")).CString());
  EXPECT_EQ(255, services.stringVal(string("&hFF").Storage()));
  EXPECT_EQ(0, services.stringCompare(string("abc").Storage(), string("ABC").Storage()));
  EXPECT_FALSE(services.isNumeric(nullptr));
  SetTextServices(nullptr);
  EXPECT_EQ(nullptr, GetTextServices().formatNumber);
  RegisterTextServices();
}

}  // namespace
