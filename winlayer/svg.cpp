// SVG rendering of a graphics window's display list. One user unit is one pixel; lines run
// through pixel centres; each viewport becomes a clip path. Texts are drawn in a fixed-pitch
// family with textLength of their character cells, so their extent does not depend on the fonts
// a viewer has. Texts are reduced to printable ASCII, so any name drawn makes a valid document.
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "format.hpp"
#include "status.hpp"
#include "units.hpp"
#include "winlayer.hpp"

namespace win {
namespace {

std::string num(long long v) { return rt::field_i(v, 0); }

// A coordinate given in half pixels: "12", "12.5", "-0.5".
std::string half(long long twice) {
  const long long mag = twice < 0 ? -twice : twice;
  std::string s = twice < 0 ? "-" : "";
  s += num(mag / 2);
  if (mag % 2) s += ".5";
  return s;
}

std::string attr(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string escaped(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += (c < 0x20 || c >= 0x7F) ? '?' : ch;
    }
  }
  return out;
}

// The dash pattern of a 16-bit line mask, bit 15 first: the lengths of its runs of set and clear
// bits, starting at a set bit that follows a clear one; "" for a solid line.
std::string dash_array(unsigned mask, int& offset) {
  offset = 0;
  mask &= 0xFFFFu;
  if (mask == 0xFFFFu || mask == 0) return "";
  auto bit = [mask](int i) { return (mask >> (15 - (i % 16))) & 1u; };
  int start = 0;
  while (!(bit(start) && !bit(start + 15))) ++start;
  std::vector<int> runs;
  for (int i = 0; i < 16;) {
    const unsigned b = bit(start + i);
    int run = 0;
    while (i < 16 && bit(start + i) == b) ++run, ++i;
    runs.push_back(run);
  }
  // The shortest period of the runs (EEEE is "3 1", not "3 1 3 1 3 1 3 1").
  std::size_t period = 2;
  while (period < runs.size()) {
    bool repeats = runs.size() % period == 0;
    for (std::size_t i = period; repeats && i < runs.size(); ++i) repeats = runs[i] == runs[i - period];
    if (repeats) break;
    period += 2;
  }
  std::string dashes;
  for (std::size_t i = 0; i < period && i < runs.size(); ++i) dashes += (i ? " " : "") + num(runs[i]);
  offset = start;
  return dashes;
}

std::string stroke(const Item& it) {
  std::string s = attr("stroke", color_rgb(it.color)) + attr("stroke-width", "1");
  int offset = 0;
  const std::string dashes = dash_array(it.mask, offset);
  if (dashes.empty()) return s + attr("stroke-linecap", "square");
  s += attr("stroke-dasharray", dashes);
  if (offset) s += attr("stroke-dashoffset", num(offset));
  return s;
}

std::string element(const Item& it) {
  const long long x1 = it.x1, y1 = it.y1, x2 = it.x2, y2 = it.y2;
  const long long left = std::min(x1, x2), right = std::max(x1, x2);
  const long long top = std::min(y1, y2), bottom = std::max(y1, y2);
  switch (it.shape) {
    case Shape::line:
      if (it.mask == 0) return "";
      return "<line" + attr("x1", half(2 * x1 + 1)) + attr("y1", half(2 * y1 + 1)) + attr("x2", half(2 * x2 + 1)) +
             attr("y2", half(2 * y2 + 1)) + stroke(it) + "/>";
    case Shape::rectangle:
      if (it.mask == 0) return "";
      return "<rect" + attr("x", half(2 * left + 1)) + attr("y", half(2 * top + 1)) + attr("width", num(right - left)) +
             attr("height", num(bottom - top)) + attr("fill", "none") + stroke(it) + "/>";
    case Shape::filled_rectangle:
      return "<rect" + attr("x", num(left)) + attr("y", num(top)) + attr("width", num(right - left + 1)) +
             attr("height", num(bottom - top + 1)) + attr("fill", color_rgb(it.color)) + "/>";
    case Shape::ellipse:
      if (it.mask == 0) return "";
      return "<ellipse" + attr("cx", half(left + right + 1)) + attr("cy", half(top + bottom + 1)) +
             attr("rx", half(right - left)) + attr("ry", half(bottom - top)) + attr("fill", "none") + stroke(it) + "/>";
    case Shape::filled_ellipse:
      return "<ellipse" + attr("cx", half(left + right + 1)) + attr("cy", half(top + bottom + 1)) +
             attr("rx", half(right - left + 1)) + attr("ry", half(bottom - top + 1)) +
             attr("fill", color_rgb(it.color)) + "/>";
    case Shape::text: {
      // The baseline four fifths of the cell below its top.
      const long long baseline = y1 + (4LL * it.font.height + 2) / 5;
      const long long length = static_cast<long long>(it.text.size()) * it.font.width;
      return "<text" + attr("x", num(x1)) + attr("y", num(baseline)) +
             attr("font-family", "DejaVu Sans Mono, Liberation Mono, Courier New, monospace") +
             attr("font-size", num(it.font.height)) + attr("textLength", num(length)) +
             attr("lengthAdjust", "spacingAndGlyphs") + attr("xml:space", "preserve") +
             attr("fill", color_rgb(it.color)) + ">" + escaped(it.text) + "</text>";
    }
  }
  return "";
}

bool whole_window(const GraphicsWindow& g, const Rect& r) {
  return r.x1 == 0 && r.y1 == 0 && r.x2 == g.size.width - 1 && r.y2 == g.size.height - 1;
}

}  // namespace

