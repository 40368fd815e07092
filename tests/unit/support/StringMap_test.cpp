/*
 * Checks the string-keyed map from four sides: its hash, its entries and their order, its
 * iterators, and the plain functions and the set that offer the same behaviour. Keys count as one
 * when they compare equal, whatever their case or encoding, so the tests add under one spelling
 * and look up or remove under another. Most results are read back through Keys, which walks the
 * map in insertion order and turns each key into a std::string. Tests that expect a reported
 * failure create a FailureCapture first and then read its reports by index.
 */
#include "support/strings/StringMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "support/memory/CString.h"
#include "support/strings/EncodingConversion.h"
#include "support/strings/StringMapFunctions.h"
#include "support/strings/StringSet.h"

namespace {

// Uses the stored length rather than stopping at the first zero byte, so a key with zero bytes
// inside, such as a UTF-16 one, keeps its whole text.
std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

// Keys of the map in insertion order.
template <typename T>
std::vector<std::string> Keys(const StringMap<T>& map) {
  std::vector<std::string> keys;
  map.ForEachInOrder([&](const string& k, T) { keys.push_back(Text(k)); });
  return keys;
}

// The length comes from strlen, so the text must not hold a zero byte. The tag matters: accented
// letters fold as Mac Roman only when the string says it is Mac Roman.
string MacRoman(const char* bytes) {
  return string(bytes, (int32_t)strlen(bytes), kEncodingMacRoman);
}

TEST(StringMap, HashFoldsLettersThroughTheUpperCaseTable) {
  // The sum starts at 0 and an empty key adds nothing to it.
  EXPECT_EQ(0u, StringMapCore::HashKey(string()));
  // With 'A' = 65: 65 * 31 + 66 = 2081, and 2081 * 31 + 67 = 64578.
  EXPECT_EQ((uint32_t)(('A' * 31 + 'B') * 31 + 'C'), StringMapCore::HashKey(string("abc")));
  EXPECT_EQ(StringMapCore::HashKey(string("ABC")), StringMapCore::HashKey(string("abc")));
  // 0xE9 is 233 as an unsigned byte and 233 - 256 = -23 as a signed one; the hash then holds -23
  // modulo 2^32.
  EXPECT_EQ((uint32_t)-23, StringMapCore::HashKey(MacRoman("\xE9"))) << "bytes count as signed";
  // e-acute (0x8E) and E-acute (0x83) compare equal, so they must hash alike.
  EXPECT_EQ(0, MacRoman("caf\x8E").Compare(MacRoman("CAF\x83")));
  EXPECT_EQ(StringMapCore::HashKey(MacRoman("CAF\x83")),
            StringMapCore::HashKey(MacRoman("caf\x8E")));
  // Keys of every length from 1 to 11 bytes, signed bytes among them, hash
  // to h * 31 + each folded byte however many bytes a step takes.
  const char* text = "stra\xC3\x9F" "e 42";
  // The lengths also cut the text in the middle of a letter: with n = 5 the key ends in 0xC3
  // without its second byte. The hash must still work, since it goes by bytes and not by
  // characters.
  for (int32_t n = 1; n <= (int32_t)strlen(text); ++n) {
    // Unsigned, so that the multiplication wraps modulo 2^32 instead of overflowing. The cast
    // through signed char below makes a folded byte of 0xC3 add -61, not 195.
    uint32_t expected = 0;
    for (int32_t i = 0; i < n; ++i)
      expected = expected * 31u + (uint32_t)(int32_t)(signed char)utoupper((unsigned char)text[i]);
    EXPECT_EQ(expected, StringMapCore::HashKey(string(text, n, kEncodingUTF8))) << n << " bytes";
  }
}

// Adding under a key that compares equal replaces the value and leaves the stored key alone.
// "OPEN" therefore changes the value of "Open" from 1 to 2, and the list of keys still shows
// "Open".
TEST(StringMap, KeysDifferingInCaseAreOneEntryWithTheFirstSpelling) {
  StringMap<int> map;
  map.AddEntry("Open", 1);
  map.AddEntry("OPEN", 2);
  map.AddEntry(MacRoman("caf\x8E"), 3);
  map.AddEntry(MacRoman("CAF\x83"), 4);
  EXPECT_EQ(2u, map.Count());
  EXPECT_EQ((std::vector<std::string>{"Open", "caf\x8E"}), Keys(map));
  int v = 0;
  EXPECT_TRUE(map.GetEntry("open", &v));
  EXPECT_EQ(2, v);
  EXPECT_TRUE(map.GetEntry(MacRoman("Caf\x8E"), &v));
  EXPECT_EQ(4, v);
  // A stored key that is merely a prefix of the one asked for is no match.
  EXPECT_FALSE(map.GetEntry("Opens", &v));
  EXPECT_FALSE(map.HasEntry(""));
}

TEST(StringMap, RemovalTakesOutTheVeryEntryItFinds) {
  StringMap<int> map;
  map.AddEntry(MacRoman("\x8E"), 1);
  map.AddEntry("x", 2);
  // The key given here has other bytes than the stored one (0x83 against 0x8E), so removal must
  // search by comparison, as lookup does.
  map.RemoveEntry(MacRoman("\x83"));
  EXPECT_EQ(1u, map.Count());
  EXPECT_FALSE(map.HasEntry(MacRoman("\x8E")));
  EXPECT_EQ((std::vector<std::string>{"x"}), Keys(map));
  // Removing a key that is not there changes nothing: "x" is still present for the next line to
  // take out.
  map.RemoveEntry("absent");
  map.RemoveEntry("X");
  EXPECT_EQ(0u, map.Count());
  EXPECT_TRUE(Keys(map).empty());
  // An entry added after the map has run empty must start the insertion order afresh, with no
  // trace of the removed ones.
  map.AddEntry("again", 3);
  EXPECT_EQ((std::vector<std::string>{"again"}), Keys(map));
}

TEST(StringMap, KeysInOtherEncodingsAreFoundWhereTheyCompareEqual) {
  StringMap<int> map;
  const uint16_t wide[] = {'a', 'b', 'c'};
  string utf16;
  utf16.ConstructFromWString(wide, 3);
  ASSERT_EQ(kEncodingUTF16, utf16.Encoding());
  map.AddEntry(utf16, 1);
  map.AddEntry(string("caf\xE9", 4, kEncodingISOLatin1), 2);
  EXPECT_TRUE(map.HasEntry("ABC"));
  // The same letter is the one byte 0xE9 in the stored key and the two bytes 0xC3 0xA9 here.
  // Neither bytes nor lengths agree, so the lookup cannot rest on a hash of the raw bytes.
  EXPECT_TRUE(map.HasEntry(string("caf\xC3\xA9", 5, kEncodingUTF8)));
  map.AddEntry("abc", 3);
  EXPECT_EQ(2u, map.Count()) << "the ASCII key replaces the value of the UTF-16 one";
  map.RemoveEntry(string("caf\xC3\xA9", 5, kEncodingUTF8));
  map.RemoveEntry("ABC");
  EXPECT_EQ(0u, map.Count());
}

// The entry a walk of the map in insertion order finds for a key: the first
// whose key compares equal.
template <typename T>
bool ScanInOrder(const StringMap<T>& map, const string& key, T* value) {
  // The walk is not stopped at a match, so this flag keeps a later equal key from overwriting the
  // value of the first.
  bool found = false;
  map.ForEachInOrder([&](const string& k, T v) {
    if (!found && k.Compare(key) == 0) found = true, *value = v;
  });
  return found;
}

// The result may carry another tag than the one asked for when the text has no form in that
// encoding, so the caller has to check Encoding() before using it.
string Encoded(const std::string& utf8, uint32_t encoding) {
  string s(utf8.data(), (int32_t)utf8.size(), kEncodingUTF8);
  return encoding == kEncodingUTF8 ? s : ConvertEncoding(s, encoding);
}

// Keys of one text in several encodings and cases: every lookup finds what
// a walk in insertion order finds, and adding never makes a second entry
// for a key that compares equal to one present.
TEST(StringMap, LookupsAgreeWithAWalkInInsertionOrderAcrossEncodings) {
  const char* letters[] = {"a", "B", "z", "\xC3\xA9", "\xC3\x89", "\xC3\xBC", "\xC3\x9C",
                           "\xC3\x9F", "\xC3\xB1", "\xE2\x82\xAC", "1"};
  const uint32_t encodings[] = {kEncodingUTF8, kEncodingISOLatin1, kEncodingUTF16,
                                kEncodingWindowsLatin1, kEncodingASCII};
  // A fixed seed makes each run draw the same keys, so a failing round can be repeated.
  uint32_t seed = 99;
  // Takes the upper 16 bits because the low bits of such a generator repeat after short periods,
  // which would show in the small remainders used below.
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // Starts small so that the map has to grow several times while keys are being added, and lookups
  // are checked across those changes.
  StringMap<int> map(8);
  for (int round = 0; round < 1500; ++round) {
    std::string text;
    for (size_t n = 1 + next() % 3; n > 0; --n) text += letters[next() % 11];
    uint32_t encoding = encodings[next() % 5];
    string key = Encoded(text, encoding);
    if (key.Encoding() != encoding) continue;  // not representable there
    int expected = -1, found = -1;
    // The expected answer must be taken before AddEntry below, which may add the key or change its
    // value.
    bool present = ScanInOrder(map, key, &expected);
    SCOPED_TRACE(testing::Message() << "round " << round << " text " << text);
    ASSERT_EQ(present, map.GetEntry(key, &found));
    if (present) EXPECT_EQ(expected, found);
    // About a third of the rounds only look up. The round number serves as the value, so a lookup
    // that hits the wrong entry shows a different number.
    if (next() % 3 != 0) {
      uint32_t before = map.Count();
      map.AddEntry(key, round);
      EXPECT_EQ(before + (present ? 0 : 1), map.Count());
    }
  }
  // Guards the test itself: if nearly all rounds were skipped or repeated a key, the comparisons
  // above would prove little.
  EXPECT_GT(map.Count(), 50u);
}

// Two keys that differ from each other but both compare equal to a third
// (Mac Roman folds e-acute to E-acute; UTF-8 bytes do not fold so): the
// third finds the one added first, whichever that is, also once the map
// has grown (one bucket at first: it doubles at each of the two adds).
TEST(StringMap, TheOldestOfTwoEqualEntriesWins) {
  string utf8Capital("\xC3\x89", 2, kEncodingUTF8);  // E-acute
  string macSmall = MacRoman("\x8E");                  // e-acute
  string macCapital = MacRoman("\x83");                // E-acute
  // These three checks set up the case: equality here is not transitive, so the capital in Mac
  // Roman equals two keys that do not equal each other.
  ASSERT_NE(0, utf8Capital.Compare(macSmall));
  ASSERT_EQ(0, macCapital.Compare(utf8Capital));
  ASSERT_EQ(0, macCapital.Compare(macSmall));
  for (uint32_t buckets : {256u, 1u})
  for (bool utf8First : {true, false}) {
    SCOPED_TRACE(buckets);
    StringMap<int> map(buckets);
    map.AddEntry(utf8First ? utf8Capital : macSmall, 1);
    map.AddEntry(utf8First ? macSmall : utf8Capital, 2);
    ASSERT_EQ(2u, map.Count());
    int v = 0;
    EXPECT_TRUE(map.GetEntry(macCapital, &v));
    EXPECT_EQ(1, v) << "the first added";
    // Both entries compare equal to this key. The value 3 must go to the first one added, which
    // the next lookup confirms by asking with that entry's own key.
    map.AddEntry(macCapital, 3);
    EXPECT_EQ(2u, map.Count());
    EXPECT_TRUE(map.GetEntry(utf8First ? utf8Capital : macSmall, &v));
    EXPECT_EQ(3, v) << "adding stores into the oldest equal entry";
    map.RemoveEntry(macCapital);
    ASSERT_EQ(1u, map.Count());
    // With the oldest entry gone, the same key now reaches the second one and its value 2.
    EXPECT_TRUE(map.GetEntry(macCapital, &v));
    EXPECT_EQ(2, v) << "removing takes out the oldest";
  }
}

TEST(StringMap, GrowsPastThreeQuartersAndKeepsOrder) {
  StringMap<int> map(256);
  std::vector<std::string> expected;
  for (int i = 0; i < 193; ++i) {
    expected.push_back("key" + std::to_string(i));
    map.AddEntry(expected.back().c_str(), i);
    // Three quarters of 256 is 192. After i = 191 the map holds 192 entries and stays as it is;
    // the 193rd entry, at i = 192, doubles it to 512.
    EXPECT_EQ(i < 192 ? 256u : 512u, map.BucketCount()) << i;
  }
  EXPECT_EQ(expected, Keys(map));
  for (int i = 0; i < 193; ++i) {
    int v = -1;
    EXPECT_TRUE(map.GetEntry(("KEY" + std::to_string(i)).c_str(), &v));
    EXPECT_EQ(i, v);
  }
}

TEST(StringMap, ResizeToZeroIsRefused) {
  FailureCapture capture;
  StringMap<int> map(8);
  map.AddEntry("a", 1);
  map.Resize(0);
  // An ASSERT, since the next check indexes the first report.
  ASSERT_EQ(1u, FailureCapture::Reports().size());
  EXPECT_NE(std::string::npos,
            FailureCapture::Reports()[0].find("../Common/StringMap: 582\nFailure Condition: newSize > 0"));
  EXPECT_EQ(8u, map.BucketCount());
  // A bucket count that is no power of two must work as well, and the entry must still be found
  // after being moved.
  map.Resize(3);
  EXPECT_TRUE(map.HasEntry("A"));
}

TEST(StringMap, ForEachVisitsInBucketOrderAndStopsWhenAsked) {
  StringMap<int> map(4);
  // On an empty map the callback is not called, so its false cannot stop the walk and ForEach
  // returns true.
  EXPECT_TRUE(map.ForEach([](string*, int, void*) { return false; }, nullptr));
  map.AddEntry("b", 2);  // 'B' = 66: bucket 2
  map.AddEntry("a", 1);  // 'A' = 65: bucket 1
  map.AddEntry("d", 4);  // 'D' = 68: bucket 0 (3 entries are not more than 3/4 of 4)
  std::vector<std::string> seen;
  // ForEach takes its state through the void pointer, so the lambda captures nothing. The order
  // seen follows the buckets, 68 % 4 = 0, 65 % 4 = 1 and 66 % 4 = 2, not the order of adding.
  EXPECT_TRUE(map.ForEach(
      [](string* key, int value, void* c) {
        ((std::vector<std::string>*)c)->push_back(Text(*key) + std::to_string(value));
        return true;
      },
      &seen));
  EXPECT_EQ((std::vector<std::string>{"d4", "a1", "b2"}), seen);
  int visits = 0;
  // The callback returns true at the first visit and false at the second, which ends the walk with
  // one entry unvisited and makes ForEach return false.
  EXPECT_FALSE(map.ForEach([](string*, int, void* c) { return ++*(int*)c < 2; }, &visits));
  EXPECT_EQ(2, visits);
}

TEST(StringMapIterator, RemovingTheEntryUnderAnIteratorMovesItToTheNext) {
  StringMap<int> map;
  for (const char* k : {"a", "b", "c", "d"}) map.AddEntry(k, *k);
  StringMapIterator<int> started(&map);
  StringMapIterator<int> fresh(&map);
  EXPECT_EQ("", Text(started.Key())) << "no current entry before the first advance";
  ASSERT_TRUE(started.Advance());
  ASSERT_TRUE(started.Advance());
  EXPECT_EQ("b", Text(started.Key()));
  // The iterator standing on "b" is left between entries: it has no current key until the next
  // step, which yields "c" and skips nothing.
  map.RemoveEntry("B");
  EXPECT_EQ("", Text(started.Key()));
  EXPECT_EQ('c', started.Next());
  // The fresh iterator stands before "a"; removing "a" leaves it before "c".
  map.RemoveEntry("a");
  EXPECT_EQ('c', fresh.Next()) << "an iterator that has not started yields the successor";
  EXPECT_EQ('d', fresh.Next());
  // Next returns 0 at the end, which a stored 0 would look like too; Advance tells the two apart.
  EXPECT_EQ(0, fresh.Next());
  EXPECT_FALSE(fresh.Advance());
}

TEST(StringMapIterator, RemovingThroughTheIteratorVisitsEachEntryOnce) {
  StringMap<int> map;
  for (int i = 0; i < 50; ++i) map.AddEntry(("k" + std::to_string(i)).c_str(), i);
  StringMapIterator<int> it(&map);
  std::vector<int> seen;
  int v;
  while (it.Advance()) {
    ASSERT_TRUE(it.GetValue(&v));
    seen.push_back(v);
    // The value is read before the removal, after which there is no current entry. The following
    // Advance must go to the successor, or an odd value would be missing from the list.
    if (v % 2 == 0) it.RemoveCurrent();
  }
  ASSERT_EQ(50u, seen.size());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(i, seen[i]);
  EXPECT_EQ(25u, map.Count());
  EXPECT_FALSE(map.HasEntry("k0"));
  EXPECT_TRUE(map.HasEntry("K49"));
}

TEST(StringMapIterator, ClearAndDestructionLeaveAttachedIteratorsSafe) {
  FailureCapture capture;
  auto* map = new StringMap<int>;
  map->AddEntry("a", 1);
  map->AddEntry("b", 2);
  StringMapIterator<int> it(map);
  ASSERT_TRUE(it.Advance());
  // Clearing while an iterator is attached is reported but still done, and the iterator is cut
  // loose, so advancing it afterwards just returns false.
  map->Clear();
  ASSERT_EQ(1u, FailureCapture::Reports().size());
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[0].find("516\nFailure Condition: NULL == mIterators"));
  EXPECT_FALSE(it.Advance());
  EXPECT_EQ(0u, map->Count());
  map->AddEntry("c", 3);
  EXPECT_EQ((std::vector<std::string>{"c"}), Keys(*map));
  // Allocated apart so that it outlives the map: its destructor then has to run without reaching
  // for the deleted map.
  auto* owned = new StringMapIterator<int>(map);
  delete map;  // the iterators are detached, not deleted
  EXPECT_FALSE(it.Advance());
  EXPECT_EQ("", Text(owned->Key()));
  delete owned;
  EXPECT_EQ(1u, FailureCapture::Reports().size());

