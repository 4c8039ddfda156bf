// The console file chooser and the last-directory file.
#include "filedialog.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "askans.hpp"
#include "directories.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "lexer.hpp"
#include "new_files.hpp"
#include "status.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

constexpr int filter_tokens = 99;  // value tokens kept from a filter text (33 items)
constexpr std::size_t filter_token_length = 256;

std::string_view significant(std::string_view text) { return text.substr(0, static_cast<std::size_t>(R02LEN(text))); }

void screen(std::string_view line) { rt::write_line(rt::output_unit, line); }

void warning(std::string_view text) {
  screen("");
  rt::write_list(rt::output_unit, {text});
  screen("");
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// What the last-directory file gives: no directory (it is missing, empty or unreadable), the
// directory in dir, or one longer than dir holds.
enum class Remembered { none, directory, too_long };

Remembered read_last_directory(int unit, const std::string& file, std::string& dir) {
  if (file.empty()) return Remembered::none;
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  if (rt::open_unit(unit, file, options) != rt::ok) return Remembered::none;
  std::string record;
  const int rc = rt::read_line(unit, record);
  rt::close_unit(unit);
  const std::string_view kept = significant(record);
  if (rc != rt::ok || kept.empty()) return Remembered::none;
  if (kept.size() > dir.size()) return Remembered::too_long;
  rt::assign(dir, kept);
  return Remembered::directory;
}

// Writes dir as the one record of the last-directory file, creating its folders; the working
// directory line goes to the screen once the file is open. False when any step fails; a file that
// took its name while its folder could not be flushed to disk after is saved (a power cut may take
// it back to the folder remembered before, no more). Runs of the program save one after the other
// (the lock of the file, held while it clears, writes and renames), so that none clears another's
// new file while that one writes it.
bool save_last_directory(int unit, const std::string& file, std::string_view dir) {
  if (file.empty()) return false;
  if (!rt::make_directories(std::filesystem::path(file).parent_path().string())) return false;
  const bool locked = rt::wait_for_lock(file);
  rt::remove_leftover_new_files(file);  // a killed run's new file of this name
  rt::OpenOptions options;
  options.status = rt::FileStatus::unknown;
  options.action = rt::Action::write;
  bool saved = false;
  if (rt::open_unit(unit, file, options) == rt::ok) {
    rt::rewind_unit(unit);
    rt::write_list(rt::output_unit, {" Working directory: ", dir});
    const int written = rt::write_line(unit, dir);
    const int closed = rt::close_unit(unit);
    saved = written == rt::ok && (closed == rt::ok || closed == rt::folder_not_flushed);
  }
  if (locked) rt::unlock_file(file);
  return saved;
}

std::string with_slash(std::string_view folder) {
  std::string text(folder);
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// name taken in folder, as one path without "." and ".." steps.
std::string in_folder(std::string_view folder, std::string_view name) {
  return std::filesystem::path(with_slash(folder).append(name)).lexically_normal().string();
}

// What the chooser takes for a file: anything there but a folder.
bool names_a_file(const std::string& path) { return rt::file_exists(path) && !rt::is_directory(path); }

bool matches_any(const std::vector<FilterItem>& items, std::string_view name) {
  if (items.empty()) return true;
  for (const FilterItem& item : items)
    if (pattern_matches(item.pattern, name)) return true;
  return false;
}

}  // namespace

std::string last_directory_file(std::string_view PROG) {
  const std::string prog(significant(PROG));
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/ombra/" + prog + ".ini";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.config/ombra/" + prog + ".ini";
  return "";
}

std::vector<FilterItem> filter_items(std::string_view FILTER) {
  std::vector<std::string> keys;
  std::vector<std::string> values(filter_tokens, rt::blank_text(filter_token_length));
  int NKEY = 0, NVAL = 0, IERR = 0;
  R02TTP1(FILTER, ",;", "()", "", "", keys, NKEY, values, NVAL, IERR);
  std::vector<FilterItem> items;
  for (int i = 1; i <= (NVAL + 1) / 3; ++i) {
    FilterItem item;
    item.description = std::string(significant(values[3 * i - 3])) + std::string(significant(values[3 * i - 2]));
    item.pattern = 3 * i <= NVAL ? std::string(rt::trim(values[3 * i - 1])) : "";
    if (!item.pattern.empty()) items.push_back(std::move(item));
  }
  return items;
}

bool pattern_matches(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // Greedy matching with one back-up point for the last "*".
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string namesake_line(std::string_view name, std::string_view folder, std::string_view where,
                          std::string_view run_folder, int number) {
  if (name.empty() || name.front() == '/' || folder.empty() || run_folder.empty()) return "";
  const std::string here = in_folder(folder, name), there = in_folder(run_folder, name);
  if (!names_a_file(here) || !names_a_file(there) || rt::same_file(here, there)) return "";
  std::string line = " Two files named " + std::string(name) + ": " + here + " " + std::string(where) + ", " + there +
                     " in the folder the run started in; type the whole path of the one you mean";
  if (number > 0) line += ", or " + std::to_string(number) + " from the list for " + here;
  return line;
}

void ASKNAMQW(int IUNIT, std::string_view PROG, std::string_view TITLE, std::string_view FILTER, std::string& DIR,
              std::string& NAME) {
  choose_file(IUNIT, PROG, TITLE, FILTER, DIR, NAME);
}

FileChoice choose_file(int IUNIT, std::string_view PROG, std::string_view TITLE, std::string_view FILTER,
                       std::string& DIR, std::string& NAME, std::string_view run_folder, RunChoosers* run) {
  const std::string ini = last_directory_file(PROG);
  const bool titled = R02LEN(TITLE) > 0;

  // The directory chosen last; when the file gives none, the caller's DIR stays the place to start.
  // A last-directory file that is missing (before the first choice), empty or unreadable remembers
  // no directory, and there is nothing to warn about. A run reads it once: its later choosers
  // start in DIR, where its own choices left it.
  bool entered = false;
  if (!run || !run->started) {
    std::string last_dir = rt::blank_text(DIR.size());
    const Remembered last = read_last_directory(IUNIT, ini, last_dir);
    entered = last == Remembered::directory && rt::change_directory(std::string(significant(last_dir)));
    if (entered)
      DIR = last_dir;
    else if (last != Remembered::none && titled)
      warning(" ASKNAMQW --W- Cannot change to last work directory");
    if (run) {
      run->started = true;
      run->remembered = entered ? rt::current_directory() : "";
    }
  }
  if (titled) {
    screen("");
    screen(significant(TITLE));
    screen("");
  }
  rt::assign(NAME, "");

  // The starting directory as an absolute path, so that the directory saved is one too.
  std::string start(significant(DIR));
  if (start.empty() || !rt::is_directory(start)) start = rt::current_directory();
  else if (start.front() != '/') start = rt::current_directory() + "/" + start;
  start = std::filesystem::path(start).lexically_normal().string();
  if (start.empty() || start.back() != '/') start += '/';
  const std::vector<FilterItem> items = filter_items(FILTER);
  std::vector<std::string> names;
  const bool listed = rt::list_files(start, names);
  std::vector<std::string> shown;
  int more = 0;
  for (const std::string& name : names) {
    if (!matches_any(items, name)) continue;
    if (static_cast<int>(shown.size()) < chooser_list_length)
      shown.push_back(name);
    else
      ++more;
  }
  // Whether the folder opened is the one read from the last-directory file, at this chooser or at
  // the run's first while the run has chosen no file since.
  const bool from_memory = entered || (run && !run->remembered.empty() && rt::same_file(start, run->remembered));
  if (run) run->opened_remembered = from_memory ? start : "";
  // A folder other than the run's own: said before the list, naming both.
  if (!run_folder.empty() && !rt::same_file(start, std::string(run_folder))) {
    screen(" Opened in " + start + (from_memory ? ", the folder remembered from the last run in " + ini
                                                : ", not in the folder the run started in"));
    screen(" The run started in " + with_slash(run_folder) + ": type the whole path of a file there");
  }
  screen(" Directory: " + start);
  for (const FilterItem& item : items) screen(" Files of type: " + item.description);
  if (!listed)
    screen(" The directory cannot be read");
  else if (shown.empty())
    screen(" No file matches");
  for (std::size_t i = 0; i < shown.size(); ++i) screen(" " + rt::field_i(static_cast<long long>(i) + 1, 4) + "  " + shown[i]);
  if (more > 0) screen(" and " + rt::field_i(more, 0) + " more");
  rt::write_prompt(rt::output_unit, " Number or name of the file (empty line to cancel): ");

  // The answer: a number from the list, a name, or nothing. The question is named by its title
  // without the stars around it (or by the QuestionName in force).
  std::string_view question = rt::trim(TITLE);
  while (!question.empty() && question.front() == '*') question = rt::trim(question.substr(1));
  while (!question.empty() && question.back() == '*') question = rt::trim(question.substr(0, question.size() - 1));
  std::string line;
  const int read = rt::read_line(rt::input_unit, line);
  if (read != rt::ok && read != rt::end_of_file) stop_at_read_error(question);
  if (read == rt::end_of_file) {
    screen("");
    report_end_of_input(question);
    note_answer("");
    return FileChoice::cancelled;
  }
  if (refuse_control_characters(question, line)) return FileChoice::refused;
  const std::string answer(rt::trim_blanks_and_tabs(line));
  note_answer(answer);
  if (answer.empty()) return FileChoice::cancelled;
  const auto refuse = [&](const std::string& reason_line) {
    refuse_answer(question, answer, reason_line);
    return FileChoice::refused;
  };
  std::string path;
  long long number = 0;
  const bool from_list =
      rt::read_number(answer, number) == rt::ok && answer.find_first_not_of("0123456789") == std::string::npos;
  if (from_list) {
    if (number < 1 || number > static_cast<long long>(shown.size()))
      return refuse(" No file " + rt::shown_text(answer) + " in the list");
    path = start + shown[static_cast<std::size_t>(number - 1)];
  } else {
    path = answer.front() == '/' ? answer : start + answer;
  }
  path = std::filesystem::path(path).lexically_normal().string();
  if (!names_a_file(path))
    return refuse(no_such_file_line(answer));
  if (!from_list) {
    int listed = 0;
    for (std::size_t i = 0; i < shown.size() && listed == 0; ++i)
      if (start + shown[i] == path) listed = static_cast<int>(i) + 1;
    if (const std::string twice = namesake_line(answer, start, "in the folder shown", run_folder, listed); !twice.empty())
      return refuse(twice);
  }
  const std::size_t slash = path.rfind('/');
  const std::string chosen_dir = path.substr(0, slash + 1);
  const std::string chosen_name = path.substr(slash + 1);
  if (rt::character_count(chosen_name) > NAME.size())
    return refuse(reason_naming(" File name longer than " + std::to_string(NAME.size()) + " characters", chosen_name));
  if (chosen_dir.size() > DIR.size())
    return refuse(reason_naming(" Folder longer than the " + std::to_string(DIR.size()) + " bytes that hold it", chosen_dir));

  if (!rt::change_directory(chosen_dir)) {
    rt::assign(DIR, "");
    warning(" ASKNAMQW --W- Cannot change to selected directory");
    return refuse(reason_naming(" Cannot enter the folder of the file", answer));
  }
  rt::assign(DIR, chosen_dir);
  if (run) run->remembered.clear();
  // A UTF-8 name of NAME's length in characters may need more bytes.
  NAME = rt::fixed_text(std::max(NAME.size(), chosen_name.size()), chosen_name);
  if (!save_last_directory(IUNIT, ini, chosen_dir)) warning(" ASKNAMQW --W- Cannot save current work directory");
  rt::write_list(rt::output_unit, {" File to be opened: ", chosen_name});
  return FileChoice::chosen;
}
