// A compile-time check that numbers meant to tell things apart (message
// numbers, a window's control ids) do: two names on one number would make
// one of them act for the other.
#pragma once

#include <cstddef>

template <std::size_t N>
constexpr bool AllDistinct(const int (&ids)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (ids[i] == ids[j]) return false;
    }
  }
  return true;
}
