// Parser and walker of format texts. A format is "(" items ")"; items are separated by commas
// (optional, as most run times allow); blanks outside quoted texts are ignored.
#include "format_parse.hpp"

#include <algorithm>
#include <cctype>
#include <climits>

#include "status.hpp"

namespace rt::fmt {

namespace {

constexpr int max_count = 1000000;  // bound on repeat counts, widths and decimals
// Formats are also composed at run time, so a format text is bounded as a whole: parentheses
// nest at most max_depth deep (the parser recurses once a level), and one pass over the format
// with every repeat multiplied out covers at most max_expanded columns and items.
constexpr int max_depth = 64;
constexpr long long max_expanded = 1000000;

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  bool format(Format& out) {
    blanks();
    if (!eat('(') || !list(out.items)) return false;
    blanks();
    return p_ == s_.size();
  }

 private:
  std::string_view s_;
  std::size_t p_ = 0;
  int depth_ = 1;  // the format's own parentheses

  void blanks() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
  }
  bool eat(char c) {
    blanks();
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  char peek() {
    blanks();
    return p_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[p_]))) : '\0';
  }
  // An unsigned count; -1 when no digit is there, -2 when out of range.
  int number() {
    blanks();
    if (p_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[p_]))) return -1;
    long n = 0;
    while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) {
      n = n * 10 + (s_[p_++] - '0');
      if (n > max_count) return -2;
    }
    return static_cast<int>(n);
  }

  // Items up to and including the closing parenthesis.
  bool list(std::vector<Item>& out) {
    for (;;) {
      char c = peek();
      if (c == '\0') return false;
      if (c == ')') {
        ++p_;
        return true;
      }
      if (c == ',') {
        ++p_;
        continue;
      }
      Item item;
      if (!one(item)) return false;
      out.push_back(std::move(item));
    }
  }

  bool one(Item& item) {
    int r = number();
    if (r == -2 || r == 0) return false;
    char c = peek();
    if (c == '\0') return false;
    ++p_;
    item.repeat = r > 0 ? r : 1;
    switch (c) {
      case '(': {
        item.kind = Kind::group;
        if (++depth_ > max_depth) return false;
        bool good = list(item.items);
        --depth_;
        return good;
      }
      case '\'':
      case '"':
        item.kind = Kind::text;
        return r < 0 && quoted(c, item.text);
      case '/':
        item.kind = Kind::slash;
        return true;
      case 'X':
        item.kind = Kind::X;
        item.w = item.repeat;
        item.repeat = 1;
        return true;
      case 'I':
      case 'F':
      case 'E':
      case 'G':
      case 'A':
        item.kind = c == 'I' ? Kind::I : c == 'F' ? Kind::F : c == 'E' ? Kind::E : c == 'G' ? Kind::G : Kind::A;
        return field(item);
      default:
        return false;
    }
  }

  bool quoted(char q, std::string& text) {
    while (p_ < s_.size()) {
      char c = s_[p_++];
      if (c != q) {
        text += c;
      } else if (p_ < s_.size() && s_[p_] == q) {
        text += q;
        ++p_;
      } else {
        return true;
      }
    }
    return false;
  }

  bool field(Item& item) {
    item.w = number();
    if (item.w == -2) return false;
    if (eat('.')) {
      item.d = number();
      if (item.d < 0) return false;
    }
    switch (item.kind) {
      case Kind::I:
        return item.w >= 0;
      case Kind::F:
        return item.w >= 0 && item.d >= 0;
      case Kind::E:
      case Kind::G:
        return item.w > 0 && item.d >= 1;
      default:  // A or Aw
        return item.w != 0 && item.d < 0;
    }
  }
};

bool has_data(const std::vector<Item>& items, std::size_t from) {
  for (std::size_t i = from; i < items.size(); ++i) {
    if (is_data(items[i].kind)) return true;
    if (items[i].kind == Kind::group && has_data(items[i].items, 0)) return true;
  }
  return false;
}

// Columns and items of one pass over the items, repeats multiplied out; every item counts at
// least once. Saturates just above max_expanded, so nested counts cannot overflow.
long long expanded_size(const std::vector<Item>& items) {
  long long total = 0;
  for (const Item& item : items) {
    long long one = 1;
    if (item.kind == Kind::group) {
      one = std::max(1LL, expanded_size(item.items));
    } else if (item.kind == Kind::text) {
      one = std::max<long long>(1, static_cast<long long>(item.text.size()));
    } else {
      one = std::max(1, item.w);
    }
    total += std::min(max_expanded + 1, one * item.repeat);
    if (total > max_expanded) return max_expanded + 1;
  }
  return total;
}

constexpr int stopped = INT_MIN;  // a data field found no value left

int walk(const std::vector<Item>& items, std::size_t from, Driver& driver) {
  for (std::size_t i = from; i < items.size(); ++i) {
    const Item& item = items[i];
    for (int k = 0; k < item.repeat; ++k) {
      int st = 0;
      switch (item.kind) {
        case Kind::group:
          st = walk(item.items, 0, driver);
          break;
        case Kind::text:
          st = driver.text(item.text);
          break;
        case Kind::X:
          driver.skip(item.w);
          break;
        case Kind::slash:
          st = driver.next_record();
          break;
        default:
          if (!driver.more()) return stopped;
          st = driver.data(item);
      }
      if (st != 0) return st;
    }
  }
  return 0;
}

}  // namespace

bool parse(std::string_view text, Format& out) {
  out = Format{};
  if (!Parser(text).format(out) || expanded_size(out.items) > max_expanded) {
    out = Format{};
    return false;
  }
  for (std::size_t i = out.items.size(); i-- > 0;) {
    if (out.items[i].kind == Kind::group) {
      out.reversion = i;
      break;
    }
  }
  out.reversion_has_data = has_data(out.items, out.reversion);
  return true;
}

int run(const Format& format, Driver& driver) {
  int st = walk(format.items, 0, driver);
  for (;;) {
    if (st == stopped) return ok;
    if (st != 0) return st;
    if (!driver.more()) return ok;
    if (!format.reversion_has_data) return bad_format;
    st = driver.next_record();
    if (st != 0) return st;
    st = walk(format.items, format.reversion, driver);
  }
}

}  // namespace rt::fmt
