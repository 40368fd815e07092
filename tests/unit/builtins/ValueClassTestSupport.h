// Shared fixtures of the tests of MemoryBlock, Blowfish and the other value
// classes: raised exceptions, and blocks holding given bytes.
#pragma once
#include <string>
#include <vector>

#include "builtins/data/MemoryBlock.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"

// One raised exception: its class name and message.
struct RaisedException {
  std::string className;
  std::string message;
};

// Runs f and returns the exceptions it raised (nobody handles them here).
template <typename F>
std::vector<RaisedException> ExceptionsRaisedBy(F f) {
  static std::vector<RaisedException> raised;
  raised.clear();
  SetRaiseExceptionHook([](RuntimeObject* e) {
    RuntimeExceptionObject* x = reinterpret_cast<RuntimeExceptionObject*>(e);
    raised.push_back({stringStorage::CString(e->runtimeClass->className),
                      stringStorage::CString(x->message)});
  });
  SetUnhandledExceptionHandler([](RuntimeObject*) {});
  f();
  SetRaiseExceptionHook(nullptr);
  SetUnhandledExceptionHandler(nullptr);
  return raised;
}

// The class name of the only exception f raised; "" when none, "several"
// when more than one.
template <typename F>
std::string RaisedClass(F f) {
  std::vector<RaisedException> r = ExceptionsRaisedBy(f);
  if (r.empty()) return "";
  return r.size() == 1 ? r[0].className : "several";
}

// A block holding the given bytes (one reference, released by the holder).
class TestBlock {
 public:
  explicit TestBlock(std::vector<uint8_t> bytes) : TestBlock((int32_t)bytes.size()) {
    for (size_t i = 0; i < bytes.size(); i++) mBlock->data[i] = bytes[i];
  }
  explicit TestBlock(int32_t size) : mBlock(NewOwnedMemoryBlock(size)) {}
  // Takes over a reference.
  static TestBlock Adopt(RuntimeObject* o) { return TestBlock(o); }
  TestBlock(TestBlock&& other) noexcept : mBlock(other.mBlock) { other.mBlock = nullptr; }
  ~TestBlock() { RuntimeUnlockObject(object()); }
  TestBlock(const TestBlock&) = delete;
  TestBlock& operator=(const TestBlock&) = delete;

  RuntimeObject* object() const { return reinterpret_cast<RuntimeObject*>(mBlock); }
  MemoryBlockObject* operator->() const { return mBlock; }
  bool IsNil() const { return mBlock == nullptr; }
  std::vector<uint8_t> bytes() const {
    if (!mBlock || !mBlock->data) return {};
    return std::vector<uint8_t>(mBlock->data, mBlock->data + mBlock->size);
  }

 private:
  explicit TestBlock(RuntimeObject* o) : mBlock(reinterpret_cast<MemoryBlockObject*>(o)) {}
  MemoryBlockObject* mBlock;
};

// Takes over a returned string reference and answers its bytes.
inline std::string TakeText(stringStorage* s) {
  std::string text(stringStorage::CString(s), (size_t)stringStorage::Length(s));
  RuntimeUnlockString(s);
  return text;
}
