// The Gamma family. Methods and coefficient tables follow SLATEC's special-function library
// (W. Fullerton's FNLIB: DCSEVL, INITDS, DLNREL, D9LGMC, DGAMMA, DLBETA, DLNGAM) and SPECFUN
// (W. J. Cody and L. Stoltz, ACM TOMS Algorithm 715: ALGAMA, GAMMA); the tables are those
// published with these routines.
#include "gammafunc.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "chebyshev.hpp"
#include "inttext.hpp"
#include "machine.hpp"
#include "messages.hpp"
#include "realtext.hpp"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double ln_sqrt_2pi = 0.9189385332046728;
constexpr double ln_sqrt_pi_over_2 = 0.22579135264472744;

// Gamma(1 + y) - 0.9375 on 0 <= y < 1 (SLATEC DGAMMA).
constexpr double GAMCS[42] = {
    .8571195590989331421920062399942E-2, .4415381324841006757191315771652E-2,
    .5685043681599363378632664588789E-1, -.4219835396418560501012500186624E-2,
    .1326808181212460220584006796352E-2, -.1893024529798880432523947023886E-3,
    .3606925327441245256578082217225E-4, -.6056761904460864218485548290365E-5,
    .1055829546302283344731823509093E-5, -.1811967365542384048291855891166E-6,
    .3117724964715322277790254593169E-7, -.5354219639019687140874081024347E-8,
    .9193275519859588946887786825940E-9, -.1577941280288339761767423273953E-9,
    .2707980622934954543266540433089E-10, -.4646818653825730144081661058933E-11,
    .7973350192007419656460767175359E-12, -.1368078209830916025799499172309E-12,
    .2347319486563800657233471771688E-13, -.4027432614949066932766570534699E-14,
    .6910051747372100912138336975257E-15, -.1185584500221992907052387126192E-15,
    .2034148542496373955201026051932E-16, -.3490054341717405849274012949108E-17,
    .5987993856485305567135051066026E-18, -.1027378057872228074490069778431E-18,
    .1762702816060529824942759660748E-19, -.3024320653735306260958772112042E-20,
    .5188914660218397839717833550506E-21, -.8902770842456576692449251601066E-22,
    .1527474068493342602274596891306E-22, -.2620731256187362900257328332799E-23,
    .4496464047830538670331046570666E-24, -.7714712731336877911703901525333E-25,
    .1323635453126044036486572714666E-25, -.2270999412942928816702313813333E-26,
    .3896418998003991449320816639999E-27, -.6685198115125953327792127999999E-28,
    .1146998663140024384347613866666E-28, -.1967938586345134677295103999999E-29,
    .3376448816585338090334890666666E-30, -.5793070335782135784625493333333E-31,
};

// The log-Gamma correction term for x >= 10 (SLATEC D9LGMC).
constexpr double ALGMCS[15] = {
    .1666389480451863247205729650822E+0, -.1384948176067563840732986059135E-4,
    .9810825646924729426157171547487E-8, -.1809129475572494194263306266719E-10,
    .6221098041892605227126015543416E-13, -.3399615005417721944303330599666E-15,
    .2683181998482698748957538846666E-17, -.2868042435334643284144622399999E-19,
    .3962837061046434803679306666666E-21, -.6831888753985766870111999999999E-23,
    .1429227355942498147573333333333E-24, -.3547598158101070547199999999999E-26,
    .1025680058010470912000000000000E-27, -.3401102254316748799999999999999E-29,
    .1276642195630062933333333333333E-30,
};

