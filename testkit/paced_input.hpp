// Standard input for a run that serves its answers a line at a time and calls a function of the
// test before it serves each line: the test looks at the files, or changes them, while the run
// waits for that answer.
#pragma once

#include <cstddef>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

class PacedInput : public std::streambuf {
 public:
  // at(k) runs before line k (from 0) of answers is served.
  PacedInput(const std::string& answers, std::function<void(std::size_t)> at) : at_(std::move(at)) {
    std::istringstream lines(answers);
    for (std::string line; std::getline(lines, line);) lines_.push_back(line + "\n");
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (next_ == lines_.size()) return traits_type::eof();
    at_(next_);
    std::string& line = lines_[next_++];
    setg(line.data(), line.data(), line.data() + line.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::function<void(std::size_t)> at_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace testkit
