// Handles of curve documents: creation, lookup and the C calls that walk curves, points and
// properties. Invalid handles never crash: they read as "none" (0, 0.0 or NULL).
#include <cmath>
#include <memory>

#include "curvedoc.h"
#include "document_store.hpp"

namespace curvedoc {

namespace {

// A handle is the slot shifted left by 24 bits, OR'd with the object number in the low 24 bits.
// With at most 127 slots the top bit stays clear: 127 << 24 = 2130706432, which is below
// INT32_MAX, so every live handle is positive.
constexpr int slot_bits = 24;
constexpr int32_t object_mask = (1 << slot_bits) - 1;
constexpr int32_t max_slot = 127;

// Slot 0 is never filled, so a document handle is never 0. The table is built on first use and
// holds one owning pointer per slot.
std::vector<std::unique_ptr<Document>>& slots() {
  static std::vector<std::unique_ptr<Document>> table(max_slot + 1);
  return table;
}

// For example, slot 2 and object 5 give 0x02000005 = 33554437.
int32_t make_handle(const Document& doc, std::size_t object_number) {
  return (doc.slot << slot_bits) | static_cast<int32_t>(object_number);
}

// The object a handle names, when it is of the wanted kind.
struct Located {
  Document* doc = nullptr;
  const ObjectRef* ref = nullptr;
};

// A handle resolves only if it is positive, its slot part names a live document, its number lies
// in 1..objects.size() and the entry has the wanted kind. Otherwise both fields are null, which
// callers read as "none".
Located locate(int32_t handle, ObjectRef::Kind kind) {
  if (handle <= 0) return {};
  Document* doc = find_document(handle & ~object_mask);
  int32_t number = handle & object_mask;
  if (!doc || number == 0 || static_cast<std::size_t>(number) > doc->objects.size()) return {};
  const ObjectRef& ref = doc->objects[number - 1];
  if (ref.kind != kind) return {};
  return {doc, &ref};
}

// The position stays in range because points are only ever appended, never removed.
const Point* locate_point(int32_t handle) {
  Located at = locate(handle, ObjectRef::point);
  if (!at.doc) return nullptr;
  return &at.doc->curves[at.ref->index].points[at.ref->position];
}

// The object number is the new size of objects, so the first object gets 1, leaving 0 for the
// document itself. A full table returns 0 and records nothing.
int32_t register_object(Document& doc, ObjectRef ref) {
  if (doc.objects.size() >= max_objects) return 0;
  doc.objects.push_back(ref);
  return make_handle(doc, doc.objects.size());
}

}  // namespace

// An object handle has non-zero low bits, so it is rejected here. A freed slot holds an empty
// pointer and yields nullptr.
Document* find_document(int32_t handle) {
  if (handle <= 0 || (handle & object_mask) != 0) return nullptr;
  int32_t slot = handle >> slot_bits;
  if (slot < 1 || slot > max_slot) return nullptr;
  return slots()[slot].get();
}

// The object is registered before the curve is pushed, so a full document gains nothing. The index
// is the curve count before the push.
int32_t add_curve(Document& doc, std::string title, int32_t type) {
  ObjectRef ref{ObjectRef::curve, static_cast<uint32_t>(doc.curves.size()), 0};
  int32_t handle = register_object(doc, ref);
  if (handle == 0) return 0;
  doc.curves.push_back(Curve{std::move(title), type, {}, handle});
  return handle;
}

// Precondition: curve_index names an existing curve; it is not checked here. The position is the
// point count before the push.
int32_t add_point(Document& doc, uint32_t curve_index, const Point& p) {
  Curve& curve = doc.curves[curve_index];
  ObjectRef ref{ObjectRef::point, curve_index, static_cast<uint32_t>(curve.points.size())};
  int32_t handle = register_object(doc, ref);
  if (handle == 0) return 0;
  curve.points.push_back(p);
  curve.points.back().handle = handle;
  return handle;
}

// An existing name keeps its place and handle and uses no new object number; only the value
// changes.
int32_t set_property(Document& doc, const std::string& name, const std::string& value) {
  for (Property& p : doc.properties) {
    if (p.name == name) {
      p.value = value;
      return p.handle;
    }
  }
  ObjectRef ref{ObjectRef::property, static_cast<uint32_t>(doc.properties.size()), 0};
  int32_t handle = register_object(doc, ref);
  if (handle == 0) return 0;
  doc.properties.push_back(Property{name, value, handle});
  return handle;
}

// Rebuilding from an empty document restarts object numbers at 1, so handles taken before a read
// may then name other objects or none. The slot is kept so the document handle is unchanged, and
// error_line is left at 0.
void replace_content(Document& doc, Document&& fresh) {
  Document rebuilt;
  rebuilt.slot = doc.slot;
  rebuilt.file_name = std::move(fresh.file_name);
  rebuilt.has_file_name = fresh.has_file_name;
  for (const Curve& c : fresh.curves) {
    add_curve(rebuilt, c.title, c.type);
    for (const Point& p : c.points) add_point(rebuilt, static_cast<uint32_t>(rebuilt.curves.size() - 1), p);
  }
  for (const Property& p : fresh.properties) set_property(rebuilt, p.name, p.value);
  // The old curves and strings are destroyed here, so strings handed out earlier become invalid.
  doc = std::move(rebuilt);
}

}  // namespace curvedoc

using namespace curvedoc;

