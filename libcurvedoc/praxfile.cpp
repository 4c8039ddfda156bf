// The prax result file ("ombra-out"): property lines, the curve block (S, J EXP, ERROR, J REG,
// I REG) and the distance-distribution block (R, P(R), ERROR), read into a document and written
// from one. Reading parses the whole file before it touches the document, so a refused file
// leaves the document as it was. Writing refuses a document that would not read back the same.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curvedoc.h"
#include "document_store.hpp"

namespace curvedoc {

namespace {

constexpr std::string_view format_name_ombra = "ombra-out";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A real in C or Fortran form (a D exponent allowed), or an infinity or NaN spelled out.
bool is_number(std::string_view w) {
  std::size_t i = 0;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
  std::string rest = lower(w.substr(i));
  if (rest == "inf" || rest == "infinity" || rest == "nan") return true;
  std::size_t digits = 0;
  while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++digits;
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < w.size() && std::strchr("eEdD", w[i])) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == w.size();
}

// The value of a word that is_number accepted (an overflow gives an infinity).
double number_value(std::string_view w) {
  std::string text(w);
  for (char& c : text)
    if (c == 'd' || c == 'D') c = 'e';
  return std::strtod(text.c_str(), nullptr);
}

// Key phrases of the property lines, longer phrases before their prefixes.
struct KeyPhrase {
  std::string_view phrase;  // lower case
  std::string_view written; // as the writer spells it
  std::string_view property;
  bool numeric;
};

constexpr KeyPhrase key_phrases[] = {
    {"run title", "Run title", "title", false},
    {"input file(s)", "Input file(s)", "parent", false},
    {"input file", "Input file", "parent", false},
    {"maximum characteristic size", "Maximum characteristic size", "real-space-range", true},
    {"real space rg", "Real space Rg", "real-space-rg", true},
    {"real space i(0)", "Real space I(0)", "real-space-i0", true},
};

// The value a property line gives from the text after its ":" or "=".
std::string property_value(const KeyPhrase& key, std::string_view rest) {
  if (key.numeric)
    for (std::string_view w : split_words(rest))
      if (is_number(w)) return std::string(w);
  return std::string(trim(rest));
}

// The property of a line that starts with a key phrase followed by ":" or "=".
std::optional<std::pair<const KeyPhrase*, std::string>> property_line(std::string_view line) {
  std::string_view text = trim(line);
  std::string low = lower(text);
  for (const KeyPhrase& key : key_phrases) {
    if (low.compare(0, key.phrase.size(), key.phrase) != 0) continue;
    std::size_t i = key.phrase.size();
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i < text.size() && (text[i] == ':' || text[i] == '=')) return std::pair{&key, property_value(key, text.substr(i + 1))};
  }
  return std::nullopt;
}

bool words_are(const std::vector<std::string_view>& words, std::initializer_list<std::string_view> want) {
  if (words.size() != want.size()) return false;
  auto w = words.begin();
  for (std::string_view expected : want)
    if (lower(*w++) != expected) return false;
  return true;
}

enum class Block { none, curve, distances };

struct Parsed {
  std::vector<Point> experimental, regularised, data_scale, distances;
  bool has_distance_block = false;
  std::vector<std::pair<std::string, std::string>> properties;  // in file order, later wins
};

