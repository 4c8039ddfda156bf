// Ordinal words of the dialogues.
#include "ordinals.hpp"

#include "inttext.hpp"

namespace cmdfile {

// The number's text is the first length characters that R02I2C1 leaves in the buffer, and the
// suffix comes from the last two decimal digits.
std::string ordinal(int i) {
  std::string digits(16, ' ');
  int length = 0, status = 0;
  R02I2C1(i, digits, length, status);
  // Magnitudes are used, so -21 has last 1 and takes "-st", while 112 has last_two 12 and keeps
  // "-th".
  const int last = i % 10 < 0 ? -(i % 10) : i % 10;
  const int last_two = i % 100 < 0 ? -(i % 100) : i % 100;
  const char* suffix = "-th";
  if (last_two < 11 || last_two > 13) {
    if (last == 1) suffix = "-st";
    else if (last == 2) suffix = "-nd";
    else if (last == 3) suffix = "-rd";
  }
  return digits.substr(0, length) + suffix;
}

std::vector<std::string> ordinal_words(int count) {
  std::vector<std::string> words;
  for (int i = 1; i <= count; ++i) words.push_back(ordinal(i));
  return words;
}

}  // namespace cmdfile