// ln(1 + x) on abs(x) <= 0.375 (SLATEC DLNREL).
constexpr double ALNRCS[43] = {
    .10378693562743769800686267719098E+1, -.13364301504908918098766041553133E+0,
    .19408249135520563357926199374750E-1, -.30107551127535777690376537776592E-2,
    .48694614797154850090456366509137E-3, -.81054881893175356066809943008622E-4,
    .13778847799559524782938251496059E-4, -.23802210894358970251369992914935E-5,
    .41640416213865183476391859901989E-6, -.73595828378075994984266837031998E-7,
    .13117611876241674949152294345011E-7, -.23546709317742425136696092330175E-8,
    .42522773276034997775638052962567E-9, -.77190894134840796826108107493300E-10,
    .14075746481359069909215356472191E-10, -.25769072058024680627537078627584E-11,
    .47342406666294421849154395005938E-12, -.87249012674742641745301263292675E-13,
    .16124614902740551465739833119115E-13, -.29875652015665773006710792416815E-14,
    .55480701209082887983041321697279E-15, -.10324619158271569595141333961932E-15,
    .19250239203049851177878503244868E-16, -.35955073465265150011189707844266E-17,
    .67264542537876857892194574226773E-18, -.12602624168735219252082425637546E-18,
    .23644884408606210044916158955519E-19, -.44419377050807936898878389179733E-20,
    .83546594464034259016241293994666E-21, -.15731559416479562574899253521066E-21,
    .29653128740247422686154369706666E-22, -.55949583481815947292156013226666E-23,
    .10566354268835681048187284138666E-23, -.19972483680670204548314999466666E-24,
    .37782977818839361421049855999999E-25, -.71531586889081740345038165333333E-26,
    .13552488463674213646502024533333E-26, -.25694673048487567430079829333333E-27,
    .48747756066216949076459519999999E-28, -.92542112530849715321132373333333E-29,
    .17578597841760239233269760000000E-29, -.33410026677731010351377066666666E-30,
    .63533936180236187354180266666666E-31,
};

// ln Gamma on (0, 1.5]: numerator and denominator (SPECFUN ALGAMA).
constexpr double ALGAMA_P1[8] = {
    4.945235359296727046734888E0, 2.018112620856775083915565E2,
    2.290838373831346393026739E3, 1.131967205903380828685045E4,
    2.855724635671635335736389E4, 3.848496228443793359990269E4,
    2.637748787624195437963534E4, 7.225813979700288197698961E3,
};
constexpr double ALGAMA_Q1[8] = {
    6.748212550303777196073036E1, 1.113332393857199323513008E3,
    7.738757056935398733233834E3, 2.763987074403340708898585E4,
    5.499310206226157329794414E4, 6.161122180066002127833352E4,
    3.635127591501940507276287E4, 8.785536302431013170870835E3,
};

// ln Gamma on (1.5, 4].
constexpr double ALGAMA_P2[8] = {
    4.974607845568932035012064E0, 5.424138599891070494101986E2,
    1.550693864978364947665077E4, 1.847932904445632425417223E5,
    1.088204769468828767498470E6, 3.338152967987029735917223E6,
    5.106661678927352456275255E6, 3.074109054850539556250927E6,
};
constexpr double ALGAMA_Q2[8] = {
    1.830328399370592604055942E2, 7.765049321445005871323047E3,
    1.331903827966074194402448E5, 1.136705821321969608938755E6,
    5.267964117437946917577538E6, 1.346701454311101692290052E7,
    1.782736530353274213975932E7, 9.533095591844353613395747E6,
};

// ln Gamma on (4, 12].
constexpr double ALGAMA_P4[8] = {
    1.474502166059939948905062E4, 2.426813369486704502836312E6,
    1.214755574045093227939592E8, 2.663432449630976949898078E9,
    2.940378956634553899906876E10, 1.702665737765398868392998E11,
    4.926125793377430887588120E11, 5.606251856223951465078242E11,
};
constexpr double ALGAMA_Q4[8] = {
    2.690530175870899333379843E3, 6.393885654300092398984238E5,
    4.135599930241388052042842E7, 1.120872109616147941376570E9,
    1.488613728678813811542398E10, 1.016803586272438228077304E11,
    3.417476345507377132798597E11, 4.463158187419713286462081E11,
};