// Parses the file; on a refusal at a line, error_line is that line (from 1), else 0.
int parse(const std::string& content, Parsed& out, int32_t& error_line) {
  error_line = 0;
  if (content.find('\0') != std::string::npos) return CDOC_BINARY;
  bool seen_curve = false;
  Block block = Block::none;
  int32_t line_number = 0;
  int32_t block_end = 0;  // the line that ended the last block, 0 before any block ended
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + start, end - start);
    start = end + 1;
    if (line_number < INT32_MAX) ++line_number;
    error_line = line_number;
    std::vector<std::string_view> words = split_words(line);
    // Rows after the line that ended a block: that line broke the block off.
    if (block == Block::none && block_end != 0 && !words.empty() && is_number(words.front())) {
      error_line = block_end;
      return CDOC_BROKEN_BLOCK;
    }
    if (block != Block::none) {
      if (words.empty()) {
        block = Block::none;
        block_end = line_number;
        continue;
      }
      if (is_number(words.front())) {
        std::vector<double> v;
        for (std::string_view w : words) {
          if (!is_number(w)) return CDOC_BAD_ROW;
          v.push_back(number_value(w));
          if (!std::isfinite(v.back())) return CDOC_BAD_ROW;
        }
        if (block == Block::curve) {
          if (v.size() != 2 && v.size() != 5) return CDOC_BAD_ROW;
          if (!out.regularised.empty() && !(v[0] > out.regularised.back().x)) return CDOC_NOT_INCREASING;
          if (v.size() == 2) {
            if (!out.experimental.empty()) return CDOC_ORDER;
            out.regularised.push_back({v[0], 0, v[1], 0, 0});
          } else {
            out.experimental.push_back({v[0], 0, v[1], v[2], 0});
            out.data_scale.push_back({v[0], 0, v[3], 0, 0});
            out.regularised.push_back({v[0], 0, v[4], 0, 0});
          }
        } else {
          if (v.size() != 2 && v.size() != 3) return CDOC_BAD_ROW;
          if (!out.distances.empty() && !(v[0] > out.distances.back().x)) return CDOC_NOT_INCREASING;
          out.distances.push_back({v[0], 0, v[1], v.size() == 3 ? v[2] : 0.0, 0});
        }
        continue;
      }
      block = Block::none;
      block_end = line_number;
    }
    if (words_are(words, {"s", "j", "exp", "error", "j", "reg", "i", "reg"})) {
      if (seen_curve) return CDOC_ORDER;
      seen_curve = true;
      block = Block::curve;
    } else if (words_are(words, {"r", "p(r)", "error"})) {
      if (out.has_distance_block) return CDOC_ORDER;
      out.has_distance_block = true;
      block = Block::distances;
    } else if (!seen_curve && !out.has_distance_block) {
      if (auto prop = property_line(line)) {
        std::string name(prop->first->property);
        bool replaced = false;
        for (auto& p : out.properties)
          if (p.first == name) p.second = prop->second, replaced = true;
        if (!replaced) out.properties.emplace_back(name, prop->second);
      }
    }
  }
  error_line = 0;
  if (!seen_curve || out.regularised.empty()) return CDOC_NO_CURVE;
  return CDOC_OK;
}

// The bytes of the file, or the status that refuses it: it cannot be opened or read (a
// directory, say), or it holds a NUL byte. Reading stops at the first NUL, so an endless
// device such as /dev/zero is refused instead of filling the memory.
int read_whole_file(const char* file_name, std::string& content) {
  std::FILE* f = std::fopen(file_name, "rb");
  if (!f) return CDOC_CANNOT_OPEN;
  char buffer[65536];
  std::size_t got;
  int status = CDOC_OK;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (std::memchr(buffer, '\0', got)) {
      status = CDOC_BINARY;
      break;
    }
    content.append(buffer, got);
  }
  if (status == CDOC_OK && std::ferror(f)) status = CDOC_CANNOT_OPEN;
  std::fclose(f);
  return status;
}

void add_parsed_curve(Document& doc, int32_t type, const std::vector<Point>& points) {
  add_curve(doc, "", type);
  uint32_t index = static_cast<uint32_t>(doc.curves.size() - 1);
  for (const Point& p : points) add_point(doc, index, p);
}

// --- writing ---

const Curve* only_curve(const Document& doc, int32_t type) {
  for (const Curve& c : doc.curves)
    if (c.type == type) return &c;
  return nullptr;
}

bool points_finite(const Curve& c) {
  for (const Point& p : c.points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.y_err) || p.x_err != 0) return false;
  return true;
}

bool strictly_increasing(const Curve& c) {
  for (std::size_t i = 1; i < c.points.size(); ++i)
    if (!(c.points[i].x > c.points[i - 1].x)) return false;
  return true;
}

// True when the document is one that reading a written file gives back unchanged: curves of
// types 2, or 1 2 3, then optionally 4, in that order; matching s values; known properties
// whose values read back as they are.
bool can_lay_out(const Document& doc) {
  std::vector<int32_t> types;
  for (const Curve& c : doc.curves) {
    types.push_back(c.type);
    if (!points_finite(c) || !strictly_increasing(c)) return false;
  }
  if (!types.empty() && types.back() == CDOC_DISTANCE_DISTRIBUTION) types.pop_back();
  bool with_data = types == std::vector<int32_t>{1, 2, 3};
  if (!with_data && types != std::vector<int32_t>{2}) return false;
  const Curve& reg = *only_curve(doc, CDOC_REGULARISED);
  if (reg.points.empty()) return false;
  for (const Point& p : reg.points)
    if (p.y_err != 0) return false;
  if (with_data) {
    const Curve& exp = *only_curve(doc, CDOC_EXPERIMENTAL);
    const Curve& scaled = *only_curve(doc, CDOC_REGULARISED_DATA_SCALE);
    std::size_t ne = exp.points.size();
    if (ne == 0 || ne > reg.points.size() || scaled.points.size() != ne) return false;
    std::size_t d = reg.points.size() - ne;
    for (std::size_t j = 0; j < ne; ++j)
      if (exp.points[j].x != reg.points[d + j].x || scaled.points[j].x != exp.points[j].x ||
          scaled.points[j].y_err != 0)
        return false;
  }
  for (const Property& p : doc.properties) {
    const KeyPhrase* key = nullptr;
    for (const KeyPhrase& k : key_phrases)
      if (k.property == p.name && !key) key = &k;
    if (!key) return false;
    for (char c : p.value)
      if (c == '\n' || c == '\r') return false;
    if (property_value(*key, p.value) != p.value) return false;
  }
  return true;
}

