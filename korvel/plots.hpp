// Result plots of korvel6: after every temperature step one graphics window per curve, drawn anew
// from the best state and saved as <id>-<i>.svg: the measured curve (circles) and the best fit
// (line) on a log10 scale, the file names, the project description and the chi value, and an inset
// with the reference-atom traces of the construct's subunits seen along z, the whole model centred
// in the inset's frame.
#pragma once

#include <string>
#include <vector>

#include "annealing.hpp"
#include "state.hpp"

namespace korvel {

// Unit of the window of curve i (1-based).
inline int plot_unit(int i) { return 14 + i; }
// The plot file of curve i.
std::string plot_file_name(const RunState& state, int i);

// The world box of a plot's inset: centred on the extent in x and y of the traces (x, y, z of each
// point), at least 4 rg across and up (rg of the curve, none when not positive), and as large as
// the extent where that is larger; the inset shows it at one scale on both axes.
struct ModelBox {
  double xmin, xmax, ymin, ymax;
};
ModelBox model_box(const std::vector<std::vector<double>>& traces, double rg);

// log10(max(|v|, w0)) of each value.
std::vector<double> plotted_logs(const std::vector<double>& values, int n, double w0);

// Draws the window of every curve and writes its SVG file.
void draw_result_plots(const RunState& state, const BestState& best);

}  // namespace korvel
