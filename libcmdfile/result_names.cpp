// Result names against the run's inputs, and whether the result files can be written.
#include "result_names.hpp"

#include <filesystem>

#include "directories.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

std::pair<std::string, std::string> result_replacing_input(const std::vector<std::string>& results,
                                                           const std::string& folder,
                                                           const std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const auto resolved = [&](const fs::path& p) { return fs::weakly_canonical(fs::absolute(p, ignored), ignored); };
  for (const std::string& result : results) {
    const fs::path placed = resolved(folder.empty() ? fs::path(result) : fs::path(folder) / result);
    for (const std::string& input : inputs) {
      const std::string name(rt::trim_right(input));
      if (!name.empty() && resolved(name) == placed) return {result, name};
    }
  }
  return {};
}

std::string result_file_not_writable(const std::vector<std::string>& results, const std::string& folder, int unit) {
  rt::OpenOptions options;
  options.status = rt::FileStatus::unknown;
  options.action = rt::Action::write;
  options.position = rt::Position::append;  // an existing file keeps its contents
  for (const std::string& result : results) {
    const std::string path = folder.empty() ? result : folder + "/" + result;
    const bool existed = rt::file_exists(path);
    // A pipe would block the open until a reader comes, a device would take the results: only a
    // regular file may stand under a result's name.
    if (existed && !rt::is_regular_file(path)) return result;
    if (rt::open_unit(unit, path, options) != rt::ok) return result;
    rt::close_unit(unit, !existed);
  }
  return "";
}

std::string result_file_not_writable_message(const std::string& result, const std::string& folder) {
  return " Cannot create result file " + result + " in folder " + (folder.empty() ? rt::current_directory() : folder);
}

std::string absolute_path(const std::string& name) {
  std::error_code ignored;
  const std::filesystem::path path = std::filesystem::absolute(std::string(rt::trim_right(name)), ignored);
  return path.empty() ? name : path.string();
}

std::string result_replacing_input_message(const std::pair<std::string, std::string>& found,
                                           const std::string& remedy) {
  return " Result file " + found.first + " would replace input file " + found.second + ": " + remedy;
}

}  // namespace cmdfile