extern "C" {

// The first free slot from 1 upward is taken. All 127 slots live gives 0.
int32_t cdoc_document_create(void) {
  auto& table = slots();
  for (int32_t slot = 1; slot <= max_slot; ++slot) {
    if (!table[slot]) {
      table[slot] = std::make_unique<Document>();
      table[slot]->slot = slot;
      return slot << slot_bits;
    }
  }
  return 0;
}

// A stale, object or invalid handle does nothing. A freed slot can be reused by the next create,
// so an old handle may then name the new document.
void cdoc_document_free(int32_t document) {
  if (find_document(document)) slots()[document >> slot_bits].reset();
}

// The out pointer is cleared first, so the caller sees NULL on every failure.
int32_t cdoc_document_filename(int32_t document, const char** file_name) {
  if (file_name) *file_name = nullptr;
  Document* doc = find_document(document);
  if (!doc) return CDOC_BAD_HANDLE;
  if (!doc->has_file_name) return CDOC_NO_FILENAME;
  if (file_name) *file_name = doc->file_name.c_str();
  return CDOC_OK;
}

int32_t cdoc_document_curve(int32_t document) {
  Document* doc = find_document(document);
  return doc && !doc->curves.empty() ? doc->curves.front().handle : 0;
}

// Curves are searched in document order, so the first curve of the type wins.
int32_t cdoc_document_curve_find(int32_t document, int32_t curve_type) {
  Document* doc = find_document(document);
  if (!doc) return 0;
  for (const Curve& c : doc->curves)
    if (c.type == curve_type) return c.handle;
  return 0;
}

int32_t cdoc_curve_next(int32_t curve) {
  Located at = locate(curve, ObjectRef::curve);
  if (!at.doc || at.ref->index + 1 >= at.doc->curves.size()) return 0;
  return at.doc->curves[at.ref->index + 1].handle;
}

int32_t cdoc_curve_type(int32_t curve) {
  Located at = locate(curve, ObjectRef::curve);
  return at.doc ? at.doc->curves[at.ref->index].type : 0;
}

// A null title is stored as an empty string.
int32_t cdoc_document_add_curve(int32_t document, const char* title, int32_t curve_type) {
  Document* doc = find_document(document);
  if (!doc) return 0;
  return add_curve(*doc, title ? title : "", curve_type);
}

int32_t cdoc_curve_add_data(int32_t curve, double x, double x_err, double y, double y_err) {
  Located at = locate(curve, ObjectRef::curve);
  if (!at.doc) return 0;
  // The point's handle field starts at 0 and is set by add_point.
  return add_point(*at.doc, at.ref->index, Point{x, x_err, y, y_err, 0});
}

int32_t cdoc_curve_data_count(int32_t curve) {
  Located at = locate(curve, ObjectRef::curve);
  return at.doc ? static_cast<int32_t>(at.doc->curves[at.ref->index].points.size()) : 0;
}

int32_t cdoc_curve_data(int32_t curve) {
  Located at = locate(curve, ObjectRef::curve);
  if (!at.doc) return 0;
  const Curve& c = at.doc->curves[at.ref->index];
  return c.points.empty() ? 0 : c.points.front().handle;
}

// The next point is found from the stored position inside its curve, not from the handle's number.
int32_t cdoc_data_next(int32_t point) {
  Located at = locate(point, ObjectRef::point);
  if (!at.doc) return 0;
  const Curve& c = at.doc->curves[at.ref->index];
  return at.ref->position + 1 < c.points.size() ? c.points[at.ref->position + 1].handle : 0;
}

double cdoc_data_x(int32_t point) {
  const Point* p = locate_point(point);
  return p ? p->x : 0.0;
}

double cdoc_data_x_err(int32_t point) {
  const Point* p = locate_point(point);
  return p ? p->x_err : 0.0;
}

double cdoc_data_y(int32_t point) {
  const Point* p = locate_point(point);
  return p ? p->y : 0.0;
}

double cdoc_data_y_err(int32_t point) {
  const Point* p = locate_point(point);
  return p ? p->y_err : 0.0;
}

// A null name is refused with 0, and a null value is stored as empty.
int32_t cdoc_document_add_property(int32_t document, const char* name, const char* value) {
  Document* doc = find_document(document);
  if (!doc || !name) return 0;
  return set_property(*doc, name, value ? value : "");
}

int32_t cdoc_document_property_count(int32_t document) {
  Document* doc = find_document(document);
  return doc ? static_cast<int32_t>(doc->properties.size()) : 0;
}

int32_t cdoc_document_property_first(int32_t document) {
  Document* doc = find_document(document);
  return doc && !doc->properties.empty() ? doc->properties.front().handle : 0;
}

int32_t cdoc_property_next(int32_t property) {
  Located at = locate(property, ObjectRef::property);
  if (!at.doc || at.ref->index + 1 >= at.doc->properties.size()) return 0;
  return at.doc->properties[at.ref->index + 1].handle;
}

// The pointer is into a deque element, which stays in place as the document grows. Setting the
// same property again or reading a file can invalidate it.
const char* cdoc_property_name(int32_t property) {
  Located at = locate(property, ObjectRef::property);
  return at.doc ? at.doc->properties[at.ref->index].name.c_str() : nullptr;
}

const char* cdoc_property_value(int32_t property) {
  Located at = locate(property, ObjectRef::property);
  return at.doc ? at.doc->properties[at.ref->index].value.c_str() : nullptr;
}

}  // extern "C"
