// The run state starts as the dialogue's defaults.
#include <gtest/gtest.h>

#include "state.hpp"

// The three weights all start at 10.0, and rgmax starts at 1.0.
TEST(RunState, StartsAtTheDialogueDefaults) {
  korvel::RunState state;
  EXPECT_TRUE(state.interactive);
  EXPECT_EQ(state.symmetry.symbol, "P1");
  EXPECT_EQ(state.symmetry.ntot, 1);
  EXPECT_DOUBLE_EQ(state.weights.cross, 10.0);
  EXPECT_DOUBLE_EQ(state.weights.disconnectivity, 10.0);
  EXPECT_DOUBLE_EQ(state.weights.contacts, 10.0);
  EXPECT_DOUBLE_EQ(state.rgmax, 1.0);
  // The string of chain letters must hold exactly max_subunits characters, so its length equals
  // the subunit limit.
  EXPECT_EQ(std::string(korvel::chain_letters).size(), static_cast<size_t>(korvel::max_subunits));
  EXPECT_EQ(korvel::max_nodes, 600);
}
