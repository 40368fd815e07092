// The design-time property stream: every type code reaches its setter (a
// row's own or, for the marker 1, the generic one), a read-only property
// ends the stream, and a damaged stream stops at its first bad entry
// without reading past its end.
#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "ui/controlbase/ControlEvents.h"
#include "ui/controlbase/MassPropertyStream.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/EncodingValues.h"
#include "support/strings/String.h"

namespace {

// The header comes first so that a RuntimeObject pointer can be cast to Target. A new object is
// expected to start zeroed: the tests read fixed, flag and text as 0 or null where nothing was
// stored.
struct Target {
  RuntimeObject header;
  uint8_t flag;
  uint8_t pad[3];
  int32_t colour;
  double real;
  float single;
  int32_t integer;
  stringStorage* text;
  int32_t fixed;
  int32_t viaOwnSetter;
};

// Doubles the value and ignores the offset, so a stored 42 for a streamed 21 proves that the row's
// own setter ran and not a plain store.
extern "C" void MassTestOwnSetter(RuntimeObject* o, int32_t, int32_t value) {
  reinterpret_cast<Target*>(o)->viaOwnSetter = value * 2;
}

ObjectDefinition* TargetDefinition();
constexpr PropertySpec kProperties[] = {
    FieldProperty("Flag", gBooleanType, offsetof(Target, flag)),
    FieldProperty("Colour", gColorType, offsetof(Target, colour)),
    FieldProperty("Real", gDoubleType, offsetof(Target, real)),
    FieldProperty("Single", gSingleType, offsetof(Target, single)),
    FieldProperty("Integer", gIntegerType, offsetof(Target, integer)),
    FieldProperty("Text", gStringType, offsetof(Target, text)),
    FieldProperty("Fixed", gIntegerType, offsetof(Target, fixed)).ReadOnly(),
    FieldProperty("Doubled", gIntegerType, offsetof(Target, viaOwnSetter))
        .Setter(QN_ROUTINE(MassTestOwnSetter)),
};
constexpr ClassSpec kTarget =
    ClassSpec("MassTarget", TargetDefinition, sizeof(Target)).Properties(kProperties);
ObjectDefinition* TargetDefinition() { return DefinitionOf<kTarget>(); }

// The row of a property in the object's class table.
int32_t Row(RuntimeObject* o, const char* name) {
  RuntimeClass* c = o->runtimeClass;
  for (int32_t i = 0; i < c->propertyCount; ++i) {
    std::string text = stringStorage::CString(c->propertyTable[i].text);
    // The table text holds more than the name, as in Fixed%i4%, so just the part before the first
    // % is compared. Comparing the whole text would find no such row.
    if (text.compare(0, text.find('%'), name) == 0) return i;
  }
  ADD_FAILURE() << "no property " << name;
  return 0;
}

// Stream builders.
void Index(std::string* s, int32_t index) {
  // An index is two bytes, high byte first: 0x0102 becomes 01 02, and bits above the low 16 are
  // dropped.
  s->push_back((char)(index >> 8));
  s->push_back((char)index);
}
void Big(std::string* s, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s->push_back((char)(value >> (8 * i)));
}
uint64_t Bits(double d) {
  uint64_t b;
  memcpy(&b, &d, 8);
  return b;
}
// The overload follows the literal: 0.75f yields the four-byte pattern the Single entry needs,
// while a plain 0.75 would pick the double version and Big would write the low half of its bits.
uint32_t Bits(float f) {
  uint32_t b;
  memcpy(&b, &f, 4);
  return b;
}

class MassPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override { object = RuntimeNewObject(DefinitionRuntimeClass(TargetDefinition())); }
  void TearDown() override {
    // The test's class has no finalizer: the text the setters stored is the
    // fixture's to let go of.
    string::Adopt(T()->text);
    T()->text = nullptr;
    RuntimeUnlockObject(object);
  }
  Target* T() { return reinterpret_cast<Target*>(object); }
  void Apply(const std::string& bytes) {
    // The length is passed along because the streams contain zero bytes.
    string data(bytes.data(), (int32_t)bytes.size());
    RuntimeMassPropertySetter(object, data.Storage());
  }
  RuntimeObject* object = nullptr;
};