// The asymptotic series beyond 12 (SPECFUN ALGAMA, identical in SPECFUN GAMMA).
constexpr double ALGAMA_C[7] = {
    -1.910444077728E-03, 8.4171387781295E-04,
    -5.952379913043012E-04, 7.93650793500350248E-04,
    -2.777777777777681622553E-03, 8.333333333333333331554247E-02,
    5.7083835261E-03,
};

// Gamma on [1, 2) (SPECFUN GAMMA).
constexpr double GAMMA_P[8] = {
    -1.71618513886549492533811E+0, 2.47656508055759199108314E+1,
    -3.79804256470945635097577E+2, 6.29331155312818442661052E+2,
    8.66966202790413211295064E+2, -3.14512729688483675254357E+4,
    -3.61444134186911729807069E+4, 6.64561438202405440627855E+4,
};
constexpr double GAMMA_Q[8] = {
    -3.08402300119738975254353E+1, 3.15350626979604161529144E+2,
    -1.01515636749021914166146E+3, -3.10777167157231109440444E+3,
    2.25381184209801510330112E+4, 4.75584627752788110767815E+3,
    -1.34659959864969306392456E+5, -1.15132259675553483497211E+5,
};


// The rational function XNUM / XDEN of ALGAMA: XNUM = XNUM t + P(i), XDEN = XDEN t + Q(i).
double rational(const double* p, const double* q, double t, double xden) {
  // Horner evaluation of two degree-8 polynomials in t, both driven by the same eight-step loop;
  // xden's starting value is the denominator's leading coefficient, so callers pass 1 for the
  // P1/Q1 and P2/Q2 tables and -1 for P4/Q4.
  double xnum = 0;
  for (int i = 0; i < 8; ++i) {
    xnum = xnum * t + p[i];
    xden = xden * t + q[i];
  }
  return xnum / xden;
}

// SPECFUN's asymptotic sum C(7), then SUM / Y^2 + C(i) for i = 6 down to 1.
double asymptotic_sum(double y) {
  // ALGAMA_C[6] is the innermost term and ALGAMA_C[0..5] are folded in going outward, so
  // ALGAMA_C[5] (1/12) ends up as the leading coefficient.
  double sum = ALGAMA_C[6];
  for (int i = 0; i < 6; ++i) sum = sum / (y * y) + ALGAMA_C[i];
  return sum;
}

// A message line composed, as the routines compose it, in an 80-character buffer.
void message(const std::string& text) { I05MES(std::string_view(text).substr(0, 80)); }

// trunc leaves an infinity unchanged, so infinities count as integers here, while a NaN never
// does.
bool is_integer(double x) { return x == std::trunc(x); }

}  // namespace

double S05LN1PX(double X, int& IERR) {
  // Function-local statics are computed once, on the first call, and shared by every later call.
  static const int nt = C06NTOS(ALNRCS, 43, 0.1 * X02RMDC(1));
  static const double xmin = std::sqrt(X02RMDC(2)) - 1;
  // IERR is written on every call, so a status from an earlier call never survives.
  IERR = X <= -1 ? 1 : X < xmin ? 2 : 0;
  if (X <= -1) return -X02RMDC(5);
  // X / 0.375 maps the interval onto the Chebyshev range [-1, 1]; X = 0.375 gives 1. Factoring out
  // X keeps full relative precision for tiny X, where ln(1 + X) is close to X.
  if (std::fabs(X) <= 0.375) return X * (1 - X * C06CHEB(X / 0.375, ALNRCS, nt));
  return std::log(1 + X);
}

