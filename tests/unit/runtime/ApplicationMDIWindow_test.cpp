// Without the window layer there is no MDIWindow class: a new Application
// keeps a nil MDIWindow, and freeing it lets nothing go.
#include <gtest/gtest.h>

#include "objects/classes/DefinitionConverter.h"
#include "runtime/app/Application.h"

namespace {

TEST(ApplicationWithoutWindows, MDIWindowStaysNil) {
  RuntimeObject* app = DefinitionNewInstance(ApplicationClassDefinition());
  ASSERT_NE(nullptr, app);
  EXPECT_EQ(nullptr, ApplicationFields(app)->mdiWindow);
  EXPECT_EQ(1, ApplicationFields(app)->autoQuit);
  RuntimeUnlockObject(app);
}

}  // namespace