// Entries follow each other without separators or type codes: two index bytes, then a value whose
// width comes from the property's type. A value read with the wrong width would shift the entries
// after it, so the checks on the later properties also vouch for the earlier ones.
TEST_F(MassPropertyTest, EveryTypeCodeReachesItsSetter) {
  std::string s;
  Index(&s, Row(object, "Flag"));
  s += '\x07';
  Index(&s, Row(object, "Colour"));
  s += "\x12\x34\x56";
  Index(&s, Row(object, "Real"));
  Big(&s, Bits(-2.5), 8);
  Index(&s, Row(object, "Single"));
  Big(&s, Bits(0.75f), 4);
  Index(&s, Row(object, "Integer"));
  Big(&s, 0xFFFFFFFEu, 4);
  Index(&s, Row(object, "Text"));
  // A text value is a four-byte length, then that many bytes. The accented letter takes two bytes
  // in UTF-8, so the length is 3 for two characters.
  Big(&s, 3, 4);
  s += "h\xC3\xA9";
  Index(&s, Row(object, "Doubled"));
  Big(&s, 21, 4);
  FailureCapture failures;
  Apply(s);
  EXPECT_TRUE(failures.texts().empty());
  EXPECT_EQ(T()->flag, 1);
  EXPECT_EQ(T()->colour, 0x123456);
  EXPECT_EQ(T()->real, -2.5);
  EXPECT_EQ(T()->single, 0.75f);
  EXPECT_EQ(T()->integer, -2);
  ASSERT_NE(T()->text, nullptr);
  EXPECT_EQ(stringStorage::Length(T()->text), 3);
  EXPECT_STREQ(stringStorage::CString(T()->text), "h\xC3\xA9");
  EXPECT_EQ(T()->text->mEncoding, QN_ENCODING_UTF8);
  EXPECT_EQ(T()->viaOwnSetter, 42);
}

TEST_F(MassPropertyTest, TheMarkerOneSelectsTheGenericSetter) {
  RuntimeClass* c = object->runtimeClass;
  int32_t row = Row(object, "Integer");
  // The table belongs to the class, not to this object, so the changed pointer is saved here and
  // put back right after the stream is applied.
  void* own = c->propertyTable[row].setter;
  c->propertyTable[row].setter = reinterpret_cast<void*>(1);
  std::string s;
  Index(&s, row);
  Big(&s, 1234, 4);
  Apply(s);
  c->propertyTable[row].setter = own;
  EXPECT_EQ(T()->integer, 1234);
}

TEST_F(MassPropertyTest, AnEmptyTextSetsTheEmptyString) {
  // Starts from a text of length 3: an entry of length 0 that was skipped would leave it there and
  // fail the check.
  T()->text = string("old").ExtractStringStorage();
  std::string s;
  Index(&s, Row(object, "Text"));
  Big(&s, 0, 4);
  Apply(s);
  EXPECT_EQ(stringStorage::Length(T()->text), 0);
}

TEST_F(MassPropertyTest, AReadOnlyPropertyEndsTheStream) {
  std::string s;
  Index(&s, Row(object, "Integer"));
  Big(&s, 5, 4);
  Index(&s, Row(object, "Fixed"));
  Big(&s, 6, 4);
  // Flag stands after the read-only entry to show that the stream ends there instead of skipping
  // one value: it stays 0, while Integer before it keeps its 5.
  Index(&s, Row(object, "Flag"));
  s += '\x01';
  FailureCapture failures;
  Apply(s);
  EXPECT_EQ(T()->integer, 5);
  EXPECT_EQ(T()->fixed, 0);
  EXPECT_EQ(T()->flag, 0);
  EXPECT_EQ(failures.Count("Assignment to read-only property Fixed%i4%"), 1);
}

