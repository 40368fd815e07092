#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EntryPointTable.h"
#include "FailureCapture.h"
#include "runtime/core/RuntimeMain.h"
#include "support/memory/CString.h"
#include "support/strings/StringMap.h"

namespace {

extern "C" void QNTestEntryA() {}
extern "C" void QNTestEntryB() {}

// The first entry these tests add, and the index it got: every test here
// that adds entries adds it first, whatever order the tests run in. (In a
// process of its own the test is the first to add anything; with the whole
// binary the class library's start-up may have added before.)
struct Added {
  RelocEntry* entry;
  int32_t index;
};
const Added& FirstAddedEntry() {
  static Added first = [] {
    int32_t index = CountRelocEntries();
    AddRelocEntry("QNTestFirstAdded", (void*)&QNTestEntryA);
    return Added{FindRelocEntry("QNTestFirstAdded"), index};
  }();
  return first;
}

// The static rows with every row's code filled: start-up leaves a row's
// code to its first lookup, and these tests compare whole rows.
const RelocEntry* Rows() {
  static bool filled = [] {
    for (int32_t i = 0; i < StaticRelocEntryCount(); ++i) GetRelocEntry(i);
    return true;
  }();
  (void)filled;
  return StaticEntryPoints().rows;
}
int32_t RowCount() { return StaticEntryPoints().count; }

// Index of the first static row named name (case-blind), -1 when none.
int32_t FirstRowNamed(const char* name) {
  for (int32_t i = 0; i < RowCount(); ++i)
    if (ustrcmpi(Rows()[i].name, name) == 0) return i;
  return -1;
}

TEST(EntryPointTable, EveryRowHasANameAndAFunctionAndResolvesToItsFirstRow) {
  ASSERT_GT(RowCount(), 0);
  EXPECT_EQ(RowCount(), StaticRelocEntryCount()) << "the linker scans the assembled rows";
  std::map<std::string, void*> functionOfName;
  for (int32_t i = 0; i < RowCount(); ++i) {
    const RelocEntry& row = Rows()[i];
    ASSERT_NE(nullptr, row.name) << i;
    ASSERT_NE('\0', row.name[0]) << i;
    EXPECT_NE(nullptr, row.code) << row.name;
    EXPECT_EQ(0u, row.reserved1) << row.name;
    EXPECT_EQ(0u, row.reserved2) << row.name;
    EXPECT_EQ(&row, GetRelocEntry(i));

    // A name may stand twice only with the same function, so that the map
    // and a scan in table order agree.
    std::string upper(row.name);
    for (char& c : upper) c = (char)utoupper((unsigned char)c);
    auto known = functionOfName.emplace(upper, row.code);
    EXPECT_EQ(known.first->second, row.code) << row.name << " stands twice with two functions";

    RelocEntry* found = FindRelocEntry(row.name);
    ASSERT_NE(nullptr, found) << row.name;
    EXPECT_EQ(&Rows()[FirstRowNamed(row.name)], found) << row.name;
    EXPECT_EQ(row.code, found->code) << row.name;
  }
}

TEST(EntryPointTable, NamesAreMatchedWithoutRegardToCase) {
  RelocEntry* entry = FindRelocEntry("runtimeinit");
  ASSERT_NE(nullptr, entry);
  EXPECT_STREQ("RuntimeInit", entry->name);
  EXPECT_EQ((void*)&RuntimeInit, entry->code);
  EXPECT_EQ(entry, FindRelocEntry("RUNTIMEINIT"));
  EXPECT_EQ(nullptr, FindRelocEntry("RuntimeInitX"));
  EXPECT_EQ(nullptr, FindRelocEntry(""));
  EXPECT_EQ(nullptr, FindRelocEntry(nullptr));
  EXPECT_EQ(nullptr, GetRelocEntry(-1));
  EXPECT_EQ(nullptr, GetRelocEntry(CountRelocEntries()));
}

TEST(EntryPointTable, AddedEntriesFollowTheStaticRows) {
  FailureCapture capture;
  const Added& first = FirstAddedEntry();
  ASSERT_NE(nullptr, first.entry);
  EXPECT_GE(first.index, RowCount()) << "added entries follow the static rows";
  EXPECT_EQ(first.entry, GetRelocEntry(first.index));

  static const char kName[] = "QNTestPlugin.Member";
  int32_t before = CountRelocEntries();
  AddRelocEntry(kName, (void*)&QNTestEntryB);
  ASSERT_EQ(before + 1, CountRelocEntries());
  RelocEntry* added = GetRelocEntry(before);
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(kName, added->name) << "the caller's name is kept, not copied";
  EXPECT_EQ((void*)&QNTestEntryB, added->code);
  EXPECT_EQ(0u, added->reserved1);
  EXPECT_EQ(added, FindRelocEntry("qntestplugin.member"));
  EXPECT_TRUE(FailureCapture::Reports().empty());
}

TEST(EntryPointTable, AddingAKnownNameKeepsTheOldEntry) {
  FailureCapture capture;
  FirstAddedEntry();
  int32_t before = CountRelocEntries();
  RelocEntry* init = FindRelocEntry("RuntimeInit");

  AddRelocEntry("RuntimeInit", (void*)&RuntimeInit);
  AddRelocEntry("runtimeINIT", (void*)&RuntimeInit);
  AddRelocEntry("QNTestFirstAdded", (void*)&QNTestEntryA);
  EXPECT_EQ(before, CountRelocEntries());
  EXPECT_TRUE(FailureCapture::Reports().empty()) << "the same function under its own name is nothing new";

  AddRelocEntry("RuntimeInit", (void*)&QNTestEntryB);
  ASSERT_EQ(1u, FailureCapture::Reports().size());
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[0].find("relocentry: "));
  EXPECT_NE(std::string::npos,
            FailureCapture::Reports()[0].find("Failure Condition: functionPtr == oldEntry->code"));
  EXPECT_EQ(before, CountRelocEntries());
  EXPECT_EQ(init, FindRelocEntry("RuntimeInit"));
  EXPECT_EQ((void*)&RuntimeInit, init->code);

