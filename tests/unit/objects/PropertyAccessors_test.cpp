/*
 * Reads and writes instance fields through the getter and setter routines, by byte offset into a
 * bare 64-byte object. Scalars are checked for width and sign at odd offsets; string and object
 * fields are checked for the references that the setter takes and gives back and the getter hands
 * to its caller. Each test gets a fresh object from the fixture.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "ObjectTestSupport.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

class PropertyAccessors : public ::testing::Test {
 protected:
  void SetUp() override {
    c = MakeClass("AccessorHolder", nullptr, 64);
    o = RuntimeNewObject(c);
  }
  void TearDown() override { RuntimeUnlockObject(o); }
  unsigned char* Field(int offset) { return (unsigned char*)o + offset; }
  RuntimeClass* c;
  RuntimeObject* o;
};

TEST_F(PropertyAccessors, ScalarsAtUnalignedOffsets) {
  intSetter(o, 25, -123456);
  EXPECT_EQ(intGetter(o, 25), -123456);
  // 0x18765 keeps its low half 0x8765, which is 34661 and reads back sign-extended as 34661 -
  // 65536 = -30875.
  shortSetter(o, 31, 0x18765);  // only 16 bits are stored
  EXPECT_EQ(shortGetter(o, 31), -30875);
  doubleSetter(o, 33, 2.5e-7);
  EXPECT_EQ(doubleGetter(o, 33), 2.5e-7);
  singleSetter(o, 43, 1.5f);
  EXPECT_EQ(singleGetter(o, 43), 1.5f);
  *Field(47) = 0xFF;
  // The byte is read as signed, so 0xFF comes back as -1 and not as 255.
  EXPECT_EQ(boolGetter(o, 47), -1);
  boolSetter(o, 47, 1);
  EXPECT_EQ(*Field(47), 1);
  EXPECT_EQ(boolGetter(o, 47), 1);
}

TEST_F(PropertyAccessors, StringFieldsCountTheirReferences) {
  string text("hello");
  stringStorage* s = text.Storage();
  stringSetter(o, 24, s);
  EXPECT_EQ(s->mRefCount, 2);
  stringStorage* got = stringGetter(o, 24);
  EXPECT_EQ(got, s);
  EXPECT_EQ(s->mRefCount, 3);
  RuntimeUnlockString(got);
  // Storing the field's own value again must not free it on the way.
  text = string();
  ASSERT_EQ(s->mRefCount, 1);
  stringSetter(o, 24, s);
  EXPECT_EQ(s->mRefCount, 1);
  EXPECT_STREQ(stringStorage::CString(s), "hello");
  stringSetter(o, 24, nullptr);
  EXPECT_EQ(stringGetter(o, 24), nullptr);
}

TEST_F(PropertyAccessors, ObjectFieldsCountTheirReferences) {
  RuntimeObject* value = RuntimeNewObject(c);
  objSetter(o, 28, value);
  EXPECT_EQ(value->refCount, 2);
  RuntimeUnlockObject(value);  // the field holds the only reference now
  objSetter(o, 28, value);
  ASSERT_EQ(value->refCount, 1);
  RuntimeObject* got = objGetter(o, 28);
  EXPECT_EQ(got, value);
  EXPECT_EQ(value->refCount, 2);
  RuntimeUnlockObject(got);
  uint32_t live = RuntimeLiveObjectCount();
  // The field holds the last reference, so storing null destroys the object and the live count
  // drops by exactly one.
  objSetter(o, 28, nullptr);
  EXPECT_EQ(RuntimeLiveObjectCount(), live - 1);
}

}  // namespace