TEST_F(MassPropertyTest, NilObjectOrDataDoesNothing) {
  FailureCapture failures;
  RuntimeMassPropertySetter(nullptr, string("x").Storage());
  RuntimeMassPropertySetter(object, nullptr);
  EXPECT_TRUE(failures.texts().empty());
}

// A damaged stream: the entries before the bad one are applied, the bad one
// and everything after it are not, and the stop is reported once.
struct DamagedCase {
  const char* name;
  std::string bytes;  // after one good Integer entry
  const char* report;
};

TEST_F(MassPropertyTest, ADamagedStreamStopsAtItsFirstBadEntry) {
  // Valid rows run from 0 to count - 1, so count itself is the lowest index that must be refused.
  int32_t count = object->runtimeClass->propertyCount;
  int32_t text = Row(object, "Text"), real = Row(object, "Real"), flag = Row(object, "Flag");
  auto entry = [](int32_t index, const std::string& value) {
    std::string s;
    Index(&s, index);
    return s + value;
  };
  std::string tail = entry(flag, "\x01");  // never applied
  // Lengths are given to std::string because the bytes include zeros. In "length beyond the end"
  // the literal is split, as \x05 would otherwise take a, b, c and d as further hex digits; it
  // promises 5 bytes and holds 4. The length near 4 GB must not get past the bounds check by
  // turning negative or wrapping around.
  const DamagedCase cases[] = {
      {"index at the count", entry(count, std::string(4, '\0')) + tail,
       "destIndex < propTableCount"},
      {"index far beyond", entry(0xFFFF, "") + tail, "destIndex < propTableCount"},
      {"half an index", std::string(1, '\0'), "ends inside an entry"},
      {"double cut short", entry(real, std::string(7, '\x40')), "ends inside an entry"},
      {"colour cut short", entry(Row(object, "Colour"), "\x01\x02"), "ends inside an entry"},
      {"length cut short", entry(text, std::string(3, '\0')), "ends inside an entry"},
      {"length beyond the end", entry(text, std::string("\0\0\0\x05" "abcd", 8)),
       "ends inside an entry"},
      {"length near 4 GB", entry(text, std::string("\xFF\xFF\xFF\xFF" "ab", 6)) + tail,
       "ends inside an entry"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one object, so the fields are cleared to keep an earlier case's 9 from
    // passing for this one's.
    T()->integer = 0;
    T()->flag = 0;
    std::string s = entry(Row(object, "Integer"), std::string("\0\0\0\x09", 4)) + c.bytes;
    FailureCapture failures;
    Apply(s);
    EXPECT_EQ(T()->integer, 9);
    EXPECT_EQ(T()->flag, 0);
    EXPECT_EQ(T()->text, nullptr);
    EXPECT_EQ(failures.Count(c.report), 1);
    EXPECT_EQ(failures.texts().size(), 1u);
  }
}

// The reader alone, on bytes that end exactly where the stream ends: an
// unknown type code stops it without consuming the value, and nothing
// after a stop is read.
TEST(MassPropertyReader, AnUnknownTypeCodeStopsWithoutReadingOn) {
  auto code = [](int32_t index, void*) -> char { return index == 1 ? 'x' : 'i'; };
  // Index 0 with value 7, then index 1, whose code x is unknown, then six zeros. Those would read
  // as a good entry, index 0 with value 0, so a reader that forgot its stop would return true on
  // the last call.
  const uint8_t bytes[] = {0, 0, 0, 0, 0, 7, 0, 1, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> exact(bytes, bytes + sizeof bytes);
  MassPropertyReader reader(exact.data(), (int32_t)exact.size(), 3, code, nullptr);
  MassPropertyValue v;
  ASSERT_TRUE(reader.Next(&v));
  EXPECT_EQ(v.integer, 7);
  EXPECT_FALSE(reader.Next(&v));
  EXPECT_EQ(reader.Stop(), kMassPropertyBadType);
  EXPECT_FALSE(reader.Next(&v));
}

}  // namespace
