// veskan's date and time texts for its log: "dd-Mon-yyyy" (11 characters) and "hh:mm:ss"
// (8 characters), read afresh from the local clock at every call.
#pragma once

#include <ctime>
#include <string>

namespace veskan {

// The date text of a broken-down local time, e.g. 05-Mar-2014.
std::string date_text(const std::tm& when);
// The time text of a broken-down local time, e.g. 09:41:07 (no hundredths).
std::string time_text(const std::tm& when);
// The local date and time now.
std::tm local_time_now();

}  // namespace veskan
