// The fatal path of a run and its error file.
#include "fatal.hpp"

#include <algorithm>
#include <exception>

#include "askans.hpp"
#include "directories.hpp"
#include "freeform.hpp"
#include "status.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

FatalPath::FatalPath(std::string error_file, std::string program, std::optional<int> log)
    : error_file_(std::move(error_file)), program_(std::move(program)), log_(log),
      buffer_(rt::blank_text(message_length)) {
  note_found();
}

void FatalPath::set_error_file(std::string error_file) {
  error_file_ = std::move(error_file);
  note_found();
}

void FatalPath::note_found() const { found_ = rt::file_identity(error_file_); }

void FatalPath::set_message(std::string_view text) {
  // Never cut: a cut line could name a file the user never wrote, or end inside a letter.
  buffer_ = std::string(text);
  const std::size_t characters = rt::character_count(buffer_);
  if (characters < static_cast<std::size_t>(message_length)) buffer_.append(message_length - characters, ' ');
}

namespace {

// The line on standard error of an error file that cannot be written.
void report_unwritten(const std::string& name) {
  rt::write_error_line(rt::list_record({" Cannot write the error file " + name + ": " + rt::last_failure_reason()}));
}

}  // namespace

bool FatalPath::open_error_file() const {
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  options.may_replace = [found = found_](const std::string& path) {
    return !rt::file_exists(path) || rt::is_empty_file(path) || rt::file_identity(path).same_as(found);
  };
  if (rt::open_unit(error_unit, error_file_, options) == rt::ok) return true;
  report_unwritten(error_file_);
  return false;
}

int FatalPath::write_lines(const std::vector<std::string>& lines) const {
  if (!open_error_file()) return rt::open_failed;
  for (const std::string& line : lines) rt::write_line(error_unit, line);
  const int closed = rt::close_unit(error_unit);
  if (closed == rt::ok || closed == rt::folder_not_flushed) note_found();  // the run's own report
  else report_unwritten(error_file_);
  return closed;
}

bool FatalPath::write_error_file(std::vector<std::string> lines, bool normal_end) const {
  const int written = write_lines(lines);
  if (written != rt::folder_not_flushed) return written == rt::ok;
  // The report is under its name, but a power cut may take it back: said on standard error and
  // after the report's own lines, written once more.
  const std::string unflushed = rt::list_record({" " + rt::folder_not_flushed_text(error_file_)});
  rt::write_error_line(unflushed);
  lines.push_back(unflushed);
  const int again = write_lines(lines);
  // A normal end is never told without that line: where the report could not take it, it goes.
  if (normal_end && again != rt::ok && again != rt::folder_not_flushed &&
      rt::file_identity(error_file_).same_as(found_))
    rt::remove_file(error_file_);
  return false;
}

void FatalPath::write_fatal_file() const {
  const std::vector<std::string> lines = {
      rt::list_record({" " + program_ + " --E- Fatal error running the program"}),
      rt::list_record({std::string_view(buffer_).substr(0, R02LEN(buffer_))})};
  for (const std::string& line : lines) rt::write_error_line(line);
  write_error_file(lines, false);
}

void FatalPath::stop() const {
  write_fatal_file();
  throw FatalStop();
}

void FatalPath::write_normal_termination() const {
  // Without its report, whole and on disk, the run does not count as ended normally.
  if (!write_error_file({rt::list_record({" Normal termination"}), ""}, true)) throw FatalStop();
}

void FatalPath::remove_error_file() {
  // Only the report the run found there (or an empty file): a file another program wrote under the
  // name since stays, and the error file is then not written.
  if (rt::file_identity(error_file_).same_as(found_) || rt::is_empty_file(error_file_)) {
    rt::remove_file(error_file_);
    note_found();
  } else {
    found_ = {};
  }
}

namespace {

// The refusal's reason as the screen showed it, then the stop's line as the error file gives it
// (as the stop at the end of input writes it there).
void log_answer_stop(std::optional<int> log, const AnswerStop& stop) {
  if (!log || !rt::unit_is_open(*log)) return;
  if (!stop.reason.empty()) rt::write_line(*log, stop.reason);
  rt::write_list(*log, {stop.text()});
}

}  // namespace

int FatalPath::run(const std::function<void()>& body) {
  note_found();  // what stands under the error file's name as the run starts is the run's to replace
  try {
    body();
  } catch (const FatalStop& s) {
    return rt::finish_stop(s);
  } catch (const AnswerStop& s) {
    log_answer_stop(log_, s);
    set_message(s.text());  // it names the answer and the question, however long
    write_fatal_file();
    return rt::finish_stop(s);
  } catch (const EndOfAnswers& s) {
    write_fatal_file();  // the buffer names the question that waited
    rt::finish_stop(s);
    return 1;
  } catch (const rt::Stop& s) {
    if (s.status == 0) return rt::finish_stop(s);
    if (R02LEN(s.text()) > 0) set_message(s.text());
    write_fatal_file();
    rt::finish_stop(s);
    return 1;
  } catch (const std::exception& e) {
    const std::string text = std::string(" Run stopped: ") + e.what();
    set_message(text);
    write_fatal_file();
    return rt::finish_stop(rt::Stop(text, 1));
  }
  rt::close_all_units();
  rt::flush_all_units();
  return 0;
}

}  // namespace cmdfile
