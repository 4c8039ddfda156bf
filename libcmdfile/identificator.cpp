// The project identificator of a log file name.
#include "identificator.hpp"

#include <algorithm>

#include "strings.hpp"
#include "text.hpp"

namespace cmdfile {

std::string log_folder(std::string_view log_name) {
  const std::string_view name = rt::trim_right(log_name);
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::string project_identificator(std::string_view log_name) {
  const std::string_view file = log_name.substr(log_folder(log_name).size());
  const int n = std::clamp(R02LEN(file) - 4, 0, 6);
  return std::string(file.substr(0, n));
}

std::string beside_log(std::string_view log_name, const std::string& name) { return log_folder(log_name) + name; }

}  // namespace cmdfile
