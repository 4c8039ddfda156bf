// File specifications. The specification is split into words by the word lexer with the kind's
// delimiters (FAT ":" and "\", UNIX "/", VMS ":", "." and ";" with the bracket pairs "[]" and
// "<>" keeping a directory whole); each word is placed by the delimiter after it and the one
// before it. Directory components are split and composed again, so that they obey the name and
// extension limits of the kind.
#include "filespec.hpp"

#include <algorithm>

#include "inttext.hpp"
#include "lexer.hpp"
#include "messages.hpp"
#include "strings.hpp"
#include "text.hpp"

namespace {

// Kind selects a row of limits. Field is the index shared by the field names, message names,
// prefixes, limit columns and FileFields.
enum Kind { fat32, fat, vms, unix_kind, other_kind };
enum Field { node, device, directory, name, extension, other };

constexpr int longest_specification = 256;
constexpr int field_count = 6;
const std::string_view field_names[field_count] = {"NODE", "DEVICE", "DIRECTORY", "NAME", "EXTENSION", "OTHER"};
const std::string_view message_names[field_count] = {"NODE", "DEVICE", "DIRECTORY", "FILE NAME", "EXTENSION", "OTHER"};
const std::string_view field_prefixes[field_count] = {"NO", "DEV", "DIR", "NA", "EX", "OT"};
// Columns are node, device, directory, name, extension and other. FAT allows a one-character
// device, names of 8 and extensions of 3; both FAT kinds allow no node and no other field.
constexpr int limits[other_kind + 1][field_count] = {
    {0, 1, 256, 256, 256, 0},
    {0, 1, 256, 8, 3, 0},
    {256, 256, 256, 256, 256, 256},
    {256, 256, 256, 256, 256, 256},
    {256, 256, 256, 256, 256, 256},
};
// Twelve blanks that indent the follow-up lines of a message under its first line's text.
const std::string continuation(12, ' ');

std::string_view significant(std::string_view text) { return text.substr(0, static_cast<std::size_t>(R02LEN(text))); }

// Only the ASCII letters a..z are changed.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True when text begins with word, regardless of case.
bool begins_with(std::string_view text, std::string_view word) {
  // Only text is upper-cased, so word must already be in upper case; e.g. "fat32" begins with
  // "FAT".
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (upper(text[i]) != word[i]) return false;
  return true;
}

// Equal length plus a prefix match: "name" equals "NAME", but "NAMES" does not.
bool equal_words(std::string_view a, std::string_view b) { return a.size() == b.size() && begins_with(a, b); }

// "FAT32" must be tested before "FAT", because "FAT" is also a prefix of "FAT32".
Kind kind_of(std::string_view fsys) {
  if (begins_with(fsys, "FAT32")) return fat32;
  if (begins_with(fsys, "FAT")) return fat;
  if (begins_with(fsys, "VMS")) return vms;
  if (begins_with(fsys, "UNIX")) return unix_kind;
  return other_kind;
}

// The characters that a bare name must not hold under a kind.
std::string_view path_characters(Kind kind) {
  // FAT, FAT32 and unknown kinds all take the default case.
  switch (kind) {
    case vms: return "[]:";
    case unix_kind: return "/";
    default: return "\\:";
  }
}

// A single blank is returned for an empty identifier, so the quoted message part is not empty.
std::string shown_kind(std::string_view fsys, std::size_t most) {
  const std::string_view kind = significant(fsys).substr(0, most);
  return kind.empty() ? std::string(" ") : std::string(kind);
}

// The second line of a message: the text between double quotes under the first line's text.
void quoted_line(std::string_view text) { I05MES(continuation + " \"" + std::string(text) + "\""); }

// Writes four lines: the head, the quoted original, "truncated to:" and the quoted result.
void truncation_lines(const std::string& head, std::string_view word, std::string_view cut) {
  I05MES(head);
  quoted_line(word);
  I05MES(continuation + " truncated to:");
  quoted_line(cut);
}

void unknown_kind_lines(std::string_view routine, std::string_view fsys) {
  I05MES(std::string(routine) + " ---E- Unknown file system identifier: " + shown_kind(fsys, 256) + "\"");
  I05MES(continuation + " Must be FAT, FAT32, UNIX, VMS, ...");
  I05MES(continuation + " Check whether \"@sysinf.fd\" is included in the main program.");
}

// One word of the specification with the delimiters around it (blank for none).
struct Word {
  // before is the lexer's PREV character; after is set only when the lexer reports STATE 3.
  std::string text;
  char before = ' ';
  char after = ' ';
  bool double_colon = false;  // followed by "::"
};

// The parse of one specification: the fields found so far, the field state and the status.
class SpecParser {
 public:
  // Limits come from Z03FSLEN for each field; its status is ignored because R02PFS has already
  // rejected an unknown kind.
  SpecParser(std::string_view work, FileFields& fields, std::string_view fsys, Kind kind)
      : work_(work), fields_(fields), fsys_(fsys), kind_(kind) {
    for (int f = 0; f < field_count; ++f) {
      int ignored = 0;
      limit_[f] = Z03FSLEN(fsys, field_names[f], ignored);
    }
  }

