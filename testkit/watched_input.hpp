// Standard input for a run that serves its answers a line at a time and, as it serves each line,
// notes what a file holds on disk then: what another process would read while the run waits for
// that answer.
#pragma once

#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "file_contents.hpp"

namespace testkit {

class WatchedInput : public std::streambuf {
 public:
  WatchedInput(const std::string& answers, std::string path) : path_(std::move(path)) {
    std::istringstream lines(answers);
    for (std::string line; std::getline(lines, line);) lines_.push_back(line + "\n");
  }
  // The file's bytes as each line was served, in order.
  const std::vector<std::string>& seen() const { return seen_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (next_ == lines_.size()) return traits_type::eof();
    seen_.push_back(contents(path_));
    std::string& line = lines_[next_++];
    setg(line.data(), line.data(), line.data() + line.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string path_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::vector<std::string> seen_;
};

}  // namespace testkit
