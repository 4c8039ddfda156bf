// The first part of a korvel6 run.
#include "phases.hpp"

#include "loading.hpp"

namespace korvel {

void dialogue_and_loading(Dialogue& dialogue, RunState& state) {
  dialogue.computation_mode();
  dialogue.log_file();
  dialogue.project_description();
  dialogue.start_random_and_tables();
  dialogue.number_of_subunits();
  dialogue.symmetry();
  dialogue.number_of_curves();
  for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
    dialogue.construct(i);
    load_curve(dialogue, state, i);
  }
  for (int k = 1; k <= static_cast<int>(state.subunits.size()); ++k) {
    load_subunit(dialogue, state, k);
    if (k == 1) check_curves_on_grid(dialogue, state);  // the first subunit sets the amplitude grid
  }
  // The last subunit's records are the command file's last: the console questions come after.
  dialogue.refuse_unread_records();
}

}  // namespace korvel