  // Under UNIX a lone "/" is the root directory and is stored directly. Otherwise words are read
  // until the lexer reports the end (-1) or an error, until status 1 or 3 after the current word
  // is handled, or until a failure is recorded.
  int parse() {
    const std::string_view delims = kind_ == vms ? ":.;" : (kind_ == unix_kind ? "/" : ":\\");
    const std::string_view bounds = kind_ == vms ? "[]<>" : "";
    if (kind_ == unix_kind && work_ == "/") {
      store(directory, "/");
      return ierr_;
    }
    std::string word(longest_specification, ' ');
    std::string stack(32, ' ');
    int LW = 0, NW = 0, IWS = 0, POS = 0, STATE = 1, DEPTH = 0, IERR = 0;
    char CH = ' ', PREV = ' ';
    bool skip_empty = false;
    while (ierr_ >= 0) {
      // The lexer's position, state, nesting depth and bracket stack are held in these variables
      // and carried from call to call; word is a 256-character buffer, of which LW characters are
      // significant.
      R02GEL(work_, -1, delims, bounds, "", 0, word, LW, NW, IWS, POS, CH, PREV, STATE, DEPTH, stack, IERR);
      if (IERR == -1) break;
      if (IERR < 0) {
        // Lexer status -3 becomes "Wrong DIRECTORY field"; any other negative status becomes -4,
        // reported as "Something wrong".
        fail(IERR == -3 ? -3 : -4, directory);
        break;
      }
      Word w;
      w.text = word.substr(0, static_cast<std::size_t>(LW));
      w.before = PREV;
      w.after = STATE == 3 ? CH : ' ';
      // For VMS "NODE::", the word before the first colon is marked double_colon, and the empty
      // word between the two colons is then skipped.
      if (skip_empty && LW == 0 && w.before == ':') {
        skip_empty = false;  // the second colon of "::"
      } else {
        skip_empty = false;
        // POS points at the character after the delimiter, so a colon there is the second colon of
        // "::".
        if (kind_ == vms && w.after == ':' && POS < static_cast<int>(work_.size()) && work_[POS] == ':') {
          w.double_colon = true;
          skip_empty = true;
        }
        if (kind_ == vms)
          vms_word(w);
        else
          path_word(w, STATE == 7);
      }
      if (IERR == 1 || IERR == 3) break;
    }
    // Directory components build up in directory_ and are stored once, after all words have been
    // read.
    if (ierr_ >= 0 && !directory_.empty()) store(directory, directory_);
    return ierr_;
  }

 private:
  // Only the first failure counts; later failures change neither the status nor the field.
  void fail(int status, int field) {
    if (ierr_ < 0) return;
    ierr_ = status;
    failed_field_ = field;
  }

  // A warning raises the status from 0 to 1 only, so it never hides a failure.
  void warn() {
    if (ierr_ == 0) ierr_ = 1;
  }

  // Stores text in field f, or fails with -5 when the caller's text is too short.
  void store(int f, std::string_view text) {
    if (ierr_ < 0) return;
    // The caller's field string sets the room available; a longer text fails with -5 and nothing
    // is stored.
    if (text.size() > fields_[f].size()) {
      fail(-5, f);
      return;
    }
    rt::assign(fields_[f], text);
  }

  // A name split and composed again under the kind's limits; false when the splitter refused it.
  bool recompose(std::string& text) {
    // Splits a directory component with R02PFN and joins it again with R02CFN under the kind's
    // limits; e.g. FAT "longdirname.text" becomes "longdirn.tex" with a warning. Splitter status
    // -1 is kept, and other negative statuses become -4.
    std::string base(longest_specification, ' '), ext(longest_specification, ' ');
    int status = 0;
    R02PFN(text, base, ext, fsys_, status);
    if (status < 0) {
      fail(status == -1 ? -1 : -4, extension);
      return false;
    }
    if (status > 0) warn();
    std::string composed(2 * longest_specification + 1, ' ');
    int cstatus = 0;
    R02CFN(composed, base, ext, fsys_, cstatus);
    text = std::string(significant(composed));
    return true;
  }

