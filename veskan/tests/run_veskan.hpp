// Runs the veskan program object in-process with given arguments and standard input, capturing
// standard output and standard error, or in a child process whose standard input is a pipe, a file
// or a folder; shared by the run tests.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "stop.hpp"
#include "time_limit.hpp"
#include "units.hpp"
#include "veskan_application.hpp"

// Answers of the interactive annealing questions for a short run.
inline std::string short_schedule(const std::string& radius, int harmonics, int steps, int iterations, bool anisometry = false,
                           int seed = 7) {
  std::ostringstream a;
  a << radius << "\n" << harmonics << "\n"
    << "\n"        // proportion
    << "\n"        // knots
    << "\n"        // weighting
    << seed << "\n"  // seed
    << steps << "\n" << iterations << "\n"
    << iterations / 10 << "\n"
    << "1\n"       // minimum successes
    << "0.8\n"     // temperature factor
    << "\n\n\n";   // Rg, centre, looseness weights
  if (anisometry) a << "\n";
  return a.str();
}

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs the program object as main does, with the arguments (program name added), on the process's
// own standard streams; gives the exit status.
inline int run_veskan_main(const std::vector<std::string>& args) {
  int status = 0;
  {
    veskan::veskan_application application;
    std::vector<std::string> all = {"veskan"};
    all.insert(all.end(), args.begin(), args.end());
    veskan::veskan_application_set_arguments(application, all);
    try {
      application.run(status);
      application.destroy();
    } catch (const rt::Stop& stop) {
      status = rt::finish_stop(stop);
    }
  }
  rt::close_all_units();
  rt::flush_all_units();
  return status;
}

// Runs the program object with the arguments, standard input from in (the process's own when
// null), capturing standard output and standard error.
inline Outcome run_veskan_on(const std::vector<std::string>& args, std::istream* in) {
  std::ostringstream out, err;
  rt::set_standard_output(&out);
  rt::set_standard_error(&err);
  rt::set_standard_input(in);
  Outcome result;
  result.status = run_veskan_main(args);
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  rt::set_standard_input(nullptr);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Runs the program object with the arguments (program name added) and the standard input.
inline Outcome run_veskan(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  return run_veskan_on(args, &in);
}

// Runs the program in a child process whose standard input is the descriptor stdin_fd (a pipe, a
// file, a folder; closed here), in the test's folder; standard output and error come back.
inline Outcome run_veskan_from(const std::vector<std::string>& args, int stdin_fd) {
  Outcome outcome{-1, "", ""};
  int channel[2];
  if (::pipe(channel) != 0) return outcome;
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (::dup2(stdin_fd, STDIN_FILENO) < 0) ::_exit(3);
    std::clearerr(stdin);
    std::cin.clear();
    const Outcome o = run_veskan_on(args, nullptr);
    const std::string report = std::to_string(o.status) + "\n" + std::to_string(o.out.size()) + "\n" + o.out + o.err;
    std::size_t sent = 0;
    for (ssize_t n; sent < report.size() && (n = ::write(channel[1], report.data() + sent, report.size() - sent)) > 0;)
      sent += static_cast<std::size_t>(n);
    ::_exit(sent == report.size() ? 0 : 3);
  }
  ::close(channel[1]);
  ::close(stdin_fd);
  std::string report;
  const testkit::WaitClock::time_point deadline = testkit::deadline_after();
  testkit::read_within(channel[0], report, deadline, nullptr, "the report of a veskan run");
  ::close(channel[0]);
  const int wait_status = testkit::wait_child(child, deadline, "a veskan run");
  if (wait_status < 0 || !WIFEXITED(wait_status) || WEXITSTATUS(wait_status) != 0) return outcome;
  std::istringstream head(report);
  std::size_t out_size = 0;
  head >> outcome.status >> out_size;
  const std::size_t body = report.find('\n', report.find('\n') + 1) + 1;
  outcome.out = report.substr(body, out_size);
  outcome.err = report.substr(body + out_size);
  return outcome;
}

// The same with the text on a pipe (it must fit the pipe's buffer: a few kilobytes).
inline Outcome run_veskan_piped(const std::vector<std::string>& args, const std::string& text) {
  int ends[2];
  if (::pipe(ends) != 0) return Outcome{-1, "", ""};
  const bool written = ::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(ends[1]);
  if (!written) {
    ::close(ends[0]);
    return Outcome{-1, "", ""};
  }
  return run_veskan_from(args, ends[0]);
}
