// Symmetry mates: cyclic and dihedral copies by repeated turns, the cubic groups as D2 and the
// permutations of the axes, the icosahedral group as a three-fold and a two-fold turn followed by
// the ten copies of P52.
#include "symmates.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

#include "euler.hpp"
#include "freeform.hpp"
#include "getmat.hpp"
#include "slots.hpp"
#include "stop.hpp"
#include "symaxes.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

using namespace symaxes;

void screen_line(std::initializer_list<rt::Arg> values) { rt::write_list(rt::output_unit, values); }

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// Point dst = R point src (R by columns).
void turn_point(const double* R, const double* src, double* dst) {
  const double x = src[0], y = src[1], z = src[2];
  dst[0] = R[0] * x + R[3] * y + R[6] * z;
  dst[1] = R[1] * x + R[4] * y + R[7] * z;
  dst[2] = R[2] * x + R[5] * y + R[8] * z;
}

// Points first + 1 .. first + count = R applied to points 1 .. count (0-based arrays of 3).
void append_turned(const double* R, std::int64_t first, std::int64_t count, double* XYZ) {
  for (std::int64_t i = 0; i < count; ++i) turn_point(R, XYZ + 3 * i, XYZ + 3 * (first + i));
}

// Steps of the icosahedral copies on a set of NAT points with room for 60 NAT.
void icosahedral_copies(int& NAT, int NMAX, double* XYZ) {
  double r3[9], r2[9];
  GETMAT(ico_threefold_theta, ico_phi, third_turn, r3);
  append_turned(r3, NAT, 2 * static_cast<std::int64_t>(NAT), XYZ);
  NAT *= 3;
  GETMAT(ico_twofold_theta, ico_phi, pi, r2);
  append_turned(r2, NAT, NAT, XYZ);
  NAT *= 2;
  GENSYMATE("P52 ", NAT, NMAX, XYZ);
  NAT *= 10;
}

// Steps of the cubic copies (P23 or P432) on a set of NAT points with room for them all.
void cubic_copies(bool octahedral, int& NAT, int NMAX, double* XYZ) {
  GENSYMATE("P222", NAT, NMAX, XYZ);
  NAT *= 4;
  const std::int64_t n = NAT;
  for (std::int64_t i = 0; i < n; ++i) {
    const double* p = XYZ + 3 * i;
    double* q = XYZ + 3 * (n + i);
    double* r = XYZ + 3 * (2 * n + i);
    q[0] = p[1], q[1] = p[2], q[2] = p[0];
    r[0] = p[2], r[1] = p[0], r[2] = p[1];
  }
  NAT *= 3;
  if (!octahedral) return;
  const std::int64_t m = NAT;
  for (std::int64_t i = 0; i < m; ++i) {
    const double* p = XYZ + 3 * i;
    double* q = XYZ + 3 * (m + i);
    q[0] = -p[1], q[1] = p[0], q[2] = p[2];
  }
  NAT *= 2;
}

// Copies 2.. of the work set (copies of nat points) into the slots ISUB + NSUB (c - 1).
void spread_over_slots(const std::vector<double>& work, int nat, int copies, double* XYZ, int ISUB, int NSUB) {
  for (int c = 2; c <= copies; ++c) {
    double* slot = slot_start(XYZ, ISUB + NSUB * (c - 1));
    const double* from = work.data() + 3 * static_cast<std::size_t>(nat) * (c - 1);
    for (int i = 0; i < 3 * nat; ++i) slot[i] = from[i];
  }
}

// The work set of the CA variants: slot ISUB copied, with room for all copies.
std::vector<double>& work_set(const double* XYZ, int ISUB, int NAT, int copies) {
  static std::vector<double> work;
  work.resize(3 * static_cast<std::size_t>(NAT) * copies);
  const double* slot = slot_start(XYZ, ISUB);
  for (int i = 0; i < 3 * NAT; ++i) work[i] = slot[i];
  return work;
}

// Whether SYM is "P23 " or "P432"; otherwise the refusal line and SYM = "P1  ".
bool cubic_symbol(std::string& SYM, const char* refusal) {
  const std::string sym = rt::fixed_text(4, SYM);
  if (sym == "P23 " || sym == "P432") return true;
  screen_line({refusal, SYM});
  rt::assign(SYM, "P1  ");
  return false;
}

}  // namespace

