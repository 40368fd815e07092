// A read-only view of a constant array: where its rows start and how many
// there are, taken from the array itself so that no count is typed by hand.
// Constant rows (entry points, class descriptions) are built at compile
// time, so the view is too.
#pragma once
#include <stddef.h>
#include <stdint.h>

template <typename T>
struct Rows {
  const T* data = nullptr;
  int32_t count = 0;

  constexpr Rows() = default;
  template <size_t N>
  constexpr Rows(const T (&rows)[N]) : data(rows), count((int32_t)N) {}
  // A std::array of rows (made by a constexpr function).
  template <typename Array, typename = decltype(((const Array*)nullptr)->data())>
  constexpr Rows(const Array& rows) : data(rows.data()), count((int32_t)rows.size()) {}

  constexpr const T* begin() const { return data; }
  constexpr const T* end() const { return data + count; }
  constexpr const T& operator[](int32_t i) const { return data[i]; }
};