std::string number_field(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, " %24.16E", v);
  return buf;
}

std::string layout(const Document& doc) {
  std::string out = "   libcurvedoc   ---   prax result document\n";
  for (const Property& p : doc.properties) {
    for (const KeyPhrase& k : key_phrases) {
      if (k.property == p.name) {
        out += "  " + std::string(k.written) + ": " + p.value + "\n";
        break;
      }
    }
  }
  const Curve& reg = *only_curve(doc, CDOC_REGULARISED);
  const Curve* exp = only_curve(doc, CDOC_EXPERIMENTAL);
  const Curve* scaled = only_curve(doc, CDOC_REGULARISED_DATA_SCALE);
  std::size_t ne = exp ? exp->points.size() : 0;
  std::size_t d = reg.points.size() - ne;
  out += "\n                        S                    J EXP                    ERROR"
         "                    J REG                    I REG\n";
  const std::string gap(3 * 25, ' ');
  for (std::size_t i = 0; i < reg.points.size(); ++i) {
    out += number_field(reg.points[i].x);
    if (i < d) {
      out += gap;
    } else {
      const Point& e = exp->points[i - d];
      out += number_field(e.y) + number_field(e.y_err) + number_field(scaled->points[i - d].y);
    }
    out += number_field(reg.points[i].y) + "\n";
  }
  if (const Curve* pr = only_curve(doc, CDOC_DISTANCE_DISTRIBUTION)) {
    out += "\n                        R                     P(R)                    ERROR\n";
    for (const Point& p : pr->points) out += number_field(p.x) + number_field(p.y) + number_field(p.y_err) + "\n";
  }
  return out;
}

}  // namespace

}  // namespace curvedoc

using namespace curvedoc;

extern "C" {

int32_t cdoc_document_read(int32_t document, const char* file_name, const char* format_name) {
  Document* doc = find_document(document);
  if (!doc) return CDOC_BAD_HANDLE;
  std::string_view format = format_name ? format_name : "";
  if (!format.empty() && format != format_name_ombra) return CDOC_UNKNOWN_FORMAT;
  doc->error_line = 0;
  if (!file_name) return CDOC_CANNOT_OPEN;
  // A file too large for the memory is refused like one too large for the handles.
  try {
    Parsed parsed;
    std::string content;
    if (int status = read_whole_file(file_name, content); status != CDOC_OK) return status;
    int32_t error_line = 0;
    if (int status = parse(content, parsed, error_line); status != CDOC_OK) {
      doc->error_line = error_line;
      return status;
    }
    // Every curve, point and property needs an object number of its own.
    const std::size_t objects = 4 + parsed.experimental.size() + parsed.regularised.size() +
                                parsed.data_scale.size() + parsed.distances.size() + parsed.properties.size();
    if (objects > max_objects) return CDOC_TOO_LARGE;
    Document fresh;
    if (!parsed.experimental.empty()) add_parsed_curve(fresh, CDOC_EXPERIMENTAL, parsed.experimental);
    add_parsed_curve(fresh, CDOC_REGULARISED, parsed.regularised);
    if (!parsed.data_scale.empty()) add_parsed_curve(fresh, CDOC_REGULARISED_DATA_SCALE, parsed.data_scale);
    if (parsed.has_distance_block) add_parsed_curve(fresh, CDOC_DISTANCE_DISTRIBUTION, parsed.distances);
    for (const auto& [name, value] : parsed.properties) set_property(fresh, name, value);
    fresh.file_name = file_name;
    fresh.has_file_name = true;
    replace_content(*doc, std::move(fresh));
  } catch (const std::bad_alloc&) {
    return CDOC_TOO_LARGE;
  }
  return CDOC_OK;
}

int32_t cdoc_document_error_line(int32_t document) {
  const Document* doc = find_document(document);
  return doc ? doc->error_line : 0;
}

int32_t cdoc_document_write(int32_t document, const char* file_name, const char* format_name) {
  Document* doc = find_document(document);
  if (!doc) return CDOC_BAD_HANDLE;
  if (!format_name || std::string_view(format_name) != format_name_ombra) return CDOC_UNKNOWN_FORMAT;
  if (!file_name) return CDOC_CANNOT_OPEN;
  if (!can_lay_out(*doc)) return CDOC_CANNOT_LAY_OUT;
  std::string text = layout(*doc);
  std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
  if (!out) return CDOC_CANNOT_OPEN;
  out << text;
  out.close();
  if (!out) {
    std::remove(file_name);
    return CDOC_CANNOT_OPEN;
  }
  doc->file_name = file_name;
  doc->has_file_name = true;
  return CDOC_OK;
}

}  // extern "C"
