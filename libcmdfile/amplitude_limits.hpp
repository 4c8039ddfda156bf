// The limit korvel6 and trelk8e check once a body's amplitudes are loaded: every move shifts the
// amplitudes with a coefficient table of fixed size, so orders and s points that do not fit it
// are refused there, before any other work.
#pragma once

#include <span>
#include <string>

namespace cmdfile {

// "" when amplitudes of order lm (selection flags sel) on ns s points can be moved; otherwise the
// refusal, naming the Alms file, its order and its points.
std::string shift_table_refusal(const std::string& alms_name, int lm, std::span<const int> sel, int ns);

}  // namespace cmdfile