std::string svg_document(const GraphicsWindow& g) {
  const std::string w = num(g.size.width), h = num(g.size.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + attr("width", w) + attr("height", h) +
         attr("viewBox", "0 0 " + w + " " + h) + ">\n";
  out += "<title>" + escaped(g.title) + "</title>\n";
  // One clip path per viewport that is not the whole window.
  std::map<std::tuple<int, int, int, int>, int> clips;
  std::string defs;
  for (const Item& it : g.items) {
    if (whole_window(g, it.clip)) continue;
    const auto key = std::make_tuple(it.clip.x1, it.clip.y1, it.clip.x2, it.clip.y2);
    if (clips.count(key)) continue;
    const int id = static_cast<int>(clips.size());
    clips[key] = id;
    defs += "<clipPath id=\"v" + num(id) + "\"><rect" + attr("x", num(it.clip.x1)) + attr("y", num(it.clip.y1)) +
            attr("width", num(it.clip.x2 - it.clip.x1 + 1)) + attr("height", num(it.clip.y2 - it.clip.y1 + 1)) +
            "/></clipPath>\n";
  }
  if (!defs.empty()) out += "<defs>\n" + defs + "</defs>\n";
  out += "<rect" + attr("x", "0") + attr("y", "0") + attr("width", w) + attr("height", h) +
         attr("fill", color_rgb(g.background)) + "/>\n";
  int open_clip = -1;  // the clip group open now (-1 none)
  for (const Item& it : g.items) {
    const std::string e = element(it);
    if (e.empty()) continue;
    int clip = -1;
    if (!whole_window(g, it.clip)) clip = clips[std::make_tuple(it.clip.x1, it.clip.y1, it.clip.x2, it.clip.y2)];
    if (clip != open_clip) {
      if (open_clip >= 0) out += "</g>\n";
      if (clip >= 0) out += "<g clip-path=\"url(#v" + num(clip) + ")\">\n";
      open_clip = clip;
    }
    out += e + "\n";
  }
  if (open_clip >= 0) out += "</g>\n";
  out += "</svg>\n";
  return out;
}

int write_svg(int unit, const std::string& path, const rt::ReplaceCheck& may_replace) {
  const GraphicsWindow* g = graphics_window(unit);
  if (!g) return rt::not_connected;
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  options.may_replace = may_replace;
  if (const int rc = rt::open_unit(svg_unit, path, options); rc != rt::ok) return rc;
  const std::string doc = svg_document(*g);
  rt::write_line(svg_unit, std::string_view(doc).substr(0, doc.size() - 1));  // its last LF ends the record
  return rt::close_unit(svg_unit);
}

}  // namespace win
