// The chi values of a whole korvel6 or trelk8e run as the run shows them: a data file whose errors
// are divided (a fit that many times worse in chi, as a user's first data often are), and the check
// that the screen, the log and the model's REMARK line show the same values, each whole and apart.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "file_contents.hpp"

namespace testkit {

// Rewrites the data file at path (a title line, then s, intensity and error) with every error
// divided by divisor.
inline void divide_errors(const std::string& path, double divisor) {
  std::istringstream in(contents(path));
  std::string title;
  std::getline(in, title);
  std::ostringstream out;
  out << title << "\n" << std::scientific << std::setprecision(6);
  for (double s = 0.0, intensity = 0.0, error = 0.0; in >> s >> intensity >> error;)
    out << "  " << s << "  " << intensity << "  " << error / divisor << "\n";
  std::ofstream(path) << out.str();
}

// The lines of text that start with start, in order.
inline std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  return lines;
}

// The " The best chi values:" lines of a run's screen and log are the same, one per evaluation
// shown (steps + 1: the initial one and one per step), each of one value per curve with five
// decimals after a blank (no asterisks, none run together), and the model's REMARK line is the last
// one. Gives the lines.
inline std::vector<std::string> expect_chi_lines_agree(const std::string& screen, const std::string& log,
                                                       const std::string& model, std::size_t steps,
                                                       std::size_t curves) {
  const std::string label = " The best chi values:";
  const std::vector<std::string> shown = lines_starting(screen, label);
  EXPECT_EQ(shown.size(), steps + 1) << screen;
  EXPECT_EQ(lines_starting(log, label), shown) << log;
  const std::regex whole_and_apart(" The best chi values:( \\d+\\.\\d{5}){" + std::to_string(curves) + "}");
  for (const std::string& line : shown) EXPECT_TRUE(std::regex_match(line, whole_and_apart)) << line;
  if (!shown.empty()) {
    EXPECT_EQ(lines_starting(model, "REMARK" + label), std::vector<std::string>{"REMARK" + shown.back()}) << model;
  }
  return shown;
}

}  // namespace testkit
