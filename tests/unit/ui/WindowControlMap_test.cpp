// A window's control list walks in the order the controls were added (the
// order the window attaches them and moves the focus through them), not in
// the order of their names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controlbase/WindowControlMap.h"

namespace {

std::vector<std::string> Keys(WindowControlMap& map) {
  std::vector<std::string> keys;
  for (auto& entry : map) keys.push_back(entry.first);
  return keys;
}

TEST(WindowControlMap, WalksInTheOrderOfAddingWhateverTheNamesAndChanges) {
  RuntimeObject objects[4] = {};
  WindowControlMap map;
  const char* const kAdded[] = {"Save", "Notify", "Cancel", "OK$0", "OK$1"};
  for (int i = 0; i < 5; ++i) map[kAdded[i]] = &objects[i % 4];
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"Save", "Notify", "Cancel", "OK$0", "OK$1"}));

  // An entry given another object keeps its place; a key is found whole.
  map["Notify"] = &objects[3];
  EXPECT_EQ(map.find("Notify")->second, &objects[3]);
  EXPECT_EQ(map.count("OK"), 0u);
  EXPECT_EQ(map.count("OK$1"), 1u);

  // Taking entries out keeps the others' order; one added later comes last.
  map.erase("Save");
  map.erase(map.find("OK$0"));
  map.erase("Absent");
  map["About"] = &objects[0];
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"Notify", "Cancel", "OK$1", "About"}));
  EXPECT_EQ(map.size(), 4u);
}

}  // namespace
