// The fatal path of a run and its error file.
#include "fatal.hpp"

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
      buffer_(rt::blank_text(message_length)) {}

void FatalPath::set_message(std::string_view text) { buffer_ = rt::fixed_text(message_length, text); }

void FatalPath::set_whole_message(std::string_view text) {
  buffer_ = std::string(text);
  if (buffer_.size() < static_cast<std::size_t>(message_length)) buffer_.resize(message_length, ' ');
}

void FatalPath::set_message(std::string_view text, std::string_view name) {
  std::string joined(text.substr(0, message_length));
  joined += std::string_view(rt::shown_text(name, message_length)).substr(0, message_length - joined.size());
  buffer_ = rt::fixed_text(message_length, joined);
}

namespace {

// Opens the error file anew; false (with a line on standard error) when it cannot be written.
bool open_error_file(const std::string& name) {
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  const int status = rt::open_unit(error_unit, name, options);
  if (status == rt::ok) return true;
  rt::write_error_line(rt::list_record({" Cannot write the error file " + name + ": " + rt::last_failure_reason()}));
  return false;
}

// Closes the error file; a write or close that failed leaves the earlier file, is reported on
// standard error and gives false.
bool close_error_file(const std::string& name) {
  if (rt::close_unit(error_unit) == rt::ok) return true;
  rt::write_error_line(rt::list_record({" Cannot write the error file " + name + ": " + rt::last_failure_reason()}));
  return false;
}

}  // namespace

void FatalPath::write_fatal_file() const {
  const std::vector<std::string> lines = {
      rt::list_record({" " + program_ + " --E- Fatal error running the program"}),
      rt::list_record({std::string_view(buffer_).substr(0, R02LEN(buffer_))})};
  for (const std::string& line : lines) rt::write_error_line(line);
  if (!open_error_file(error_file_)) return;
  for (const std::string& line : lines) rt::write_line(error_unit, line);
  close_error_file(error_file_);
}

void FatalPath::stop() const {
  write_fatal_file();
  throw FatalStop();
}

void FatalPath::write_normal_termination() const {
  // Without its report the run does not count as ended normally.
  if (!open_error_file(error_file_)) throw FatalStop();
  rt::write_list(error_unit, {" Normal termination"});
  rt::write_line(error_unit, "");
  if (!close_error_file(error_file_)) throw FatalStop();
}

void FatalPath::remove_error_file() const { rt::remove_file(error_file_); }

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
  try {
    body();
  } catch (const FatalStop& s) {
    return rt::finish_stop(s);
  } catch (const AnswerStop& s) {
    log_answer_stop(log_, s);
    set_whole_message(s.text());  // it names the answer and the question, however long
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
