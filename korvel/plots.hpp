// Result plots of korvel6: after every temperature step one graphics window per curve, drawn anew
// from the best state and saved as <id>-<i>.svg: the measured curve (circles) and the best fit
// (line) on a log10 scale, the file names, the project description and the chi value, and an inset
// with the reference-atom traces of the construct's subunits seen along z.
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

// log10(max(|v|, w0)) of each value.
std::vector<double> plotted_logs(const std::vector<double>& values, int n, double w0);

// Draws the window of every curve and writes its SVG file.
void draw_result_plots(const RunState& state, const BestState& best);

}  // namespace korvel
