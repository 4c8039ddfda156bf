// What a run of korvel6 or trelk8e settles before its first body or curve: the run frame, the
// opening answers (mode, log name, project identificator and description), the random sequence's
// seed and the direction grid of the moves. Each program's run state derives from it, and the
// opening steps of cmdfile::RunDialogue fill it.
#pragma once

#include <string>
#include <vector>

namespace cmdfile {

inline constexpr int fibonacci_order = 18;   // order of the direction grid (4182 directions)
inline constexpr int max_directions = 5000;  // capacity of the direction grid arrays

struct RunOpening {
  // Run frame.
  bool interactive = true;          // no command file
  bool expert = false;              // computation mode Expert
  std::string mode = "User";        // the mode word
  std::string command_file;         // command-file name (at most 72 characters)
  std::string start_date;           // 24-character date text of the start
  double w0 = 0.0;                  // weight floor: 0.01 x machine precision
  double ts = 0.0;                  // s tolerance: w0^0.3
  double xmax = 0.0;                // largest argument of the exponential

  // Opening answers.
  std::string log_name;             // at most 20 characters
  std::string identificator;        // names the model and fit files
  std::string description;          // project description, at most 50 characters
  int seed_hhmmss = 0;              // time of day the random sequence started from
  int idum = 0;                     // random generator state, started from minus seed_hhmmss

  // Direction grid of the moves.
  int ndirections = 0;
  std::vector<double> theta, phi;
};

}  // namespace cmdfile