  AddRelocEntry("QNTestNoFunction", nullptr);
  EXPECT_EQ(before, CountRelocEntries());
  EXPECT_EQ(nullptr, FindRelocEntry("QNTestNoFunction"));
}

TEST(EntryPointTable, MapHoldsEveryNamedEntryOnce) {
  FirstAddedEntry();
  StringMap<RelocEntry*>* map = RelocEntryMap();
  ASSERT_EQ(map, RelocEntryMap()) << "built once";
  std::map<std::string, int> distinct;
  for (int32_t i = 0; i < CountRelocEntries(); ++i) {
    RelocEntry* e = GetRelocEntry(i);
    if (!e->name) continue;
    std::string upper(e->name);
    for (char& c : upper) c = (char)utoupper((unsigned char)c);
    distinct[upper]++;
  }
  EXPECT_EQ(distinct.size(), map->Count());
  EXPECT_LE(map->Count() * 4, map->BucketCount() * 3) << "at most three quarters full";
}

// The script interface and the glue converters are entry points, though
// they do nothing or little.
TEST(EntryPointTable, TheScriptInterfaceAndTheGlueHaveRows) {
  for (const char* name : {"RuntimeScriptExecute", "RuntimeCompleteParamScriptFunction",
                           "FPToInt", "RuntimeNilObject", "StringToSSGetter"})
    EXPECT_NE(nullptr, FindRelocEntry(name)) << name;
}

}  // namespace

