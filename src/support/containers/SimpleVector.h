// A growable vector of 32-bit values or of `string`s with an explicit grow
// step. It grows by its step (or by its current capacity when the step is
// 0), always by at least 16 slots, and gives memory back when many slots
// stand empty after removals.
#pragma once
#include <stdint.h>

#include <utility>

// Reports a bad index or count of a SimpleVector (shared by every instance).
void SimpleVectorReportFailure(int32_t line, const char* condition);

template <typename T>
class SimpleVector {
 public:
  explicit SimpleVector(uint32_t growBy = 0) : mGrowBy(growBy) {}
  ~SimpleVector() { delete[] mData; }
  SimpleVector(const SimpleVector&) = delete;
  SimpleVector& operator=(const SimpleVector&) = delete;

  uint32_t Count() const { return mCount; }
  uint32_t Capacity() const { return mCapacity; }
  // Unchecked element access: i must be below Count().
  T& operator[](uint32_t i) { return mData[i]; }
  const T& operator[](uint32_t i) const { return mData[i]; }

  // Adds a copy of v at the end (for strings one more reference).
  void Append(const T& v) {
    // v may be one of our own elements, which growing would free.
    T copy = v;
    Append(std::move(copy));
  }
  // Takes v over (for strings without a lock and an unlock); v is taken
  // before growing, so it may be one of our own elements.
  void Append(T&& v) {
    T taken = std::move(v);
    while (mCount >= mCapacity) {
      uint32_t step = mGrowBy ? mGrowBy : mCapacity;
      if (step < 16) step = 16;
      SetCapacity(mCapacity + step);
    }
    mData[mCount++] = std::move(taken);
  }

  // Puts v at index at (at most Count(): then it is appended); the later
  // elements move up one.
  void InsertAt(uint32_t at, T v) {
    Append(std::move(v));
    for (uint32_t j = mCount - 1; j > at; --j) std::swap(mData[j], mData[j - 1]);
  }

  // Exactly n slots; elements beyond n are dropped.
  void SetCapacity(uint32_t n) {
    if (n == mCapacity) return;
    T* data = n ? new T[n] : nullptr;
    uint32_t keep = mCount < n ? mCount : n;
    // Moved, not copied: a string changes hands without a lock and an unlock.
    for (uint32_t i = 0; i < keep; ++i) data[i] = std::move(mData[i]);
    // delete[] destroys from the last element to the first.
    delete[] mData;
    mData = data;
    mCapacity = n;
    mCount = keep;
  }

  // Removes element i; the others keep their order. Shrinks when more than
  // twice the grow step (or, with step 0, more than the count) stands free.
  void RemoveAt(uint32_t i) {
    if (i >= mCount) {
      SimpleVectorReportFailure(kRemoveLine, "index < count");
      return;
    }
    for (uint32_t j = i; j + 1 < mCount; ++j) mData[j] = std::move(mData[j + 1]);
    // An empty slot holds the empty value: release what the last slot held.
    mData[--mCount] = T();
    uint32_t free = mCapacity - mCount;
    if (mGrowBy > 0) {
      if (free > 2 * mGrowBy) SetCapacity((mCount / mGrowBy + 1) * mGrowBy);
    } else if (free > 2 * mCount) {
      SetCapacity((mCount & ~15u) + 16);
    }
  }

  // Removes and returns the last element; an empty vector is reported and
  // gives the empty value.
  T Pop() {
    if (mCount == 0 || mCount > mCapacity) {
      SimpleVectorReportFailure(kPopLine, "0");
      return T();
    }
    T v = std::move(mData[mCount - 1]);
    mData[--mCount] = T();
    return v;
  }

  // Removes every element and frees the slots.
  void Clear() { SetCapacity(0); }

 private:
  enum { kPopLine = 264, kRemoveLine = 240 };
  uint32_t mGrowBy;
  T* mData = nullptr;
  uint32_t mCount = 0;
  uint32_t mCapacity = 0;
};
