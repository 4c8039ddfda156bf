// Fixed-length texts: Fortran assignment and substrings on blank-filled std::strings.
#include "text.hpp"

#include <algorithm>

namespace rt {

std::string fixed_text(std::size_t length, std::string_view src) {
  std::string t(length, ' ');
  assign(t, src);
  return t;
}

void assign(std::string& dst, std::string_view src) {
  const std::size_t n = std::min(dst.size(), src.size());
  std::copy_n(src.begin(), n, dst.begin());
  std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

std::string_view substr_get(std::string_view text, std::size_t first, std::size_t last) {
  if (first < 1) first = 1;
  if (last > text.size()) last = text.size();
  if (first > last) return {};
  return text.substr(first - 1, last - first + 1);
}

void substr_put(std::string& dst, std::size_t first, std::size_t last, std::string_view src) {
  if (first < 1) first = 1;
  if (last > dst.size()) last = dst.size();
  if (first > last) return;
  const std::size_t width = last - first + 1;
  const std::size_t n = std::min(width, src.size());
  std::copy_n(src.begin(), n, dst.begin() + static_cast<std::ptrdiff_t>(first - 1));
  std::fill_n(dst.begin() + static_cast<std::ptrdiff_t>(first - 1 + n), width - n, ' ');
}

}  // namespace rt
