/*
 * Tests the Blowfish routines through a small Cipher wrapper, which creates an object, keys it in
 * its constructor and unlocks it in its destructor. Known answers check both byte orders and the
 * integer-pair form, round trips cover several key lengths, and comparing the key tables shows how
 * a key is read. The remaining tests cover block lengths, missing data and an empty key.
 */
#include <gtest/gtest.h>

#include <stdio.h>

#include "FailureCapture.h"
#include "ValueClassTestSupport.h"
#include "builtins/data/Blowfish.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Reads two digits at a time, so "6100" gives the bytes 61 and 00. A single digit left over at the
// end is ignored.
Bytes FromHex(const char* hex) {
  Bytes out;
  for (; hex[0] && hex[1]; hex += 2) {
    unsigned v;
    sscanf(hex, "%2x", &v);
    out.push_back((uint8_t)v);
  }
  return out;
}

// A _Blowfish object keyed with the given bytes.
class Cipher {
 public:
  explicit Cipher(const Bytes& key) : mObject(DefinitionNewInstance(BlowfishClassDefinition())) {
    // The length is passed along with the pointer, so zero bytes inside the key are kept.
    string text(key.data(), (int32_t)key.size(), kEncodingUnknown);
    BlowfishInitialize(mObject, text.Storage());
  }
  ~Cipher() { RuntimeUnlockObject(mObject); }
  RuntimeObject* object() const { return mObject; }
  const BlowfishTables& tables() const {
    // Views the generic object as a BlowfishObject, which holds because the constructor made it
    // from the Blowfish class definition.
    return reinterpret_cast<BlowfishObject*>(mObject)->tables;
  }

 private:
  RuntimeObject* mObject;
};

// Schneier's published vectors: key, plain text, cipher text.
const char* const kVectors[][3] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
};

TEST(Blowfish, BigEndianBlocksMatchThePublishedVectors) {
  for (const auto& v : kVectors) {
    Cipher cipher(FromHex(v[0]));
    TestBlock block(FromHex(v[1]));
    // The byte order is set before the call because it decides how the bytes are joined into
    // halves; the vectors are written most significant byte first.
    block->littleEndian = false;
    BlowfishEncipherByBlock(cipher.object(), block.object());
    EXPECT_EQ(FromHex(v[2]), block.bytes()) << "key " << v[0];
    // Decrypts the same block in place, so the check that follows expects the plain text back.
    BlowfishDecipherByBlock(cipher.object(), block.object());
    EXPECT_EQ(FromHex(v[1]), block.bytes()) << "key " << v[0];
  }
}

TEST(Blowfish, IntegerPairsAreTheTwoHalvesOfABlock) {
  Cipher cipher(FromHex("FEDCBA9876543210"));
  // The same key and data as the vector with cipher text 0ACEAB0FC6A0A28D, split after the fourth
  // byte. The right half is above the largest int32_t, hence the cast.
  int32_t left = 0x01234567, right = (int32_t)0x89ABCDEF;
  BlowfishEncipher(cipher.object(), &left, &right);
  EXPECT_EQ(0x0ACEAB0Fu, (uint32_t)left);
  EXPECT_EQ(0xC6A0A28Du, (uint32_t)right);
  BlowfishDecipher(cipher.object(), &left, &right);
  EXPECT_EQ(0x01234567u, (uint32_t)left);
  EXPECT_EQ(0x89ABCDEFu, (uint32_t)right);
}

TEST(Blowfish, LittleEndianBlocksReadEachHalfAsALong) {
  Cipher cipher(FromHex("FEDCBA9876543210"));
  // The plain text of the vector with each half stored least significant
  // byte first.
  TestBlock block(Bytes{0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89});
  BlowfishEncipherByBlock(cipher.object(), block.object());
  // The same cipher text with each half turned round: 0ACEAB0F is stored as 0F AB CE 0A. The
  // halves themselves keep their places.
  EXPECT_EQ((Bytes{0x0F, 0xAB, 0xCE, 0x0A, 0x8D, 0xA2, 0xA0, 0xC6}), block.bytes());
}

