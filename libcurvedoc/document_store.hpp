// The objects behind the curve-document handles. A handle is a document slot (high 7 bits)
// and an object number inside that document (low 24 bits, 0 for the document itself), so a
// handle stays a positive 32-bit integer and every lookup is a bounds-checked index.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace curvedoc {

struct Point {
  double x = 0, x_err = 0, y = 0, y_err = 0;
  int32_t handle = 0;
};

struct Curve {
  std::string title;
  int32_t type = 0;
  std::vector<Point> points;
  int32_t handle = 0;
};

struct Property {
  std::string name, value;
  int32_t handle = 0;
};

// What an object number of a document refers to.
struct ObjectRef {
  enum Kind : uint8_t { curve, point, property } kind;
  uint32_t index;     // curve or property index
  uint32_t position;  // point index inside the curve
};

// Deques keep element addresses (and so the property strings) stable while the document grows.
struct Document {
  std::deque<Curve> curves;
  std::deque<Property> properties;
  std::string file_name;
  bool has_file_name = false;
  int32_t error_line = 0;  // where the last read failed, 0 when it did not fail at a line
  std::vector<ObjectRef> objects;  // object number n is objects[n - 1]
  int32_t slot = 0;
};

// The most objects (curves, points, properties) one document holds: object numbers have 24 bits.
inline constexpr std::size_t max_objects = (std::size_t{1} << 24) - 1;

// The live document of a handle, or nullptr.
Document* find_document(int32_t handle);
// Appends a curve, a point or a property and gives each its handle; 0 when the document is full.
int32_t add_curve(Document& doc, std::string title, int32_t type);
int32_t add_point(Document& doc, uint32_t curve_index, const Point& p);
int32_t set_property(Document& doc, const std::string& name, const std::string& value);
// Replaces the whole content of the document by that of a fresh one (handles renumbered).
void replace_content(Document& doc, Document&& fresh);

}  // namespace curvedoc