  // FAT and UNIX: devices (FAT only), directory components, and the file name at the end.
  void path_word(Word& w, bool at_end) {
    // state_ is 2 after a device, 3 after a directory component and 4 after the file name; the
    // checks below enforce that order.
    const bool unix_rules = kind_ == unix_kind;
    const char separator = unix_rules ? '/' : '\\';
    // ".." and, under UNIX, "~" count as directory components even with no separator after them;
    // one coming after another directory component fails as out of order.
    const bool up = w.text == ".." || (unix_rules && w.text == "~");
    if (!unix_rules && w.after == ':') {
      // A device is allowed only before any directory, and a second device fails with -1. Under
      // FAT the one-character limit cuts "cd" to "c" and gives a warning.
      if (state_ > 2) return fail(-2, device);
      if (device_seen_) return fail(-1, device);
      device_seen_ = true;
      if (static_cast<int>(w.text.size()) > limit_[device]) {
        const std::string cut = w.text.substr(0, static_cast<std::size_t>(std::max(limit_[device], 0)));
        truncation_lines("R02PFS ---W- DEVICE name too long:", w.text, cut);
        warn();
        w.text = cut;
      }
      store(device, w.text);
      state_ = 2;
    } else if (w.after == separator || up) {
      if (state_ == 4 || (up && state_ == 3)) return fail(-2, directory);
      state_ = 3;
      // An empty word, e.g. from a doubled separator, sets the state but adds no component.
      if (w.text.empty()) return;
      // "." and upward components are kept as written; every other component is recomposed under
      // the limits.
      if (w.text != "." && !up && !recompose(w.text)) return;
      if (!directory_.empty()) directory_ += separator;
      directory_ += w.text;
    } else if (at_end) {
      // The final word is split into name and extension; under UNIX "x.tar.gz" gives name "x" and
      // extension "tar.gz".
      std::string base(longest_specification, ' '), ext(longest_specification, ' ');
      int status = 0;
      R02PFN(w.text, base, ext, fsys_, status);
      if (status < 0) return fail(status == -1 ? -1 : -4, extension);
      if (status > 0) warn();
      store(name, significant(base));
      store(extension, significant(ext));
      state_ = 4;
    } else {
      // A word that is neither a device nor a directory and is not at the end cannot be placed.
      fail(-4, name);
    }
  }

  // VMS: node, device, bracketed directory, name, extension and version.
  void vms_word(Word& w) {
    // Picks the field from the surrounding delimiters: node before "::", device before ":", a
    // bracketed word as directory, extension after ".", other after ";", otherwise name. state_ =
    // f + 1 then makes each later field fail if it comes too early.
    int f = name;
    if (w.double_colon) {
      f = node;
      if (state_ >= 1) return fail(-2, node);
    } else if (w.after == ':') {
      f = device;
      if (state_ >= 3) return fail(-2, device);
    } else if (w.text.size() >= 2 && std::string_view("[<").find(w.text.front()) != std::string_view::npos &&
               std::string_view("]>").find(w.text.back()) != std::string_view::npos) {
      f = directory;
      if (state_ >= 4) return fail(-2, directory);
      // The brackets are dropped; the directory stays in directory_ until parse stores it.
      w.text = w.text.substr(1, w.text.size() - 2);
    } else if (w.before == '.') {
      f = extension;
      if (state_ >= 6) return fail(-2, extension);
    } else if (w.before == ';') {
      // The field after ";" has no order check.
      f = other;
    } else {
      if (state_ >= 5) return fail(-2, name);
    }
    // A field that already holds text fails with -1, a multiple definition.
    if (R02LEN(fields_[f]) > 0) return fail(-1, f);
    if (static_cast<int>(w.text.size()) > limit_[f]) {
      const std::string cut = w.text.substr(0, static_cast<std::size_t>(std::max(limit_[f], 0)));
      truncation_lines("R02PFS ---W- Field string too long:", w.text, cut);
      warn();
      w.text = cut;
    }
    if (f == directory) {
      directory_ = w.text;
      // The room check is made here because the directory is stored only after the loop.
      if (directory_.size() > fields_[directory].size()) fail(-5, directory);
    } else {
      store(f, w.text);
    }
    state_ = f + 1;
  }

