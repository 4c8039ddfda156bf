// Shift along z: the new amplitude (l, m) is the sum over source orders l' of the old (l', m)
// times sum over L of (-1)^m sqrt((2l+1)(2l'+1)) (l l' L; 0 0 0) (l l' L; -m m 0) (2L+1) i^L j_L(sD).
// The loops over s points are independent per point: let the compiler vectorise them even where
// the point count is not a multiple of the vector width (no reassociation, results unchanged).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "almshift.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "amplitude_kernels.hpp"
#include "factorials.hpp"
#include "format.hpp"
#include "machine.hpp"
#include "messages.hpp"
#include "specfun.hpp"

std::complex<double> COESHZ[coeshz_size];

namespace {

bool first_fill = true;

// The selection flag of the source entry (l', m); entries beyond the flags count as unselected.
bool selected(std::span<const int> SEL, int lp, int m) {
  const std::size_t index = static_cast<std::size_t>(INDXLM(lp, m));
  return index <= SEL.size() && SEL[index - 1] != 0;
}

// What the coefficients of one (LM1, LM2, selection) are made of, independent of D and s.
// For result entry (l, m): first `zeros` source orders l' < m (no entry (l', m) exists; their
// coefficients are zero, stored and counted), then the selected source orders l' >= m, one term
// each (amplitude_kernels.hpp). The coefficient of source l' is i^L0 sum over L = L0, L0 + 2, ...
// of weight(L) (2L+1) j_L(sD), the weight folding (-1)^m sqrt((2l+1)(2l'+1)) (l l' L; 0 0 0)
// (l l' L; -m m 0) and i^(L - L0).
struct ShiftPlan {
  int lm1 = -1, lm2 = -1;
  std::vector<int> flags;           // the selection the plan was made for
  std::vector<int> zeros;           // per result entry (packed index - 1)
  std::vector<int> first_term;      // per result entry, into terms; one more at the end
  std::vector<ShiftTerm> terms;
  std::vector<double> weights;
  long per_point = 0;               // coefficients stored per s point
};

// Shift terms for (LM1, LM2, SEL), rebuilt only when one of them changes.
const ShiftPlan& shift_plan(int LM1, std::span<const int> SEL, int LM2) {
  static ShiftPlan plan;
  const std::size_t used = std::min(SEL.size(), static_cast<std::size_t>(INDXLM(LM1, LM1)));
  if (plan.lm1 == LM1 && plan.lm2 == LM2 && plan.flags.size() == used &&
      std::equal(plan.flags.begin(), plan.flags.end(), SEL.begin()))
    return plan;
  plan.lm1 = LM1;
  plan.lm2 = LM2;
  plan.flags.assign(SEL.begin(), SEL.begin() + used);
  plan.zeros.clear();
  plan.first_term.clear();
  plan.terms.clear();
  plan.weights.clear();
  plan.per_point = 0;
  for (int l = 0; l <= LM2; ++l)
    for (int m = 0; m <= l; ++m) {
      const int zeros = std::min(m, LM1 + 1);
      plan.zeros.push_back(zeros);
      plan.first_term.push_back(static_cast<int>(plan.terms.size()));
      plan.per_point += zeros;
      for (int lp = m; lp <= LM1; ++lp) {
        if (!selected(SEL, lp, m)) continue;
        const int lo = std::abs(l - lp), hi = std::min(l + lp, max_shift_order);
        const double q = std::sqrt(static_cast<double>((2 * l + 1) * (2 * lp + 1)));
        const double sign = m % 2 != 0 ? -1.0 : 1.0;
        ShiftTerm term{INDXLM(lp, m) - 1, lo, 0, static_cast<int>(plan.weights.size())};
        for (int L = lo; L <= hi; L += 2, ++term.order_count) {
          const double i_power = ((L - lo) / 2) % 2 != 0 ? -1.0 : 1.0;  // i^(L - L0)
          plan.weights.push_back(i_power * sign * q * WIGZER(l, lp, L) * WIGNER(l, lp, L, -m, m));
        }
        plan.terms.push_back(term);
        ++plan.per_point;
      }
    }
  plan.first_term.push_back(static_cast<int>(plan.terms.size()));
  return plan;
}

double bessel[max_shift_order + 1][max_s_points];

double real_sum[max_s_points];

// True when the table holds the plan's coefficients for NS points.
bool table_holds(const ShiftPlan& plan, int NS) { return plan.per_point * NS + 1 <= coeshz_size; }

// The first complete fill of the run reports its count.
void report_first_fill(long total) {
  if (!first_fill) return;
  I05MES("ALMGRZ --- : " + rt::field_i(total, 7) + " summation coefficients used");
  first_fill = false;
}

}  // namespace

void shift_bessel_factors(const double* S, int NS, double D, int lmax, double* B) {
  amplitude_kernels().bessel_factors(S, NS, D, lmax, X02RMDC(1), B, max_s_points);
}

