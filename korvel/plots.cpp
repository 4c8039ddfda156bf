// Result plots of korvel6.
#include "plots.hpp"

#include <algorithm>
#include <cmath>

#include "axes.hpp"
#include "curve.hpp"
#include "euler.hpp"
#include "format.hpp"
#include "grwindows.hpp"
#include "identificator.hpp"
#include "inttext.hpp"
#include "outputs.hpp"
#include "regrid.hpp"
#include "region.hpp"
#include "result_names.hpp"
#include "status.hpp"
#include "symmates.hpp"
#include "text.hpp"
#include "winlayer.hpp"

namespace korvel {

namespace {

// The reference atoms of subunit k in the best placement; for the special groups with all their
// symmetry copies.
std::vector<double> trace_of(const RunState& state, const BestState& best, int k) {
  // k is 1-based, as in the curve's first_subunit..last_subunit.
  const Subunit& s = state.subunits[k - 1];
  const int nref = static_cast<int>(s.reference_atoms.size());
  const bool special = state.symmetry.icosahedral() || state.symmetry.cubic();
  // Only the icosahedral and cubic groups draw their symmetry copies, so the buffer holds
  // nref·ntot points (for example 100 atoms and 24 copies give 7200 doubles). For cyclic and
  // dihedral groups the trace is the single subunit.
  const int copies = special ? state.symmetry.ntot : 1;
  std::vector<double> xyz(static_cast<std::size_t>(3) * nref * copies, 0.0);
  double R[9];
  const std::array<double, 3>& a = best.orientation[k - 1];
  // Each reference atom is rotated by the best orientation and then shifted by the best position,
  // so it turns about the subunit's centred origin.
  EULROT(a[0], a[1], a[2], R);
  for (int i = 0; i < nref; ++i) {
    MATVEC(R, 3, 3, 3, 0, s.reference_xyz.data() + 3 * i, xyz.data() + 3 * i);
    for (int c = 0; c < 3; ++c) xyz[3 * i + c] += best.position[k - 1][c];
  }
  if (special && nref > 0) {
    std::string symbol = rt::fixed_text(4, state.symmetry.symbol);
    int nat = nref;
    // nat goes in as nref. The resize below keeps whatever count the call leaves in nat, within
    // the nref·copies points allocated.
    if (state.symmetry.icosahedral()) ICOSYM(symbol, nat, nref * copies, xyz.data());
    else CUBSYM(symbol, nat, nref * copies, xyz.data());
    xyz.resize(static_cast<std::size_t>(3) * nat);
  }
  return xyz;
}

}  // namespace

// For example, identificator "abc" and curve 2 give "abc-2.svg", placed in the log's folder.
std::string plot_file_name(const RunState& state, int i) {
  return cmdfile::beside_log(state.log_name, state.identificator + "-" + integer_text(i) + ".svg");
}

ModelBox model_box(const std::vector<std::vector<double>>& traces, double rg) {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  bool any = false;
  for (const std::vector<double>& xyz : traces)
    for (std::size_t a = 0; a + 2 < xyz.size(); a += 3) {
      const double x = xyz[a], y = xyz[a + 1];
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      // The first finite point sets both bounds, and later points widen them. With no finite point
      // at all, the bounds stay 0 and the box is centred on the origin.
      xmin = any ? std::min(xmin, x) : x, xmax = any ? std::max(xmax, x) : x;
      ymin = any ? std::min(ymin, y) : y, ymax = any ? std::max(ymax, y) : y;
      any = true;
    }
  // The half-width is 2·rg, so the box spans 4 rg. For example, rg = 30 gives half = 60; a model
  // 200 wide in x then gives hx = max(60, 100) = 100.
  const double half = rg > 0.0 && std::isfinite(rg) ? 2.0 * rg : 0.0;
  const double cx = 0.5 * (xmin + xmax), cy = 0.5 * (ymin + ymax);
  const double hx = std::max(half, 0.5 * (xmax - xmin)), hy = std::max(half, 0.5 * (ymax - ymin));
  return {cx - hx, cx + hx, cy - hy, cy + hy};
}

std::vector<double> plotted_logs(const std::vector<double>& values, int n, double w0) {
  std::vector<double> logs(n);
  // Taking |v| and then the w0 floor keeps every log finite: a zero or negative value plots as
  // log10(w0).
  for (int j = 0; j < n; ++j) logs[j] = std::log10(std::max(std::fabs(values[j]), w0));
  return logs;
}

void draw_result_plots(const RunState& state, const BestState& best) {
  for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
    const Curve& curve = state.curves[i - 1];
    const int n = curve.n;
    // Both vectors must hold at least n values; only the first n points are plotted.
    const std::vector<double> lg_i = plotted_logs(curve.intensity, n, state.w0);
    const std::vector<double> lg_f = plotted_logs(best.ifit[i - 1], n, state.w0);
    double ymin = 0.0, ymax = 0.0;
    // The y limits come from the measured curve alone.
    MINMAX(n, lg_i.data(), ymin, ymax);
    const int unit = plot_unit(i);
    // The window of this unit is closed first, so each call after a temperature step redraws it
    // from nothing.
    win::close_graphics(unit);
    std::string position;
    OPENGR1("QUART", position, unit);
    // The x axis runs from 0 to the s of the last used point, so n must be at least 1.
    REGLIM(0.05, 0.1, 0.8, 0.8, 0, 0.0, curve.s[n - 1], ymin, ymax);
    AXES("s, 1/A", 0.0, ymin, 0, "lg I", 0.0, 0.0, 0);
    ATTRIB(1, 1);
    CURVE(n, curve.s.data(), lg_i.data(), "c", -1);
    ATTRIB(1, 12);
    CURVE(n, curve.s.data(), lg_f.data(), " ", 0);
    ATTRIB(1, 0);
    GTITLE("Log file : " + state.log_name, -1);
    GTITLE(state.description, 0);
    GTITLE("Data file :  " + curve.file_name, 1);
    // The title shows chi, the square root of the stored chi2.
    GTITLE(" Best Chi value: " + rt::field_f_apart(std::sqrt(best.chi2[i - 1]), 6, 2), 2);
    // The construct's model seen along z, centred in its frame on the extent of what is drawn, at
    // least 4 Rg of the curve each way and as much as the model needs, one scale on both axes.
    std::vector<std::vector<double>> traces;
    // The traces are kept in subunit order; the drawing loop below finds subunit k's trace at
    // index k - first_subunit.
    for (int k = curve.first_subunit; k <= curve.last_subunit; ++k) traces.push_back(trace_of(state, best, k));
    const ModelBox box = model_box(traces, curve.rg);
    region_holding_box(0.5, 0.1, 0.29, 0.39, box.xmin, box.xmax, box.ymin, box.ymax);
    for (int k = curve.first_subunit; k <= curve.last_subunit; ++k) {
      ATTRIB(1, 8 + k);
      const std::vector<double>& xyz = traces[static_cast<std::size_t>(k - curve.first_subunit)];
      const int points = static_cast<int>(xyz.size() / 3);
      // Each trace joins the subunit's reference atoms in file order. The first point passes 0 and
      // the rest pass 1.
      for (int a = 0; a < points; ++a) MOVE_W(0, xyz[3 * a], xyz[3 * a + 1], a == 0 ? 0 : 1);
    }
    ATTRIB(1, 0);
    STAMP();
    const std::string name = plot_file_name(state, i);
    // If writing the SVG fails, stop_writing is called with the file name and the write status.
    if (const int status = win::write_svg(unit, cmdfile::result_path(output_folder(state), name),
                                          own_result(state, cmdfile::ResultKind::plot, win::svg_unit));
        status != rt::ok)
      cmdfile::stop_writing(name, status);
  }
}

}  // namespace korvel
