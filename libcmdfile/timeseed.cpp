// The seed of a run's random sequence.
#include "timeseed.hpp"

#include <string>

#include "results.hpp"
#include "text.hpp"

namespace cmdfile {

int time_of_day_seed() {
  std::string time = rt::blank_text(8);
  WHATTI(time);
  int hhmmss = 0;
  for (const char c : time)
    if (c >= '0' && c <= '9') hhmmss = 10 * hhmmss + (c - '0');
  return hhmmss;
}

}  // namespace cmdfile
