// The project identificator of a log file name.
#include "identificator.hpp"

#include <algorithm>

#include "strings.hpp"

namespace cmdfile {

std::string project_identificator(std::string_view log_name) {
  const int n = std::clamp(R02LEN(log_name) - 4, 0, 6);
  return std::string(log_name.substr(0, n));
}

}  // namespace cmdfile
