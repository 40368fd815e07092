// The fixture of the Dictionary tests: a new, empty Dictionary for each
// test, released before the live-object count is checked.
#pragma once
#include "LiveObjectTest.h"
#include "builtins/data/Dictionary.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"

class DictionaryFixture : public LiveObjectTest {
 protected:
  void SetUp() override {
    LiveObjectTest::SetUp();
    mDictionary = ObjectRef::Adopt(DefinitionNewInstance(DictionaryClassInit()));
  }
  void TearDown() override {
    mDictionary.Reset();
    LiveObjectTest::TearDown();
  }

  RuntimeObject* d() const { return mDictionary.Get(); }

  ObjectRef mDictionary;
};