void GENSYMATE(const std::string& SYM, int NAT, int NMAX, double* XYZ) {
  const std::string sym = rt::fixed_text(4, SYM);
  if (sym == "P1  ") return;
  int nfold, d;
  if (sym[1] == '1') {
    nfold = 10 * digit_value(sym[1]) + digit_value(sym[2]);
    if (sym[2] == ' ') nfold = 1;
    d = digit_value(sym[3]);
  } else {
    nfold = digit_value(sym[1]);
    d = digit_value(sym[2]);
  }
  const int ntot = nfold * (d > 1 ? d : 1);
  if (static_cast<std::int64_t>(NAT) * ntot > NMAX) {
    screen_line({" GenSyMate --E-: number of atoms exeeds", NMAX});
    rt::stop();
  }
  double cyclic[9], flip[9];
  EULROT(two_pi / nfold, 0.0, 0.0, cyclic);
  EULROT(0.0, pi, 0.0, flip);
  for (int j = 1; j < ntot; ++j) {
    const double* R = j == nfold ? flip : cyclic;
    const std::int64_t from = static_cast<std::int64_t>(j - 1) * NAT;
    for (std::int64_t i = 0; i < NAT; ++i) turn_point(R, XYZ + 3 * (from + i), XYZ + 3 * (from + NAT + i));
  }
}

void ICOSYM(std::string& SYM, int& NAT, int NMAX, double* XYZ) {
  if (rt::fixed_text(4, SYM) != "PICO") {
    screen_line({" IcoSym --E-: Symmetry is not supported: ", SYM});
    rt::assign(SYM, "P1  ");
    return;
  }
  if (NMAX < 60 * static_cast<std::int64_t>(NAT)) {
    screen_line({" IcoSym --E-: number of atoms exeeds", NMAX});
    rt::assign(SYM, "P1  ");
    return;
  }
  icosahedral_copies(NAT, NMAX, XYZ);
}

void CUBSYM(std::string& SYM, int& NAT, int NMAX, double* XYZ) {
  if (!cubic_symbol(SYM, " CubSym --E-: Symmetry is not supported: ")) return;
  const bool octahedral = rt::fixed_text(4, SYM) == "P432";
  if (NMAX < (octahedral ? 24 : 12) * static_cast<std::int64_t>(NAT)) {
    screen_line({" CubSym --E-: number of atoms exeeds", NMAX});
    rt::assign(SYM, "P1  ");
    return;
  }
  cubic_copies(octahedral, NAT, NMAX, XYZ);
}

void ICOSYMCA(int NAT, double* XYZ, int ISUB, int NSUB) {
  // A slot holds 5000 points, so the 60 copies never exceed max_mate_points.
  if (NAT > slot_points) {
    screen_line({" IcoSym --E-: number of atoms exeeds", max_mate_points});
    return;
  }
  if (NAT <= 0) return;
  std::vector<double>& work = work_set(XYZ, ISUB, NAT, 60);
  int n = NAT;
  icosahedral_copies(n, max_mate_points, work.data());
  spread_over_slots(work, NAT, 60, XYZ, ISUB, NSUB);
}

void CUBSYMCA(std::string& SYM, int NAT, double* XYZ, int ISUB, int NSUB) {
  if (!cubic_symbol(SYM, " CubSymCA --E-: Symmetry is not supported: ")) return;
  const bool octahedral = rt::fixed_text(4, SYM) == "P432";
  const int copies = octahedral ? 24 : 12;
  // Each copy goes into one slot: more points than a slot holds would run into the next slot.
  if (NAT > slot_points) {
    screen_line({" CubSymCA --E-: number of atoms exeeds", copies * NAT > max_mate_points ? max_mate_points : slot_points});
    rt::assign(SYM, "P1  ");
    return;
  }
  if (NAT <= 0) return;
  std::vector<double>& work = work_set(XYZ, ISUB, NAT, copies);
  int n = NAT;
  cubic_copies(octahedral, n, max_mate_points, work.data());
  spread_over_slots(work, NAT, copies, XYZ, ISUB, NSUB);
}
