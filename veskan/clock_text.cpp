// Date and time texts from the local clock.
#include "clock_text.hpp"

#include <cstdio>

namespace veskan {

std::string date_text(const std::tm& when) {
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const int month = (when.tm_mon >= 0 && when.tm_mon < 12) ? when.tm_mon : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%.3s-%04d", when.tm_mday, months + 3 * month,
                when.tm_year + 1900);
  return text;
}

std::string time_text(const std::tm& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec);
  return text;
}

std::tm local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  return when;
}

}  // namespace veskan
