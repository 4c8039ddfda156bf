// The action word and the open-error line of the file loaders.
#include "loaders.hpp"

#include <string>

#include "freeform.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

std::string open_reason;  // loader_open_reason

bool begins_with_word(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

LoaderAction loader_action(std::string_view ACTION) {
  if (begins_with_word(ACTION, "READ")) return LoaderAction::read;
  if (begins_with_word(ACTION, "WRITE")) return LoaderAction::write;
  return LoaderAction::wrong;
}

void report_open_error(std::string_view NAME, std::string_view FNAME, std::string_view WHAT) {
  const std::string_view name = rt::trim_right(FNAME);
  // Taken before the lines are written, which could fail with a reason of their own.
  open_reason = name.empty() ? "the name is blank" : rt::last_failure_reason();
  const std::string head = " " + std::string(NAME) + " ---E- Error opening data file ";
  rt::write_list(rt::output_unit, {head, "\"", name.empty() ? " " : name, "\"."});
  const std::string file = " Cannot open the " + std::string(WHAT);
  rt::write_list(rt::output_unit,
                 {name.empty() ? file + ": " + open_reason : file + " " + rt::shown_text(name) + ": " + open_reason});
}

const std::string& loader_open_reason() { return open_reason; }
