// Output fields appended to a record in place, and the number texts of input fields: the
// working parts of the formatted and free-form records, inside the run-time layer.
#pragma once

#include <string>
#include <string_view>

namespace rt::fmt {

// Each appends one field to out; false when the value did not fit and w asterisks went instead.
bool put_i(std::string& out, long long value, int w, int m);
bool put_f(std::string& out, double value, int w, int d);
bool put_e(std::string& out, double value, int w, int d);
bool put_g(std::string& out, double value, int w, int d);
void put_a(std::string& out, std::string_view text, int w);

// Integer text: optional sign and digits; empty reads 0. Returns 0 or bad_value.
int integer_text(std::string_view s, long long& value);
// Real text: sign, digits with at most one point, then an exponent (E, D or Q with optional sign,
// or a sign alone) ; empty reads 0. Without a point the last implied_d digits are the fraction.
// Returns 0 or bad_value (malformed, or too large for the target type).
int real_text(std::string_view s, int implied_d, double& value);
int real_text(std::string_view s, int implied_d, float& value);

}  // namespace rt::fmt