double S14LGCF(double X, int& IERR) {
  static const int nalgm = C06NTOS(ALGMCS, 15, X02RMDC(2) * ALGMCS[0]);
  static const double xbig = 1 / std::sqrt(X02RMDC(2));
  static const double xmax = std::exp(std::min(std::log(X02RMDC(4) / 12), -std::log(12 * X02RMDC(3))));
  // IERR is left as it was on entry, so a caller sees only the message.
  if (X < 10) {
    message("S14LGCF --W- Arg = [ " + real_in_message(X, 2) + " ], must be .GE. 10.0");
    return 0;
  }
  if (X >= xmax) {
    message("S14LGCF --W- Arg = [ " + real_in_message(X, 2) + " ] leads to underflow.");
    IERR = -1;
    return X02RMDC(3);
  }
  // Past xbig the series is reduced to its first term, 1/(12 X).
  if (X >= xbig) return 1 / (12 * X);
  // t = 10 / X lies in (0, 1], and 2 t^2 - 1 maps it onto (-1, 1]: X = 10 gives 1, and a very
  // large X approaches -1.
  const double t = 10 / X;
  return C06CHEB(2 * t * t - 1, ALGMCS, nalgm) / X;
}

double S14GAM(double X, int& IERR) {
  static const int ngam = C06NTOS(GAMCS, 42, 0.1 * X02RMDC(2));
  static const double eps = X02RMDC(2), gxmin = X02RMDC(6), gxmax = X02RMDC(7), safe = X02RMDC(5);
  static const int nfp = X02IMDC(4) - 1;
  IERR = 0;
  auto negative_integer = [&] {
    IERR = -1;
    message("S14GAM ---E- The argument is a negative integer: " + real_in_message(X, 7));
    return safe;
  };
  auto precision_warning = [&] {
    IERR = 1;
    message("S14GAM ---W- Loss of precision because the argument is too close");
    message("             to a negative integer: " + real_in_message(X, nfp));
  };

  if (std::fabs(X) <= 10) {
    // n is trunc(X), lowered by one for negative X, so y = X - n lies in (0, 1]; X = -2.5 gives n
    // = -3 and y = 0.5, and X = -3 gives n = -4 and y = 1.
    int n = static_cast<int>(X);
    if (X < 0) --n;
    const double y = X - n;
    const int k = n - 1;
    // g starts as Gamma(1 + y), and y + k + 1 = X. For X = 3.5: n = 3, y = 0.5, k = 2, and
    // Gamma(1.5) * 1.5 * 2.5 = Gamma(3.5).
    double g = 0.9375 + C06CHEB(2 * y - 1, GAMCS, ngam);
    if (k == 0) return g;
    if (k > 0) {
      for (int i = 1; i <= k; ++i) g *= y + i;
      return g;
    }
    // Downward recurrence Gamma(X) = Gamma(X + m) / (X (X + 1) ... (X + m - 1)) with X + m = 1 +
    // y. For X = -2.5, m = 4 and Gamma(1.5) is divided by -2.5, -1.5, -0.5 and 0.5.
    const int m = -k;
    if (X == 0) {
      IERR = -2;
      message("S14GAM ---E- The argument for the Gamma function can not be zero.");
      return safe;
    }
    // X + M - 2 = 0 also holds for a tiny negative X, which is near zero and not a pole.
    if (X < 0 && X + m - 2 == 0 && is_integer(X)) return negative_integer();
    // X - trunc(X - 0.5) is the distance to the nearest integer, relative to X here; the value is
    // still computed and returned with IERR 1.
    if (X < -0.5 && std::fabs((X - std::trunc(X - 0.5)) / X) < eps) precision_warning();
    // X + (i - 1), not (X + i) - 1, which is 0 for a tiny negative X.
    for (int i = 1; i <= m; ++i) g /= X + (i - 1);
    // Only an argument within about 1/RMAX of zero makes the quotient overflow.
    if (!std::isfinite(g)) {
      IERR = -3;
      message("S14GAM ---E- The argument is near 0.0: " + real_in_message(X, 7) + ", Gamma overflows.");
      return safe;
    }
    return g;
  }
  // The negated test also sends a NaN argument to this error.
  if (!(X <= gxmax)) {
    IERR = -4;
    message("S14GAM ---E- The argument is too big: " + real_in_message(X, 7) + ", Gamma overflows.");
    return safe;
  }
  if (X < gxmin) {
    IERR = -4;
    message("S14GAM ---E- The argument is too small: " + real_in_message(X, 7) + ", Gamma underflows.");
    return 0;
  }
  const double y = std::fabs(X);
  // Stirling's formula for abs(X); S14LGCF can only lower IERR to -1, on underflow.
  const double g = std::exp((y - 0.5) * std::log(y) - y + ln_sqrt_2pi + S14LGCF(y, IERR));
  if (X > 0) return g;
  // sin(pi Y) of an integer Y is not exactly 0 in floating point: a pole is recognised as such.
  if (is_integer(X)) return negative_integer();
  if (std::fabs((X - std::trunc(X - 0.5)) / X) < eps) precision_warning();
  const double s = std::sin(pi * y);
  if (s == 0) return negative_integer();
  // Reflection Gamma(-y) = -pi / (y sin(pi y) Gamma(y)).
  return -pi / (y * s * g);
}

