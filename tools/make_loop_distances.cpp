// make_loop_distances: rebuilds rows 4..20 of trelk8e's loop distance table from simulated CA
// chains (fixed seed) and writes them as a source file; prints the simulated rows 1..3 beside the
// given ones as a check of the simulation.
// make_loop_distances --help lists its argument.
#include <optional>
#include <string>

#include "loop_distances.hpp"
#include "stop.hpp"
#include "tool_options.hpp"
#include "units.hpp"

namespace {

const toolopt::Usage usage = {
    "make_loop_distances",
    "[FILE]",
    {"Simulates CA chains from a fixed seed and writes rows 4..20 of trelk8e's loop distance table as a",
     "source file; shows the simulated rows 1..3 beside the known ones. Run it from the source folder."},
    {},
    {{"FILE", toolopt::Kind::text, "FILE", "trelk/loop_distance_table.cpp", "the source file to write"}}};

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<toolopt::Values> options = toolopt::parse(usage, argc, argv, status);
  if (!options) return status;
  const std::string path = options->text("FILE");
  const LoopSimulation sim = simulate_loops(loop_table_seed, loop_table_chains, loop_table_length);
  std::string source = loop_table_source(sim);
  source.pop_back();  // the last LF ends the last record
  const int unit = 10;
  if (rt::open_unit(unit, path, {rt::FileStatus::replace, rt::Action::write}) != rt::ok ||
      rt::write_line(unit, source) != rt::ok)
    return toolopt::cannot_write(usage, path);
  if (const int status = rt::close_unit(unit); status != rt::ok) return toolopt::cannot_write(usage, path, status);
  std::string report = loop_table_report(sim);
  report.pop_back();
  rt::write_line(rt::output_unit, report);
  rt::write_line(rt::output_unit, " Written: " + path);
  return 0;
}
