/* Curve documents: scattering curves (lists of points x, x error, y, y error) and named text
   properties, read from and written to files. A plain C interface: every handle is a 32-bit
   integer, 0 meaning none; strings are NUL-terminated and stay valid while their document lives
   and the property is not changed. Status results: 0 success, non-zero failure (cdoc_status). */
#ifndef OMBRA_CURVEDOC_H
#define OMBRA_CURVEDOC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes of cdoc_document_read, cdoc_document_write and cdoc_document_filename. */
enum cdoc_status {
  CDOC_OK = 0,
  CDOC_BAD_HANDLE = 1,      /* not a live document handle */
  CDOC_UNKNOWN_FORMAT = 2,  /* a format name this library does not know */
  CDOC_CANNOT_OPEN = 3,     /* the file cannot be opened, read or written */
  CDOC_BINARY = 4,          /* the file holds bytes a text file cannot (NUL) */
  CDOC_NO_CURVE = 5,        /* no curve block, or a curve block without a row */
  CDOC_BAD_ROW = 6,         /* a row of a wrong count of numbers or a number that is not finite */
  CDOC_NOT_INCREASING = 7,  /* s or r values that do not increase strictly */
  CDOC_ORDER = 8,           /* an s, I REG row after the first full row; a block given twice */
  CDOC_CANNOT_LAY_OUT = 9,  /* the document holds what the file layout cannot carry */
  CDOC_NO_FILENAME = 10,    /* the document was neither read nor written */
  CDOC_TOO_LARGE = 11,      /* more curves, points and properties than a document can hold */
  CDOC_BROKEN_BLOCK = 12    /* a line that is no row inside a curve or p(r) block, with rows after it */
};

/* Curve types of a prax result document. */
enum cdoc_curve_type {
  CDOC_EXPERIMENTAL = 1,
  CDOC_REGULARISED = 2,
  CDOC_REGULARISED_DATA_SCALE = 3,
  CDOC_DISTANCE_DISTRIBUTION = 4
};

/* A new empty document. */
int32_t cdoc_document_create(void);
/* Releases the document and everything in it; its handles and strings become invalid. */
void cdoc_document_free(int32_t document);
/* Reads the file into the document ("ombra-out" or ""); on failure the document is unchanged. */
int32_t cdoc_document_read(int32_t document, const char* file_name, const char* format_name);
/* The line of the file (from 1) at which the document's last read failed; 0 after a read that
   succeeded or that failed for the file as a whole (cannot be opened, binary, no curve, ...). */
int32_t cdoc_document_error_line(int32_t document);
/* Writes the document to the file ("ombra-out"); refuses a document the layout cannot carry. */
int32_t cdoc_document_write(int32_t document, const char* file_name, const char* format_name);
/* Points *file_name at the name of the file last read or written (NULL and a status if none). */
int32_t cdoc_document_filename(int32_t document, const char** file_name);

/* The first curve of the document, 0 when there is none. */
int32_t cdoc_document_curve(int32_t document);
/* The first curve of the given type, 0 when there is none. */
int32_t cdoc_document_curve_find(int32_t document, int32_t curve_type);
/* The next curve of the same document, 0 after the last. */
int32_t cdoc_curve_next(int32_t curve);
/* The curve's type (0 for an invalid handle). */
int32_t cdoc_curve_type(int32_t curve);
/* Appends a curve of the type with the title; returns its handle (0 for an invalid document). */
int32_t cdoc_document_add_curve(int32_t document, const char* title, int32_t curve_type);
/* Appends a point; returns its handle (0 for an invalid curve). */
int32_t cdoc_curve_add_data(int32_t curve, double x, double x_err, double y, double y_err);

/* The number of points of the curve; 0 for the handle 0 or an invalid one. */
int32_t cdoc_curve_data_count(int32_t curve);
/* The first point of the curve, 0 when there is none. */
int32_t cdoc_curve_data(int32_t curve);
/* The next point of the same curve, 0 after the last. */
int32_t cdoc_data_next(int32_t point);
/* The point's values (0 for an invalid handle). */
double cdoc_data_x(int32_t point);
double cdoc_data_x_err(int32_t point);
double cdoc_data_y(int32_t point);
double cdoc_data_y_err(int32_t point);

/* Sets a property; a name the document already holds gets the new value in its old place. */
int32_t cdoc_document_add_property(int32_t document, const char* name, const char* value);
/* The number of properties of the document. */
int32_t cdoc_document_property_count(int32_t document);
/* The first property, 0 when there is none. */
int32_t cdoc_document_property_first(int32_t document);
/* The next property, 0 after the last. */
int32_t cdoc_property_next(int32_t property);
/* The property's name and value (NULL for an invalid handle). */
const char* cdoc_property_name(int32_t property);
const char* cdoc_property_value(int32_t property);

#ifdef __cplusplus
}
#endif

#endif