namespace {

TEST(EntryPointTable, PinnedRowsStandInTheirPlaces) {
  ASSERT_GE(RowCount(), 4);
  EXPECT_STREQ("RuntimeReraiseException", Rows()[0].name);
  EXPECT_STREQ("RuntimeInit", Rows()[1].name);
  EXPECT_STREQ("GetEncodingFromTEObject", Rows()[2].name);
  EXPECT_STREQ("FolderItemGetImp", Rows()[3].name);
  // Every pinned entry point that some layer provides stands in its place,
  // the first ones in order, and nowhere else.
  int32_t next = 0;
  for (const char* name : kPinnedFirstEntryPoints) {
    int32_t at = FirstRowNamed(name);
    if (at < 0) continue;
    EXPECT_EQ(next++, at) << name;
  }
  EXPECT_GE(next, 4);
  int32_t last = FirstRowNamed(kPinnedLastEntryPoint);
  if (last >= 0) EXPECT_EQ(RowCount() - 1, last);
  for (int32_t i = next; i < RowCount() - 1; ++i)
    for (const char* name : kPinnedFirstEntryPoints) EXPECT_STRNE(name, Rows()[i].name);
}

}  // namespace

// The table start-up uses comes from the record the build made; it must be
// the table the runtime assembles from its lists, row for row.
TEST(EntryPointTable, TheTableTheBuildMadeIsTheTableAssembledFromTheLists) {
  EntryPointRows assembled = AssembleEntryPointRows(EntryPointTableSources());
  std::unique_ptr<const RelocEntry[]> owned(assembled.rows);
  for (int32_t i = 0; i < StaticRelocEntryCount(); ++i) GetRelocEntry(i);  // every code filled
  const EntryPointRows& used = StaticEntryPoints();
  ASSERT_EQ(assembled.count, used.count);
  for (int32_t i = 0; i < used.count; ++i) {
    EXPECT_STREQ(assembled.rows[i].name, used.rows[i].name) << i;
    EXPECT_EQ(assembled.rows[i].code, used.rows[i].code) << used.rows[i].name;
  }
  EXPECT_NE(nullptr, used.nameSlots) << "the build made the name index";
  EXPECT_EQ(kBuiltEntryPointTable.rowCount, used.count);
}

TEST(EntryPointTable, ARecordMadeFromOtherListsIsNotUsed) {
  BuiltEntryPointTable other = kBuiltEntryPointTable;
  other.sourceCount += 1;
  EXPECT_EQ(nullptr, EntryPointRowsFromBuiltTable(EntryPointTableSources(), other).rows);
}

// Which rows need the GUI, as the build recorded them from the GUI layers'
// functions: apprunner answers a linked row from this record alone.
TEST(EntryPointTable, TheBuildRecordsTheRowsThatNeedTheGui) {
  const EntryPointRows& used = StaticEntryPoints();
  ASSERT_NE(nullptr, used.guiRows);
  ASSERT_GT(used.guiRowCount, 0);
  for (int32_t i = 0; i < used.guiRowCount; ++i) {
    EXPECT_LT(used.guiRows[i], used.count);
    if (i > 0) EXPECT_LT(used.guiRows[i - 1], used.guiRows[i]) << "ascending";
  }
  auto recorded = [&](const char* name) {
    int32_t row = FirstRowNamed(name);
    EXPECT_GE(row, 0) << name;
    return std::binary_search(used.guiRows, used.guiRows + used.guiRowCount, (uint16_t)row);
  };
  // A pane's, and registering an application: GUI. Starting the runtime: not.
  EXPECT_TRUE(recorded("PaneOrigin"));
  EXPECT_TRUE(recorded("RuntimeRegisterAppObject"));
  EXPECT_FALSE(recorded("RuntimeInit"));
}

namespace {

// Entry points that the list box's accessor table names without a property
// row still link by name; internal steps of a control (a field's format
// step, the combo box's half of the popup menu's CreatePane) and table
// registrations that no plug-in service here offers do not.
TEST(EntryPointTable, OnlyNamesThatCompiledCodeOrPlugInsCallHaveRows) {
  EXPECT_NE(nullptr, FindRelocEntry("listAutoHideScrollbarSetter"));
  for (const char* name : {"PluginRegisterDBTable", "EditFieldApplyFormat", "ComboBoxCreatePane"})
    EXPECT_EQ(nullptr, FindRelocEntry(name)) << name;
}

}  // namespace