TEST(Blowfish, RoundTripsWithKeysOfManyLengths) {
  Bytes plain(64);
  // Gives the eight groups different contents, so a group written to the wrong place would be
  // noticed. The cast wraps at 256: index 7 gives 264, stored as 8.
  for (size_t i = 0; i < plain.size(); i++) plain[i] = (uint8_t)(i * 37 + 5);
  // The lengths include some that do not fill whole 32-bit words, 1 and 5, and 72, which is as
  // long as the 18 words of the P-array.
  for (size_t keyLength : {1, 5, 8, 16, 56, 72}) {
    Bytes key(keyLength);
    for (size_t i = 0; i < keyLength; i++) key[i] = (uint8_t)(i * 11 + 1);
    Cipher cipher(key);
    for (bool little : {true, false}) {
      TestBlock block(plain);
      block->littleEndian = little;
      BlowfishEncipherByBlock(cipher.object(), block.object());
      // Without this check, a pair of routines that did nothing would pass the round trip.
      EXPECT_NE(plain, block.bytes());
      BlowfishDecipherByBlock(cipher.object(), block.object());
      EXPECT_EQ(plain, block.bytes()) << keyLength;
    }
  }
}

TEST(Blowfish, KeysAreUsedWholeAndCyclically) {
  // A key repeated fills the P-array the same way as the key once.
  Cipher once(FromHex("0123456789ABCDEF"));
  Cipher twice(FromHex("0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_EQ(0, memcmp(&once.tables(), &twice.tables(), sizeof(BlowfishTables)));
  // A zero byte does not end the key.
  Cipher withZero(FromHex("61006200"));
  // If the key stopped at its first zero byte, both objects would be keyed with 61 alone and their
  // tables would be equal.
  Cipher cut(FromHex("61"));
  EXPECT_NE(0, memcmp(&withZero.tables(), &cut.tables(), sizeof(BlowfishTables)));
}

TEST(Blowfish, BlockLengthsMustBeWholeGroupsOfEight) {
  Cipher cipher(FromHex("0123456789ABCDEF"));
  TestBlock seven(Bytes{1, 2, 3, 4, 5, 6, 7});
  std::vector<RaisedException> raised =
      ExceptionsRaisedBy([&] { BlowfishEncipherByBlock(cipher.object(), seven.object()); });
  ASSERT_EQ(1u, raised.size());
  EXPECT_EQ("UnsupportedFormatException", raised[0].className);
  EXPECT_EQ("The data being encrypted must be in multiples of 8 bytes", raised[0].message);
  raised = ExceptionsRaisedBy([&] { BlowfishDecipherByBlock(cipher.object(), seven.object()); });
  ASSERT_EQ(1u, raised.size());
  EXPECT_EQ("The data being decrypted must be in multiples of 8 bytes", raised[0].message);
  // Neither refused call may change the data, not even in part.
  EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6, 7}), seven.bytes());

  // Zero is a multiple of eight, so an empty block raises nothing, and neither does a nil one.
  TestBlock empty(0);
  EXPECT_EQ("", RaisedClass([&] { BlowfishEncipherByBlock(cipher.object(), empty.object()); }));
  EXPECT_EQ("", RaisedClass([&] { BlowfishEncipherByBlock(cipher.object(), nullptr); }));
}

TEST(Blowfish, AnEmptyKeyIsReportedAndLeavesZeroedTables) {
  // The capture has to exist before the Cipher, since the failure is reported while its
  // constructor sets the key.
  FailureCapture capture;
  Cipher cipher(Bytes{});
  EXPECT_TRUE(capture.Saw("initStr"));
  EXPECT_EQ(1, capture.Count("Cannot initialize blowfish with an empty string"));
  EXPECT_EQ(1, capture.Count("Common/BlowFish"));
  BlowfishTables zero = {};
  // Compares the whole structure, so a single table entry filled in despite the failure would be
  // found.
  EXPECT_EQ(0, memcmp(&zero, &cipher.tables(), sizeof zero));
}

}  // namespace