double S14GAM2(double X, int& IERR) {
  static const double eps = X02RMDC(2), rmin = X02RMDC(3), safe = X02RMDC(5), gxmax = X02RMDC(7);
  IERR = 0;
  auto refuse = [&](int status, const char* text) {
    IERR = status;
    message(text + real_in_message(X, 3));
    return safe;
  };
  // For X <= 0 the reflection formula is used: Gamma(X) = fact / Gamma(1 - X). parity supplies the
  // sign (-1)^y1 of sin(pi X), and fact is -pi / sin(pi f).
  bool parity = false;
  double fact = 1;
  double y = X;
  if (!(y > 0)) {
    y = -X;
    const double y1 = std::trunc(y);
    const double f = A01SUM2(y, -y1);
    // The negated comparison also refuses a NaN f, as well as zero and negative integers.
    if (!(f != 0)) return refuse(-2, "S14GAM2 --E- Arg. is too close to zero or neg. integer: ");
    parity = y1 != std::trunc(y1 * 0.5) * 2;
    fact = -pi / std::sin(pi * f);
    y += 1;
  }
  double res;
  // Below eps, Gamma(y) is taken as 1 / y.
  if (y < eps) {
    if (y < rmin) return refuse(-3, "S14GAM2 --E- Arg. is too close to zero: ");
    res = 1 / y;
  } else if (y < 12) {
    const double y1 = y;
    double z;
    int n = 0;
    // Both branches reduce to y in [1, 2) with z = y - 1 in [0, 1). For y1 = 4.5: n = 3, y = 1.5
    // and z = 0.5.
    if (y < 1) {
      z = y;
      y += 1;
    } else {
      n = static_cast<int>(y) - 1;
      y -= n;
      z = y - 1;
    }
    double xnum = 0, xden = 1;
    // Unlike rational(), the numerator here gains a factor z at every step, so it has no constant
    // term, and res approximates Gamma(1 + z).
    for (int i = 0; i < 8; ++i) {
      xnum = (xnum + GAMMA_P[i]) * z;
      xden = xden * z + GAMMA_Q[i];
    }
    res = xnum / xden + 1;
    // y1 < 1 uses Gamma(y1) = Gamma(y1 + 1) / y1. y1 >= 2 multiplies up: for 4.5, Gamma(1.5) * 1.5
    // * 2.5 * 3.5. Values in [1, 2) need neither step.
    if (y1 < 1) {
      res /= y1;
    } else if (y1 >= 2) {
      for (int i = 1; i <= n; ++i) {
        res *= y;
        y += 1;
      }
    }
  } else {
    if (!(y <= gxmax)) return refuse(-4, "S14GAM2 --E- Arg. is too large in magnitude: ");
    // ln Gamma(y) = (y - 1/2) ln y - y + ln sqrt(2 pi) + sum / y.
    double sum = asymptotic_sum(y);
    sum = sum / y - y + ln_sqrt_2pi;
    sum += (y - 0.5) * std::log(y);
    res = std::exp(sum);
  }
  if (parity) res = -res;
  // fact != 1 only on the reflection path, which leaves y > 1 after y += 1.
  if (fact != 1) res = fact / res;
  return res;
}