 public:
  // Public so that R02PFS can name the failing field in its message.
  int failed_field_ = 0;

 private:
  std::string_view work_;
  FileFields& fields_;
  std::string_view fsys_;
  Kind kind_;
  int limit_[field_count] = {};
  int ierr_ = 0;
  int state_ = 0;
  bool device_seen_ = false;
  std::string directory_;
};

// -4 and every other status not listed give "Something wrong".
std::string error_text(int status, int field) {
  const std::string f(message_names[field]);
  switch (status) {
    case -1: return "Multiple " + f + " definition";
    case -2: return f + " field not in order";
    case -3: return "Wrong " + f + " field";
    case -5: return "Dimensioned " + f + " field length exceeded";
    default: return "Something wrong";
  }
}

}  // namespace

// Returns the limit from the kind's row for the first field whose prefix FIELD begins with, in any
// case; e.g. "ext" matches "EX". An unknown kind warns and sets -10 but still returns a limit from
// the last row; a field that matches no prefix gives 0.
int Z03FSLEN(std::string_view FSYS, std::string_view FIELD, int& IERR) {
  IERR = 0;
  const Kind kind = kind_of(FSYS);
  if (kind == other_kind) {
    IERR = -10;
    I05MES("Z03FSLEN -W- Unknown file system identifier: " + shown_kind(FSYS, 34) + "\".");
  }
  for (int f = 0; f < field_count; ++f)
    if (begins_with(FIELD, field_prefixes[f])) return limits[kind][f];
  return 0;
}

// Splits at the first dot: FAT "a.b.c" fails with -1, while UNIX gives "a" and "b.c". FAT kinds
// cut to their limits with status 1; a part longer than the caller's NAME or EXT fails with -5.
void R02PFN(std::string_view FNAME, std::string& NAME, std::string& EXT, std::string_view FSYS, int& IERR) {
  R02CLEAR(NAME);
  R02CLEAR(EXT);
  IERR = 0;
  const Kind kind = kind_of(FSYS);
  if (kind == other_kind) {
    IERR = -10;
    unknown_kind_lines("R02PFN", FSYS);
    return;
  }
  const std::string_view fname = significant(FNAME);
  if (fname.find_first_of(path_characters(kind)) != std::string_view::npos) {
    I05MES(kind == unix_kind ? "R02PFN ---E- Directory field is not permitted in"
                             : "R02PFN ---E- Device and directory fields are not permitted in");
    quoted_line(fname);
    IERR = -9;
    return;
  }
  const std::size_t dot = fname.find('.');
  std::string base(fname.substr(0, dot));
  std::string ext(dot == std::string_view::npos ? std::string_view() : fname.substr(dot + 1));
  if (kind != unix_kind && dot != std::string_view::npos && ext.find('.') != std::string::npos) {
    I05MES("R02PFN ---E- Too many dots in \"" + std::string(fname) + "\"");
    IERR = -1;
    return;
  }
  if (kind == fat || kind == fat32) {
    const std::size_t name_limit = static_cast<std::size_t>(limits[kind][name]);
    const std::size_t ext_limit = static_cast<std::size_t>(limits[kind][extension]);
    if (base.size() > name_limit) {
      truncation_lines("R02PFN ---W- File name string too long:", base, base.substr(0, name_limit));
      base.resize(name_limit);
      IERR = 1;
    }
    if (ext.size() > ext_limit) {
      truncation_lines("R02PFN ---W- Extension string too long:", ext, ext.substr(0, ext_limit));
      ext.resize(ext_limit);
      IERR = 1;
    }
  }
  const bool name_fits = base.size() <= NAME.size();
  // The message names the file name when it does not fit, and the extension otherwise.
  if (!name_fits || ext.size() > EXT.size()) {
    I05MES("R02PFN ---E- Dimensioned " + std::string(message_names[name_fits ? extension : name]) +
           " field length exceeded in");
    quoted_line(fname);
    IERR = -5;
    return;
  }
  rt::assign(NAME, base);
  rt::assign(EXT, ext);
}

