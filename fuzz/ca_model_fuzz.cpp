// The CA model reader (initial structure files and trelk8e's model files) and the sequence file
// reader: the input is the file, read both ways.
#include <vector>

#include "fuzz_support.hpp"
#include "initial_structure.hpp"
#include "sequence.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".pdb");
  constexpr int maxat = 64;
  std::vector<double> xyz(3 * maxat);
  std::vector<int> icode(maxat), itype2(maxat), nnb(maxat), inb(5 * maxat);
  int nat = 0;
  double center[3], rmax = 0.0, ratom = 0.0;
  try {
    rt::open_unit(4, file, {rt::FileStatus::old, rt::Action::read});
    LOADAM("Read", 4, nat, maxat, center, rmax, xyz.data(), icode.data(), itype2.data(), nnb.data(), inb.data(),
           ratom);
  } catch (const rt::Stop&) {
  }
  rt::close_unit(4);
  try {
    int nres = 0;
    std::vector<int> seq;
    INVSEQ(file, nres, seq, 100);
  } catch (const rt::Stop&) {
  }
  return 0;
}
