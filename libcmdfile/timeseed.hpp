// The seed of a run's random sequence: the time of day hh:mm:ss read as the integer hhmmss.
#pragma once

namespace cmdfile {

// The six digits of the time of day (WHATTI) as one integer; the generator starts from its negative.
int time_of_day_seed();

}  // namespace cmdfile
