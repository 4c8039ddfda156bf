// The PDB atom reader LOAPDB on arbitrary file contents, with every field asked and a capacity of
// 50 atoms, then the atoms read written back (the written file removed again).
#include <span>
#include <string>
#include <vector>

#include "directories.hpp"
#include "fuzz_support.hpp"
#include "pdbfile.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".pdb");
  constexpr int capacity = 50;
  std::vector<double> xyz(3 * capacity), occ(capacity), bfac(capacity);
  std::vector<std::string> names(capacity, std::string(16, ' '));
  double center[3];
  int nat = 0, icheck = 0, ierr = 0;
  try {
    if (rt::open_unit(4, file, {rt::FileStatus::old, rt::Action::read}) != 0) return 0;
    const char* selection = size > 0 && data[0] % 2 ? "CA" : "ALL";
    LOAPDB("READ", 4, capacity, nat, selection, true, center, true, xyz, true, names, icheck, true, occ, true, bfac,
           ierr);
    rt::close_unit(4);
    if (rt::open_unit(4, file + ".out", {rt::FileStatus::replace, rt::Action::write}) != 0) return 0;
    LOAPDB("WRITE", 4, capacity, nat, "ALL", false, center, true, xyz, true, names, icheck, true, occ, true, bfac,
           ierr);
  } catch (const rt::Stop&) {
  }
  rt::close_unit(4);
  rt::remove_file(file + ".out");
  return 0;
}