bool shift_table_holds(int LM1, std::span<const int> SEL, int NS, int LM2) {
  return table_holds(shift_plan(LM1, SEL, LM2), NS);
}

void ALMGRZD(int LM1, std::span<const int> SEL, const double* S, int NS, double D, int LM2, int& IOVER) {
  using C = std::complex<double>;
  IOVER = 0;
  const ShiftPlan& plan = shift_plan(LM1, SEL, LM2);
  if (!table_holds(plan, NS)) {
    IOVER = 1;
    return;
  }
  const long total = plan.per_point * NS;
  shift_bessel_factors(S, NS, D, std::min(LM1 + LM2, max_shift_order), bessel[0]);
  C* out = COESHZ;
  const std::size_t entries = plan.zeros.size();
  for (std::size_t e = 0; e < entries; ++e) {
    std::fill(out, out + static_cast<long>(plan.zeros[e]) * NS, C(0.0, 0.0));
    out += static_cast<long>(plan.zeros[e]) * NS;
    for (int t = plan.first_term[e]; t < plan.first_term[e + 1]; ++t) {
      const ShiftTerm& term = plan.terms[t];
      const double* w = plan.weights.data() + term.weight_offset;
      const double* b0 = bessel[term.lowest_order];
      for (int k = 0; k < NS; ++k) real_sum[k] = w[0] * b0[k];
      for (int i = 1; i < term.order_count; ++i) {
        const double wi = w[i];
        const double* b = bessel[term.lowest_order + 2 * i];
        for (int k = 0; k < NS; ++k) real_sum[k] += wi * b[k];
      }
      double* o = reinterpret_cast<double*>(out);
      switch (term.lowest_order % 4) {  // times i^L0
        case 0: for (int k = 0; k < NS; ++k) o[2 * k] = real_sum[k], o[2 * k + 1] = 0.0; break;
        case 1: for (int k = 0; k < NS; ++k) o[2 * k] = 0.0, o[2 * k + 1] = real_sum[k]; break;
        case 2: for (int k = 0; k < NS; ++k) o[2 * k] = -real_sum[k], o[2 * k + 1] = 0.0; break;
        default: for (int k = 0; k < NS; ++k) o[2 * k] = 0.0, o[2 * k + 1] = -real_sum[k]; break;
      }
      out += NS;
    }
  }
  report_first_fill(total);
}

void ALMSHZ(const AmplitudeArray& ALM, int LM1, std::span<const int> SEL, int NS, AmplitudeArray& ALMOUT, int LM2) {
  const ShiftPlan& plan = shift_plan(LM1, SEL, LM2);
  const double* c = reinterpret_cast<const double*>(COESHZ);
  for (int l = 0; l <= LM2; ++l)
    for (int m = 0; m <= l; ++m) {
      const std::size_t e = static_cast<std::size_t>(INDXLM(l, m) - 1);
      double* out = reinterpret_cast<double*>(ALMOUT.row(INDXLM(l, m)));
      std::fill(out, out + 2 * NS, 0.0);
      c += 2L * plan.zeros[e] * NS;
      for (int t = plan.first_term[e]; t < plan.first_term[e + 1]; ++t) {
        const double* in = reinterpret_cast<const double*>(ALM.row(plan.terms[t].source + 1));
        for (int k = 0; k < NS; ++k) {
          out[2 * k] += c[2 * k] * in[2 * k] - c[2 * k + 1] * in[2 * k + 1];
          out[2 * k + 1] += c[2 * k] * in[2 * k + 1] + c[2 * k + 1] * in[2 * k];
        }
        c += 2 * NS;
      }
    }
}

void shift_split(const SplitAmplitudes& ALM, int LM1, std::span<const int> SEL, const double* S, int NS, double D,
                 int LM2, SplitAmplitudes& ALMOUT, int& IOVER) {
  IOVER = 0;
  const ShiftPlan& plan = shift_plan(LM1, SEL, LM2);
  if (!table_holds(plan, NS)) {
    IOVER = 1;
    return;
  }
  ALMOUT.reshape(LM2, NS);
  // Rows of the Bessel factors as long as the amplitudes': their lines fall into distinct cache sets.
  const int stride = ALMOUT.stride();
  static double factors[(max_shift_order + 1) * max_s_points];
  amplitude_kernels().bessel_factors(S, NS, D, std::min(LM1 + LM2, max_shift_order), X02RMDC(1), factors, stride);
  const ShiftTerms terms{LM2, plan.first_term.data(), plan.terms.data(), plan.weights.data()};
  amplitude_kernels().shift(terms, factors, stride, stride, ALM.re(), ALM.im(), ALMOUT.re(), ALMOUT.im());
  report_first_fill(plan.per_point * NS);
}
