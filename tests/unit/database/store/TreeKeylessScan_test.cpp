// A scan of a table without key columns while rows are updated, inserted
// and deleted around it. Such a table keys its rows by record id, least
// significant byte first, and an update keeps the row's id, so its key and
// its place, whether the new version fits where the old one stood or goes
// in just before it (a split). A row inserted takes a new id, whose place
// may be behind the scan or ahead of it, anywhere in the table. Whatever
// happens, the scan meets rows in key order, meets every row that stood
// when it began and still stands exactly once (as the row stands when the
// scan gets there), and ends.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "database/StoreSamples.h"

using namespace dbtest;

namespace {

struct KeyLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return qndb::CompareKeys(a, b) < 0;
  }
};

// The key of a row of a table without key columns.
std::string IdKey(uint32_t id) {
  std::string key;
  for (int i = 0; i < 4; ++i) key.push_back((char)(id >> (8 * i)));
  return key;
}

// Each update makes a new version of a row, with the row's id and a new
// tag (column 1), so every record the scan meets is told apart. What the
// scan may do with a version:
//   kOnce  it was there when the scan began, came in ahead of every place
//          the scan could have kept since the row it last met, or replaced
//          a row the scan had not reached: met once unless it goes before
//          the scan reaches it;
//   kNever it came in behind the row the scan last met, replaced a row the
//          scan had met, or is the scan's own update (a scan that updates
//          does not meet its rows again);
//   kMaybe it came in after the row the scan last met but not after the
//          row that followed it then: where that row had gone, the scan
//          kept its place as the following one and may pass over it; met
//          at most once.
// A version deleted or replaced is met once if the scan had reached it
// by then (the old version), else never.
enum class Expect { kOnce, kNever, kMaybe };

struct Version {
  std::string key;
  bool live = true;
  Expect expect = Expect::kOnce;
  int seen = 0;
};

// Actions after a row is met, one letter each:
//   S the scan updates the row it stands on
//   C another tree updates that row, x another tree deletes it
//   B, A another tree updates a row behind the scan, or ahead of it
//   b, a another tree deletes a row behind the scan, or ahead of it
//   I another tree inserts a row (its new id's place may be anywhere)
//   ! commit
struct Case {
  const char* what;
  uint32_t pad;       // text bytes of a row (0: the table begins in one leaf)
  int rows;           // before the scan
  bool committed;     // those rows committed before it, else one transaction for all
  std::vector<std::string> rounds;  // after each row met, the next round's actions
};

class TreeKeylessScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("keyless.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  qndbTree* Table() { return FindTableTree(file, string(name.c_str()), nullptr, nullptr, 0); }
  std::string RowOf(int32_t tag) {
    // Versions differ in length (up to 3/8 more text): leaves split under
    // the scan.
    return Row({Int(1, tag), Text(2, std::string(pad + (uint32_t)(tag % 4) * pad / 8, 'p'))});
  }
  void Fault(const std::string& what) {
    if (faults.size() < 12) faults.push_back(what);
  }
  std::string Name(int32_t tag) {
    return "row " + std::to_string(tag) + " (key " + KeyText(versions[tag].key) + ")";
  }
  static std::string KeyText(const std::string& key) {
    uint32_t id = 0;
    for (int i = 3; i >= 0; --i) id = id << 8 | (uint8_t)key[i];
    return "of id " + std::to_string(id);
  }

  // The place the scan keeps when another tree moves blocks is the row it
  // last met, or the first live row after it when that one has gone.
  void LayoutChanges() {
    if (!met) return;
    auto next = live.upper_bound(at);
    if (next != live.end() && KeyLess()(frontier, next->first)) frontier = next->first;
  }
  // A row inserted, with a new id.
  void Born(int32_t tag, uint32_t id) {
    Version v;
    v.key = IdKey(id);
    if (met && KeyLess()(v.key, at)) v.expect = Expect::kNever;
    else if (met && !KeyLess()(frontier, v.key)) v.expect = Expect::kMaybe;
    EXPECT_EQ(live.count(v.key), 0u);
    versions[tag] = v;
    live[v.key] = tag;
  }
  // The row of tag replaced by the version newTag: the same id, so the
  // same key and place. Met as the row would have been when the scan has
  // not got there yet, else never.
  void Replaced(int32_t tag, int32_t newTag, bool byScan) {
    Version v;
    v.key = versions[tag].key;
    v.expect = byScan || (met && !KeyLess()(at, v.key)) ? Expect::kNever : versions[tag].expect;
    Dead(tag);
    versions[newTag] = v;
    live[v.key] = newTag;
  }
  void Dead(int32_t tag) {
    versions[tag].live = false;
    live.erase(versions[tag].key);
  }
  void Met(int32_t tag, const std::string& key) {
    auto v = versions.find(tag);
    if (v == versions.end() || v->second.key != key) {
      Fault("met a row that is not there: tag " + std::to_string(tag) + ", key " + KeyText(key));
      return;
    }
    if (!v->second.live) Fault("met " + Name(tag) + " after it was deleted or replaced");
    if (v->second.expect == Expect::kNever) Fault("met " + Name(tag) + ", which came in behind");
    if (met && !KeyLess()(at, key))
      Fault("met " + Name(tag) + " after a row of key " + KeyText(at) + ": out of order");
    // Every row the scan must meet between the last one and this one.
    for (auto r = met ? live.upper_bound(at) : live.begin(); r != live.end() &&
                                                             KeyLess()(r->first, key);
         ++r)
      if (versions[r->second].expect == Expect::kOnce && versions[r->second].seen == 0)
        Fault("passed over " + Name(r->second) + " on the way to " + Name(tag));
    v->second.seen++;
    at = frontier = key;
    met = true;
  }
  // A live row behind the scan's place or ahead of it, chosen at random; 0
  // when there is none.
  int32_t Pick(bool ahead) {
    std::vector<int32_t> tags;
    for (auto& r : live)
      if (ahead ? KeyLess()(at, r.first) : KeyLess()(r.first, at)) tags.push_back(r.second);
    return tags.empty() ? 0 : tags[rng() % tags.size()];
  }
  // Another tree finds the row and deletes it, or replaces it.
  void Change(int32_t tag, bool update) {
    qndbTree* tree = Table();
    ASSERT_NE(tree, nullptr);
    bool duplicate = false;
    ASSERT_TRUE(tree->Seek(versions[tag].key, &duplicate) && duplicate) << Name(tag);
    ASSERT_TRUE(tree->StepMatching()) << Name(tag);
    uint32_t n;
    const uint8_t* r = tree->CurrentRecord(&n);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(IntColumn(std::string((const char*)r, n), 1), tag);
    tree->ReleaseCurrent();
    if (!update) {
      ASSERT_TRUE(tree->DeleteCurrent());
      delete tree;
      Dead(tag);
      return;
    }
    int32_t newTag = nextTag++;
    std::string row = RowOf(newTag);
    ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), false));
    delete tree;
    LayoutChanges();
    Replaced(tag, newTag, false);
  }
  void Act(char action, qndbTree* scan, int32_t current) {
    bool here = versions[current].live;
    switch (action) {
      case 'S': {
        if (!here) return;
        int32_t newTag = nextTag++;
        std::string row = RowOf(newTag);
        ASSERT_TRUE(scan->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), false));
        LayoutChanges();
        Replaced(current, newTag, true);
        return;
      }
      case 'C':
      case 'x':
        if (here) Change(current, action == 'C');
        return;
      case 'B':
      case 'A':
      case 'b':
      case 'a':
        if (int32_t tag = Pick(action == 'A' || action == 'a'))
          Change(tag, action == 'A' || action == 'B');
        return;
      case 'I': {
        int32_t tag = nextTag++;
        uint32_t id;
        LayoutChanges();
        ASSERT_TRUE(AddRow(file, name.c_str(), "", RowOf(tag), false, &id));
        Born(tag, id);
        return;
      }
      case '!': ASSERT_TRUE(CommitTransaction(file)); return;
    }
    FAIL() << "unknown action " << action;
  }
  // The live rows read afresh: in key order, and those of the model.
  void ExpectTableHoldsTheLiveRows(const char* when) {
    std::vector<std::string> rows;
    ASSERT_TRUE(ReadRows(file, name.c_str(), "", &rows)) << when;
    std::vector<int32_t> tags, expected;
    for (size_t i = 0; i < rows.size(); ++i) {
      tags.push_back(IntColumn(rows[i], 1));
      if (i > 0)
        EXPECT_TRUE(KeyLess()(IdKey(RowId(rows[i - 1])), IdKey(RowId(rows[i])))) << when << " " << i;
    }
    for (auto& r : live) expected.push_back(r.second);
    EXPECT_EQ(tags, expected) << when;
  }

  void Run(const Case& c, bool stepWithRecord) {
    pad = c.pad;
    ASSERT_TRUE(CreateTableTree(file, string(name.c_str()), nullptr));
    for (int i = 0; i < c.rows; ++i) {
      int32_t tag = nextTag++;
      uint32_t id;
      ASSERT_TRUE(AddRow(file, name.c_str(), "", RowOf(tag), false, &id));
      Born(tag, id);
    }
    if (c.committed) ASSERT_TRUE(CommitTransaction(file));
    ExpectTableHoldsTheLiveRows("before the scan");

    qndbTree* scan = Table();
    ASSERT_NE(scan, nullptr);
    size_t round = 0;
    // Bounded: a scan that goes back could meet new rows for ever.
    for (size_t steps = 0;; ++steps) {
      if (steps > versions.size()) {
        Fault("the scan met more rows than there ever were: it does not end");
        break;
      }
      uint32_t n = 0;
      const uint8_t* r;
      if (stepWithRecord) {
        r = scan->StepMatchingRecord(&n);
      } else {
        r = scan->StepMatching() ? scan->CurrentRecord(&n) : nullptr;
      }
      if (!r) {
        ASSERT_FALSE(scan->Failed()) << StoreError(file).message;
        break;
      }
      std::string row((const char*)r, n);
      scan->ReleaseCurrent();
      int32_t tag = IntColumn(row, 1);
      Met(tag, IdKey(RowId(row)));
      if (!faults.empty()) break;
      for (char action : c.rounds[round++ % c.rounds.size()]) {
        Act(action, scan, tag);
        if (HasFatalFailure()) {
          delete scan;
          return;
        }
      }
    }
    delete scan;
    for (auto& r : live)
      if ((!met || KeyLess()(at, r.first)) && versions[r.second].expect == Expect::kOnce &&
          versions[r.second].seen == 0)
        Fault("the scan ended before " + Name(r.second));
    EXPECT_EQ(faults, std::vector<std::string>());
    ExpectTableHoldsTheLiveRows("after the scan");
    ASSERT_TRUE(CommitTransaction(file));
    ASSERT_TRUE(CloseDatabaseFile(file));
    file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ExpectTableHoldsTheLiveRows("opened again");
  }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
  std::string name = "t";
  uint32_t pad = 0;
  std::mt19937 rng{7};

  std::map<int32_t, Version> versions;  // by tag
  std::map<std::string, int32_t, KeyLess> live;  // tags by key
  int32_t nextTag = 1;
  bool met = false;
  std::string at;        // the key of the row the scan last met
  std::string frontier;  // the last place the scan may have kept since then
  std::vector<std::string> faults;
};

