// A moment of the local clock as the clock hooks of the tests give it.
#pragma once

#include <ctime>

// The broken-down local time of the date (month 1..12) and time of day.
inline std::tm local_moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}
