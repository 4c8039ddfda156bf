// The fatal path of a run and its error file.
#include "fatal.hpp"

#include <exception>
#include <filesystem>
#include <system_error>

#include "freeform.hpp"
#include "status.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

FatalPath::FatalPath(std::string error_file, std::string program)
    : error_file_(std::move(error_file)), program_(std::move(program)), buffer_(rt::blank_text(message_length)) {}

void FatalPath::set_message(std::string_view text) { rt::assign(buffer_, text); }

void FatalPath::set_message(std::string_view text, std::string_view name) {
  std::string joined(text.substr(0, message_length));
  joined += name.substr(0, message_length - joined.size());
  rt::assign(buffer_, joined);
}

void FatalPath::write_fatal_file() const {
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  if (rt::open_unit(error_unit, error_file_, options) != rt::ok) return;
  rt::write_list(error_unit, {" " + program_ + " --E- Fatal error running the program"});
  rt::write_list(error_unit, {std::string_view(buffer_).substr(0, R02LEN(buffer_))});
  rt::close_unit(error_unit);
}

void FatalPath::stop() const {
  write_fatal_file();
  throw FatalStop();
}

void FatalPath::write_normal_termination() const {
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  if (rt::open_unit(error_unit, error_file_, options) != rt::ok) return;
  rt::write_list(error_unit, {" Normal termination"});
  rt::write_line(error_unit, "");
  rt::close_unit(error_unit);
}

void FatalPath::remove_error_file() const {
  std::error_code ignored;
  std::filesystem::remove(error_file_, ignored);
}

int FatalPath::run(const std::function<void()>& body) const {
  try {
    body();
  } catch (const FatalStop& s) {
    return rt::finish_stop(s);
  } catch (const rt::Stop& s) {
    if (s.status != 0) write_fatal_file();
    const int status = rt::finish_stop(s);
    return status == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    write_fatal_file();
    return rt::finish_stop(rt::Stop(std::string(" Run stopped: ") + e.what(), 1));
  }
  rt::close_all_units();
  rt::flush_all_units();
  return 0;
}

}  // namespace cmdfile