const std::vector<Case> kCases = {
    {"the scan updates every row, one transaction", 0, 300, false, {"S"}},
    {"the scan updates every row, multi-leaf, across commits", 300, 200, true, {"S", "S", "S!"}},
    {"other trees update rows behind, ahead and at the scan", 0, 300, true,
     {"A", "B", "AB", "C", ""}},
    {"updates, inserts and deletes around the scan, one transaction", 0, 300, false,
     {"SI", "Ab", "Ba", "CI", "x", "I"}},
    {"updates, inserts and deletes around the scan, multi-leaf, across commits", 300, 200,
     true, {"SI", "Ab!", "Ba", "CI", "x!", "I"}},
    {"a few rows to a leaf, updates splitting leaves", 1000, 80, true,
     {"S", "AI", "B!", "Sa", "Cb", "xI"}},
    {"everything at once, multi-leaf, one transaction", 300, 200, false,
     {"SAI", "Bb", "xI", "Ca", "SI", "AAB"}},
};

// Ids from 230 on: the rows' keys (least significant byte first) interleave
// from the start, and every new id lands among them.
const uint32_t kFirstId = 230;

class TreeKeylessScan : public TreeKeylessScanTest,
                         public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(TreeKeylessScan, MeetsEveryUntouchedRowOnceInKeyOrderAndEnds) {
  const Case& c = kCases[std::get<0>(GetParam())];
  SCOPED_TRACE(c.what);
  while (file->nextRecordId < kFirstId) NextRecordId(file);
  Run(c, std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TreeKeylessScan,
                         ::testing::Combine(::testing::Range<size_t>(0, kCases.size()),
                                            ::testing::Bool()));

}  // namespace
