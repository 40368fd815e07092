// Row flags are data: the class rows hand them on as they are, and the
// development environment that reads the rows knows them by value. The
// names the descriptions use must give the same values the rows always had.
#include <gtest/gtest.h>

#include <string>

#include "ClassLibrary.h"
#include "objects/classes/ClassSpec.h"

namespace {

struct Expected {
  const char* className;
  const char* member;
  char kind;  // 'p' property, 'm' method, 'e' event
  uint32_t flags;
};

constexpr Expected kRows[] = {
    {"Control", "Name", 'p', 132},
    {"Control", "Index", 'p', 132},
    {"Control", "TabPanelIndex", 'p', 65},
    {"Control", "PanelIndex", 'p', 1},
    {"RectControl", "HelpTag", 'p', 0},
    {"RectControl", "MouseCursor", 'p', 1},
    {"RectControl", "InitialParent", 'p', 64},
    {"Window", "CloseBox", 'p', 0x8000},
    {"Window", "Composite", 'p', 2},
    {"Window", "DockItem", 'p', 1},
    {"Window", "Layout", 'e', 0x40},
    {"Window", "Open", 'e', 0},
    {"ContainerControl", "InitialParent", 'p', 0x40},
    {"ContainerControl", "TabPanelIndex", 'p', 0x41},
    {"ContainerControl", "Title", 'p', 0x14040},
    {"ContainerControl", "CloseBox", 'p', 0x1C040},
    {"ContainerControl", "Composite", 'p', 0x14042},
    {"ContainerControl", "DockItem", 'p', 0x14041},
    {"ContainerControl", "Show", 'm', 0x14000},
    {"MDIWindow", "Handle", 'p', 1},
    {"_Keyboard", "CommandKey", 'p', 0x8004},
    {"_Keyboard", "ShiftKey", 'p', 4},
    {"Serial", "Port", 'p', 0x8004},
    {"Serial", "ClearToSend", 'p', 132},
    {"Serial", "PosixDescriptor", 'p', 5},
    {"EndOfLine", "UNIX", 'p', 5},
    {"FolderItem", "Name", 'p', 5},
    {"Application", "DockItem", 'p', 0},
};

// The flags of the named member's row, as the definition receives them:
// a row without flags of its own takes its class's.
bool RowFlags(const ClassSpec& spec, const Expected& row, uint32_t* flags) {
  auto resolve = [&](uint32_t own) { return own == kClassRowFlags ? spec.rowFlags : own; };
  if (row.kind == 'p') {
    for (const PropertySpec& p : spec.properties)
      if (std::string(p.name) == row.member) return *flags = resolve(p.flags), true;
  } else if (row.kind == 'm') {
    for (const MethodSpec& m : spec.methods)
      if (std::string(m.name) == row.member) return *flags = resolve(m.flags), true;
  } else {
    for (EventDecl* e : spec.events)
      if (std::string(e->name) == row.member) return *flags = e->flags, true;
  }
  return false;
}

TEST(RowFlags, NamedFlagsKeepTheRowsNumericValues) {
  for (const Expected& row : kRows) {
    struct Search {
      const Expected* row;
      bool found = false;
      uint32_t flags = 0;
    } search{&row};
    ForEachClass(
        [](const ClassSpec& spec, void* context) {
          Search* s = static_cast<Search*>(context);
          if (!s->found && std::string(spec.name) == s->row->className)
            s->found = RowFlags(spec, *s->row, &s->flags);
        },
        &search);
    ASSERT_TRUE(search.found) << row.className << "." << row.member;
    EXPECT_EQ(row.flags, search.flags) << row.className << "." << row.member;
  }
}

}  // namespace