namespace {

// The X at which ln Gamma reaches the largest number: T / (ln x - 1) iterated from T / 1000.
double lgamma_limit() {
  // Fixed-point iteration for x (ln x - 1) = t, at most 100 steps; it stops once successive
  // iterates agree to within eps.
  const double t = 0.99 * X02RMDC(4), eps = X02RMDC(2);
  double x = 0.001 * t;
  for (int i = 0; i < 100; ++i) {
    const double next = t / (std::log(x) - 1);
    const bool done = std::fabs(next / x) - 1 <= eps;
    x = next;
    if (done) break;
  }
  return x;
}

}  // namespace

double S14LGAM(double X, int& IERR) {
  static const double eps = X02RMDC(2), sqeps = std::sqrt(eps), safe = X02RMDC(5), lnsafe = X02RMDC(8);
  // xbig bounds the argument, xsmall = 1 / xbig is the smallest magnitude accepted, and frtbig =
  // xbig^(1/4) is the point beyond which the asymptotic sum is skipped.
  static const double xbig = lgamma_limit(), xsmall = 1 / xbig, frtbig = std::pow(xbig, 0.25);
  static constexpr double d1 = -0.5772156649015329, d2 = 0.42278433509846713, d4 = 1.791759469228055;
  IERR = 0;
  std::string text;
  double result;
  const double ax = std::fabs(X);
  // The negated test also routes a NaN argument here.
  if (!(ax <= xbig)) {
    IERR = -3;
    text = "S14LGAM --E- Argument overflow: " + real_in_message(X, 3);
    result = safe;
  } else if (X > xsmall) {
    if (X <= eps) {
      result = -std::log(X);
    } else if (X <= 1.5) {
      double corr = 0, xm1 = X - 1;
      // Below 0.6796875 the recurrence ln Gamma(X) = ln Gamma(X + 1) - ln X applies: corr = -ln X,
      // and xm1 = X is (X + 1) - 1.
      if (X < 0.6796875) {
        corr = -std::log(X);
        xm1 = X;
      }
      if (X <= 0.5 || X >= 0.6796875) {
        result = corr + xm1 * (d1 + xm1 * rational(ALGAMA_P1, ALGAMA_Q1, xm1, 1));
      } else {
        const double xm2 = X - 1;
        result = corr + xm2 * (d2 + xm2 * rational(ALGAMA_P2, ALGAMA_Q2, xm2, 1));
      }
    } else if (X <= 4) {
      const double xm2 = X - 2;
      result = xm2 * (d2 + xm2 * rational(ALGAMA_P2, ALGAMA_Q2, xm2, 1));
    } else if (X <= 12) {
      const double xm4 = X - 4;
      // At X = 4, xm4 = 0 and the result is exactly d4.
      result = d4 + xm4 * rational(ALGAMA_P4, ALGAMA_Q4, xm4, -1);
    } else {
      double res = 0;
      // Above frtbig the series is left out, and res stays 0.
      if (X <= frtbig) res = asymptotic_sum(X);
      const double lnx = std::log(X);
      result = res / X + ln_sqrt_2pi - 0.5 * lnx + X * (lnx - 1);
    }
  } else if (X >= -xsmall) {
    IERR = -2;
    text = "S14LGAM --E- Argument can not be zero.";
    result = lnsafe;
  } else {
    const std::string negative_integer = "S14LGAM --E- Argument is a negative integer: " + real_in_message(X, 3);
    // An exact integer magnitude is rejected as a pole before any evaluation.
    if (ax == std::trunc(ax * (1 + eps))) {
      IERR = -1;
      text = negative_integer;
      result = lnsafe;
    } else if (ax <= 10) {
      // S14GAM sets IERR and writes its own messages; text stays empty.
      result = std::log(std::fabs(S14GAM(X, IERR)));
    } else {
      const double s = std::fabs(std::sin(pi * ax));
      if (s < xsmall) {
        IERR = -1;
        text = negative_integer;
        result = lnsafe;
      } else {
        // A separate status keeps an underflow in S14LGCF from changing IERR.
        int correction_status = 0;
        result = ln_sqrt_pi_over_2 + (X - 0.5) * std::log(ax) - X - std::log(s) - S14LGCF(ax, correction_status);
        if (std::fabs((X - std::trunc(X - 0.5)) * result / X) < sqeps) {
          IERR = 1;
          text = "S14LGAM --W- Loss of precision, arg. too close to neg. integer: " + real_in_message(X, 3);
        }
      }
    }
  }
  // At most one message is written per call, after the branch is chosen.
  if (!text.empty()) message(text);
  return result;
}