  // A null map is reported, yet the object is still usable as an iterator with nothing to visit.
  StringMapIterator<int> orphan(nullptr);
  EXPECT_EQ(2u, FailureCapture::Reports().size());
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[1].find("614\nFailure Condition: p"));
  EXPECT_FALSE(orphan.Advance());
}

TEST(StringMapFunctions, PlainInterfaceOverUnsignedValues) {
  DisposeStringMap(nullptr);
  DisposeStringMapIterator(nullptr);
  ULongStringMap* map = NewStringMap();
  EXPECT_EQ(256u, map->BucketCount());
  StringMapAdd(map, "Dim", 7);
  StringMapAdd(map, "As", 8);
  StringMapAdd(map, "new", 9);
  EXPECT_EQ(7ul, StringMapGet(map, "DIM"));
  // An absent key gives 0, the same as a stored 0 would.
  EXPECT_EQ(0ul, StringMapGet(map, "Redim"));
  ULongStringMapIterator* it = StringMapNewIterator(map);
  EXPECT_EQ("", Text(StringMapIteratorKey(it)));
  EXPECT_EQ(0ul, StringMapIteratorValue(it));
  EXPECT_TRUE(StringMapIteratorAdvance(it));
  EXPECT_EQ("Dim", Text(StringMapIteratorKey(it)));
  EXPECT_EQ(7ul, StringMapIteratorValue(it));
  // Removes "Dim", so the next step yields the value of "As".
  StringMapIteratorRemove(it);
  EXPECT_EQ(8ul, StringMapIteratorNext(it));
  EXPECT_EQ(9ul, StringMapIteratorNext(it));
  EXPECT_EQ(0ul, StringMapIteratorNext(it));
  DisposeStringMapIterator(it);
  StringMapRemove(map, "AS");
  EXPECT_EQ(0ul, StringMapGet(map, "as"));
  EXPECT_EQ(9ul, StringMapGet(map, "NEW"));
  int visits = 0;
  // Two of the three entries are gone by now, so the callback runs once, for "new".
  EXPECT_TRUE(StringMapForEach(
      map, [](string*, unsigned long, void* c) { return ++*(int*)c > 0; }, &visits));
  EXPECT_EQ(1, visits);
  DisposeStringMap(map);
}

TEST(StringSet, AddRemoveAndWalk) {
  StringSet set;
  set.Add("Alpha");
  set.Add("beta");
  // Compares equal to "Alpha", so the set keeps the first spelling and gains no entry.
  set.Add("ALPHA");
  EXPECT_TRUE(set.HasEntry("alpha"));
  StringSetIterator it(&set);
  string key;
  std::vector<std::string> keys;
  while (it.AdvanceAndGetKey(&key)) keys.push_back(Text(key));
  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta"}), keys);
  set.Remove("BETA");
  EXPECT_FALSE(set.HasEntry("beta"));
  EXPECT_EQ(1u, set.Count());
}

}  // namespace
