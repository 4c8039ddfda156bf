// Test bodies, their amplitudes and Debye sums, and the Alms and PDB files written from them.
#include "body_amplitudes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "format.hpp"
#include "status.hpp"
#include "units.hpp"

namespace body {
namespace {

constexpr double pi = 3.14159265358979323846;
// Both writers open and close this one unit, so each must finish before the other opens it.
constexpr int file_unit = 91;

// Copies the 4 bytes into a 32-bit integer and appends them lowest byte first, so the bytes are
// little-endian on any host; 1 gives 01 00 00 00.
void put_bytes(std::vector<unsigned char>& out, const void* value) {
  std::uint32_t u;
  std::memcpy(&u, value, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
void put_int(std::vector<unsigned char>& out, std::int32_t v) { put_bytes(out, &v); }
void put_float(std::vector<unsigned char>& out, double v) {
  const float f = static_cast<float>(v);
  put_bytes(out, &f);
}

}  // namespace

// Clears the atoms first, so an unknown name returns false with the vector empty; the helix
// ignores `size`.
bool generate(const std::string& name, int count, double size, std::vector<Atom>& atoms) {
  atoms.clear();
  if (name == "dimer") {
    atoms = {{-size / 2, 0, 0}, {size / 2, 0, 0}};
  } else if (name == "ring") {
    // For a ring with count 4 and size 10, the atoms land at (10,0), (0,10), (-10,0) and (0,-10),
    // up to rounding.
    for (int i = 0; i < count; ++i)
      atoms.push_back({size * std::cos(2 * pi * i / count), size * std::sin(2 * pi * i / count), 0});
  } else if (name == "helix") {
    for (int i = 0; i < count; ++i)
      atoms.push_back({2.3 * std::cos(i * 100 * pi / 180), 2.3 * std::sin(i * 100 * pi / 180), 1.5 * i});
  } else if (name == "ball") {
    // The fixed seed gives the same ball on every run. Points are drawn in the cube [-1,1]^3 and
    // kept only inside the unit ball, then scaled by `size`.
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    while (static_cast<int>(atoms.size()) < count) {
      const double x = u(gen), y = u(gen), z = u(gen);
      if (x * x + y * y + z * z <= 1.0) atoms.push_back({size * x, size * y, size * z});
    }
  } else {
    return false;
  }
  return true;
}

Atom mean(const std::vector<Atom>& atoms) {
  Atom c{0, 0, 0};
  for (const Atom& a : atoms) c.x += a.x, c.y += a.y, c.z += a.z;
  // An empty vector gives the origin, since the division is skipped.
  if (!atoms.empty()) c.x /= atoms.size(), c.y /= atoms.size(), c.z /= atoms.size();
  return c;
}

std::vector<std::vector<std::complex<double>>> amplitudes(const std::vector<Atom>& atoms, double f, int lm,
                                                          const std::vector<double>& s) {
  // (lm+1)(lm+2)/2 entries, m from 0 to l only; lm = 2 gives 6, packed as (0,0), (1,0), (1,1),
  // (2,0), (2,1), (2,2), the order p counts below.
  const std::size_t entries = static_cast<std::size_t>((lm + 1) * (lm + 2) / 2);
  std::vector<std::vector<std::complex<double>>> a(entries, std::vector<std::complex<double>>(s.size()));
  const Atom c = mean(atoms);
  const double norm = std::sqrt(2.0 / pi);
  for (const Atom& atom : atoms) {
    const double x = atom.x - c.x, y = atom.y - c.y, z = atom.z - c.z;
    const double r = std::sqrt(x * x + y * y + z * z);
    // An atom at the mean has r = 0 and takes theta 0; the clamp keeps acos defined when rounding
    // puts z/r just past ±1.
    const double theta = r > 0 ? std::acos(std::clamp(z / r, -1.0, 1.0)) : 0.0;
    const double phi = std::atan2(y, x);
    std::size_t p = 0;
    for (int l = 0; l <= lm; ++l) {
      // i^l as a unit phasor: l = 2 gives -1, l = 3 gives -i.
      const std::complex<double> i_to_l = std::polar(1.0, l * pi / 2);
      for (int m = 0; m <= l; ++m, ++p) {
        // std::sph_legendre is Y_lm(theta, 0), phase (-1)^m included; multiplying by e^(-i m phi)
        // gives conj Y_lm.
        const std::complex<double> conj_ylm = std::sph_legendre(l, m, theta) * std::polar(1.0, -m * phi);
        for (std::size_t k = 0; k < s.size(); ++k)
          a[p][k] += norm * f * std::sph_bessel(l, s[k] * r) * i_to_l * conj_ylm;
      }
    }
  }
  return a;
}

std::vector<double> debye(const std::vector<Atom>& atoms, double f, const std::vector<double>& s) {
  std::vector<double> sum(s.size(), 0.0);
  for (const Atom& a : atoms)
    for (const Atom& b : atoms) {
      const double d = std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
      // Ordered pairs, self-pairs included, and the d = 0 limit is 1. Two atoms at s = 0 sum to 4
      // f^2.
      for (std::size_t k = 0; k < s.size(); ++k) sum[k] += f * f * (s[k] * d == 0 ? 1.0 : std::sin(s[k] * d) / (s[k] * d));
    }
  return sum;
}

int write_alms_file(const std::string& path, const std::string& title, int lm, const std::vector<double>& s,
                    const std::vector<std::vector<std::complex<double>>>& a) {
  int status = rt::open_unit(file_unit, path, {rt::FileStatus::replace, rt::Action::write, rt::Form::unformatted});
  if (status != rt::ok) return status;
  // Three header records: title length; title bytes then lm and point count; s values. Then one
  // record per packed entry of real and imaginary pairs.
  std::vector<std::vector<unsigned char>> records(3);
  put_int(records[0], static_cast<std::int32_t>(title.size()));
  records[1].assign(title.begin(), title.end());
  put_int(records[1], lm);
  put_int(records[1], static_cast<std::int32_t>(s.size()));
  for (double v : s) put_float(records[2], v);
  for (const auto& entry : a) {
    std::vector<unsigned char> r;
    for (const std::complex<double>& v : entry) put_float(r, v.real()), put_float(r, v.imag());
    records.push_back(std::move(r));
  }
  for (const auto& r : records)
    if (status == rt::ok) status = rt::write_record(file_unit, r.data(), r.size());
  const int closed = rt::close_unit(file_unit);
  return status != rt::ok ? status : closed;
}

int write_pdb_file(const std::string& path, const std::vector<Atom>& atoms) {
  int status = rt::open_unit(file_unit, path, {rt::FileStatus::replace, rt::Action::write});
  if (status != rt::ok) return status;
  for (std::size_t i = 0; i < atoms.size() && status == rt::ok; ++i) {
    // Atom serials count from 1; the residue number wraps modulo 10000 to fit its four columns, so
    // atom 10000 gets residue 0.
    const int n = static_cast<int>(i + 1);
    // Coordinates use 3F8.3, followed by occupancy 1.00 and B factor 20.00.
    status = rt::write_formatted(file_unit, "('ATOM  ',I5,'  CA  ALA A',I4,4X,3F8.3,2F6.2)",
                                 {n, n % 10000, atoms[i].x, atoms[i].y, atoms[i].z, 1.0, 20.0});
  }
  const int closed = rt::close_unit(file_unit);
  return status != rt::ok ? status : closed;
}

}  // namespace body
