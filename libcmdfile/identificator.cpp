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
  std::string_view file = log_name.substr(log_folder(log_name).size());
  file = file.substr(0, static_cast<std::size_t>(R02LEN(file)));
  // Characters, not bytes, of a UTF-8 name, so that the cut never splits a letter.
  const std::size_t characters = rt::character_count(file);
  const std::size_t n = characters > 4 ? std::min<std::size_t>(characters - 4, 6) : 0;
  return std::string(file.substr(0, rt::leading_characters(file, n)));
}

std::string beside_log(std::string_view log_name, const std::string& name) { return log_folder(log_name) + name; }

}  // namespace cmdfile