// Joins the name and extension with a dot after cutting each to the kind's limits. When both are
// cut, only the extension's warning is written; when both are empty, FSPEC is left unchanged. At
// most one message line is written, and only when IERR is nonzero.
void R02CFN(std::string& FSPEC, std::string_view NAME, std::string_view EXT, std::string_view FSYS, int& IERR) {
  IERR = 0;
  const Kind kind = kind_of(FSYS);
  if (kind == other_kind) {
    IERR = -10;
    I05MES("R02CFN ---E- Unknown file system specified: \"" + shown_kind(FSYS, 256) + "\"");
    return;
  }
  std::string base(significant(NAME)), ext(significant(EXT));
  if (base.find_first_of(path_characters(kind)) != std::string::npos) {
    I05MES(kind == unix_kind ? "R02CFN ---E- Directory fields are not  permitted in"
                             : "R02CFN ---E- Device and directory fields are not  permitted in");
    quoted_line(base);
    IERR = -9;
    return;
  }
  std::string message;
  const std::size_t name_limit = static_cast<std::size_t>(limits[kind][name]);
  const std::size_t ext_limit = static_cast<std::size_t>(limits[kind][extension]);
  if (base.size() > name_limit) {
    base.resize(name_limit);
    IERR = 1;
    message = "R02CFN ---W- File name too long, truncated to \"" + base + "\"";
  }
  if (ext.size() > ext_limit) {
    ext.resize(ext_limit);
    IERR = 1;
    message = "R02CFN ---W- Extension too long, truncated to \"" + ext + "\"";
  }
  if (base.empty() && ext.empty()) return;
  std::string composed = base;
  if (!ext.empty()) composed += "." + ext;
  if (composed.size() > FSPEC.size()) {
    IERR = -5;
    message = "R02CFN ---E- Dimensioned file specification length exceeded.";
  }
  rt::assign(FSPEC, composed);
  if (IERR != 0) I05MES(message);
}

// Clears every field, rejects more than 256 significant characters (-6), turns each character
// R02ISSP accepts into a blank and trims; an empty result gives status 2. On a parse failure the
// fields are cleared again and one message names the status and the failing field.
void R02PFS(std::string_view FSPEC, FileFields& FIELDS, std::string_view FSYS, int& IERR) {
  for (std::string& field : FIELDS) R02CLEAR(field);
  IERR = 0;
  if (R02LEN(FSPEC) > longest_specification) {
    I05MES("R02PFS ---E- Too long file specification, exceeds 256 in");
    // Only the first 66 characters are echoed.
    quoted_line(FSPEC.substr(0, 66));
    IERR = -6;
    return;
  }
  std::string work = rt::fixed_text(longest_specification, FSPEC);
  for (char& c : work)
    if (R02ISSP(c)) c = ' ';
  int L = 0;
  R02TRIM(work, L);
  if (L <= 0) {
    IERR = 2;
    return;
  }
  const std::string_view trimmed = std::string_view(work).substr(0, static_cast<std::size_t>(L));
  Kind kind = other_kind;
  // "FAT" is matched here only in upper case, unlike the other kinds.
  if (FSYS.substr(0, 3) == "FAT")
    kind = kind_of(FSYS) == fat32 ? fat32 : fat;
  else if (begins_with(FSYS, "VMS"))
    kind = vms;
  else if (begins_with(FSYS, "UNIX"))
    kind = unix_kind;
  if (kind == other_kind) {
    IERR = -10;
    unknown_kind_lines("R02PFS", FSYS);
    return;
  }
  SpecParser parser(trimmed, FIELDS, FSYS, kind);
  IERR = parser.parse();
  if (IERR < 0) {
    // Clears any fields the parse filled before it failed.
    for (std::string& field : FIELDS) R02CLEAR(field);
    I05MES("R02PFS ---E- " + error_text(IERR, parser.failed_field_) + " in");
    quoted_line(trimmed);
  }
}

// Parses into six local 128-character fields, then takes the field whose name equals ID exactly,
// in any case and with no prefix matching, unlike Z03FSLEN. An unknown ID gives -11 and an empty
// element; a failed parse also gives an empty element, because its fields are cleared.
void R02FSE(std::string& ELEM, std::string_view FSPEC, std::string_view ID, std::string_view FSYS, int& L,
            int& IERR) {
  FileFields fields;
  fields.fill(std::string(128, ' '));
  R02PFS(FSPEC, fields, FSYS, IERR);
  std::string_view taken;
  int index = -1;
  for (int f = 0; f < field_count; ++f)
    if (equal_words(significant(ID), field_names[f])) index = f;
  if (index < 0) {
    I05MES("R02FSE ---E- Wrong element identifier: " + shown_kind(ID, 40) + "\".");
    IERR = -11;
  } else {
    taken = significant(fields[static_cast<std::size_t>(index)]);
  }
  rt::assign(ELEM, taken);
  // L is the taken length, capped at ELEM's length.
  L = static_cast<int>(std::min(taken.size(), ELEM.size()));
}