double S14LBETA(double A, double B, int& IERR) {
  IERR = 0;
  // Ordering the arguments makes ln B symmetric and lets each branch test only p or q.
  const double p = std::min(A, B), q = std::max(A, B);
  if (!(p > 0) || std::isnan(q)) {
    IERR = -1;
    message("S14LBETA -E- Both arguments for the function must be greater than zero.");
    return 0;
  }
  // Statuses of the inner calls go to this local and never reach IERR.
  int status = 0;
  if (p >= 10) {
    // Stirling forms for all three Gammas; S05LN1PX(-p / (p + q)) is ln(q / (p + q)).
    const double corr = S14LGCF(p, status) + S14LGCF(q, status) - S14LGCF(p + q, status);
    return -0.5 * std::log(q) + ln_sqrt_2pi + corr + (p - 0.5) * std::log(p / (p + q)) +
           q * S05LN1PX(-p / (p + q), status);
  }
  if (q >= 10) {
    const double corr = S14LGCF(q, status) - S14LGCF(p + q, status);
    return S14LGAM(p, status) + corr + p - p * std::log(p + q) + (q - 0.5) * S05LN1PX(-p / (p + q), status);
  }
  // Both below 10: direct ln(Gamma(p) Gamma(q) / Gamma(p + q)).
  const double gp = S14GAM(p, status), gq = S14GAM(q, status), gpq = S14GAM(p + q, status);
  return std::log(gp * (gq / gpq));
}

double S03NOC(int M, int N, int& IERR) {
  static const double rmin = X02RMDC(3), rmax = X02RMDC(4), imax = X02IMDC(12);
  IERR = 0;
  if (N < 0 || M < N || M < 0) {
    IERR = -1;
    message("S03NOC ---E- For C(m,n) must be  m >= n, m > 0, n > 0:");
    message("             m = " + integer_text(M) + ", n = " + integer_text(N));
    return 0;
  }
  // C(M, N) = C(M, M - N), so only k = min(N, M - N) factors are needed.
  const int k = std::min(N, M - N);
  const double l = M - k;
  if (k == 0) return 1;
  double r = M;
  if (k > 1) {
    // r holds C(l + i, i) after each step; for M = 5, N = 2: k = 2, l = 3, r starts at 4, and 4 *
    // 5 / 2 = 10.
    r = l + 1;
    for (int i = 2; i <= k; ++i) {
      // R (L + i) / i is exact while the products stay below 2^53; R + 1 / T is not.
      const double t = i / (l * r), next = r * (l + i) / i;
      // t falls below rmin once l * r is about to exceed the range; a non-finite next catches the
      // product itself overflowing.
      if (t < rmin || !std::isfinite(next)) {
        IERR = -3;
        message("S03NOC --E- Float-point overflow for C(" + integer_text(M) + "," + integer_text(N) + ")");
        return rmax;
      }
      r = next;
    }
  }
  // The value is kept and returned; only the status marks it as too big for an int.
  if (r > imax) IERR = -2;
  return r;
}
