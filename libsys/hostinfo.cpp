// Command line, date and time texts, CPU time. The arguments are joined into one line of at most
// 1024 characters: an argument holding a blank or a comma is enclosed in double quotes, one
// holding a quote character is enclosed in the other kind, so that its own quotes stay ordinary
// characters. An argument holding both kinds cannot be enclosed: the words are then the raw
// arguments, as they are also when the lexer fails on the joined line.
#include "hostinfo.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "lexer.hpp"
#include "messages.hpp"
#include "strings.hpp"
#include "text.hpp"

namespace {

constexpr int line_length = 1024;
constexpr std::string_view delimiters = " ,";
constexpr std::string_view boundaries = "''\"\"";
constexpr std::string_view linkers = "=";

std::vector<std::string>& arguments() {
  static std::vector<std::string> args;
  return args;
}

// The joined command line with its word count; raw when the words are the arguments themselves.
struct CommandLine {
  std::string line;
  int count = 0;
  bool raw = false;
};

CommandLine join_arguments() {
  CommandLine cl;
  const auto& args = arguments();
  if (args.empty()) return cl;
  std::string line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = std::string_view(args[i]).substr(0, line_length);
    arg = arg.substr(0, R02LEN(arg));
    const bool apostrophe = arg.find('\'') != std::string_view::npos;
    const bool quote = arg.find('"') != std::string_view::npos;
    if (apostrophe && quote) {
      cl.raw = true;
      break;
    }
    if (i > 0) line += ' ';
    if (quote)
      line += "'" + std::string(arg) + "'";
    else if (apostrophe || arg.find_first_of(delimiters) != std::string_view::npos)
      line += "\"" + std::string(arg) + "\"";
    else
      line += arg;
  }
  if (!cl.raw) {
    if (line.size() > line_length) {
      cl.raw = true;  // cut, it could end inside quotes
    } else {
      cl.line = rt::fixed_text(line_length, line);
      cl.count = R02NUMW3(cl.line, delimiters, boundaries, linkers);
      // No word from a line that holds some: the lexer failed on it. Blank arguments give none.
      if (cl.count == 0 && R02LEN(cl.line) > 0) cl.raw = true;
    }
  }
  if (cl.raw) cl.count = static_cast<int>(args.size());
  return cl;
}

// The kept lines of S_IARGC and S_GETARG, made afresh after S_SETARGS.
struct Kept {
  CommandLine line;
  bool made = false;
};
Kept count_line, word_line;

}  // namespace

void S_SETARGS(int argc, const char* const* argv) {
  auto& args = arguments();
  args.clear();
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  count_line = {};
  word_line = {};
}

int S_IARGC() {
  if (!count_line.made) {
    count_line.line = join_arguments();
    count_line.made = true;
  }
  return count_line.line.count;
}

std::string S_GETARG(int N, int RL) {
  if (RL <= 0) return "";
  std::string result(RL, ' ');
  if (!word_line.made) {
    if (arguments().empty()) return result;  // tried again at the next call
    word_line.line = join_arguments();
    word_line.made = true;
  }
  const CommandLine& cl = word_line.line;
  if (N > cl.count) return result;
  std::string word(line_length, ' ');
  if (cl.raw) {
    if (N < 0) return result;
    rt::assign(word, arguments()[N == 0 ? arguments().size() - 1 : N - 1]);
  } else {
    int save[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string stack(32, ' ');
    int LW = 0, IERR = 0;
    R02TNW3(cl.line, N, delimiters, boundaries, linkers, word, LW, save, stack, IERR);
    if (IERR < 0) return result;
    int L = 0;
    R02RMCH(word, boundaries.substr(1, 2), -2, L);
  }
  int L = 0;
  R02TRIM(word, L);
  if (L > 0) rt::assign(result, std::string_view(word).substr(0, L));
  return result;
}

std::string clock_time_text(int hour, int minute, int second) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 100, minute % 100, second % 100);
  return text;
}

std::string calendar_date_text(int year, int month, int day) {
  static constexpr std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const int m = std::clamp(month, 1, 12) - 1;
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%.3s-%04d", day % 100, months.data() + 3 * m, year % 10000);
  return text;
}

namespace {

std::tm host_local_now() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

float host_cpu_time() { return static_cast<float>(std::clock()) / static_cast<float>(CLOCKS_PER_SEC); }

LocalClock local_now = host_local_now;
CpuClock cpu_time = host_cpu_time;

}  // namespace

std::string S_TIMECH(int RL) {
  if (RL < 8) I05MES("S_TIMECH -E- Unsufficient length of S_TIMECH, must be at least 8.");
  if (RL <= 0) return "";
  std::tm t = local_now();
  return rt::fixed_text(RL, clock_time_text(t.tm_hour, t.tm_min, t.tm_sec));
}

std::string S_DATECH(int RL) {
  if (RL < 11) I05MES("S_DATECH -E- Unsufficient length of S_DATECH, must be at least 11.");
  if (RL <= 0) return "";
  std::tm t = local_now();
  return rt::fixed_text(RL, calendar_date_text(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday));
}

float S_CPUTIM() { return cpu_time(); }

void set_local_clock(LocalClock clock) { local_now = clock ? clock : host_local_now; }

void set_cpu_clock(CpuClock clock) { cpu_time = clock ? clock : host_cpu_time; }
