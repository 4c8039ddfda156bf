// make_domains: a multidomain protein for pre_trelk with a known answer. Writes the sequence file
// of the whole protein and one PDB file per domain, each domain an ideal alpha helix (CA atoms
// 3.8 Angstrom apart, 100.9 degrees turn and 1.52 Angstrom rise per residue) whose axis lies along
// its own direction, the domains set apart along x.
// make_domains --help says what it writes.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "format.hpp"
#include "tool_options.hpp"
#include "units.hpp"

namespace {

constexpr std::string_view letters = "ARNDCQEGHILKMFPSTWYV";
constexpr std::string_view names = "ALAARGASNASPCYSGLNGLUGLYHISILELEULYSMETPHEPROSERTHRTRPTYRVAL";

// The whole protein: N-terminal tail, domain 1, loop, domain 2, C-terminal tail.
constexpr std::string_view tail_n = "MSGSHHK";
constexpr std::string_view domain1 = "PEELLKKAEELLKRAEELLKEG";
constexpr std::string_view loop = "GSGNGSG";
constexpr std::string_view domain2 = "SPEDLARKALELAKKALEWAKRQ";
constexpr std::string_view tail_c = "GSLEHHHH";

constexpr double radius = 2.2564540400194275, turn = 1.7627825445142729, rise = 1.5211147084244692;

int write_domain(const std::string& path, std::string_view sequence, double x0) {
  if (const int status = rt::open_unit(3, path, {rt::FileStatus::replace, rt::Action::write}); status != rt::ok)
    return status;
  rt::write_line(3, "REMARK   ideal alpha helix made by make_domains");
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    const std::string_view name = names.substr(3 * letters.find(sequence[i]), 3);
    const double v = static_cast<double>(i);
    const int k = static_cast<int>(i) + 1;
    rt::write_formatted(3, "('ATOM  ',I5,'  CA  ',A3,' A',I4,4X,3F8.3,2F6.2,10X,' C')",
                        {k, name, k, x0 + rise * v, radius * std::cos(turn * v), radius * std::sin(turn * v), 1.0,
                         20.0});
  }
  rt::write_line(3, "END");
  return rt::close_unit(3);
}

const toolopt::Usage usage = {"make_domains",
                              "FOLDER",
                              {"Writes FOLDER/protein.seq, the sequence of a protein of 67 residues, and the CA atoms",
                               "of its two helical domains, FOLDER/domain1.pdb and FOLDER/domain2.pdb."},
                              {},
                              {{"FOLDER", toolopt::Kind::text, "FOLDER", "", "the folder to write in", {}, true}}};

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const std::optional<toolopt::Values> options = toolopt::parse(usage, argc, argv, status);
  if (!options) return status;
  const std::string folder = options->text("FOLDER");
  const std::string sequence_file = folder + "/protein.seq";
  if (rt::open_unit(3, sequence_file, {rt::FileStatus::replace, rt::Action::write}) != 0)
    return toolopt::cannot_write(usage, sequence_file);
  const std::string whole = std::string(tail_n) + std::string(domain1) + std::string(loop) + std::string(domain2) +
                            std::string(tail_c);
  // Sixty residues a line, as sequence databases write them.
  for (std::size_t i = 0; i < whole.size(); i += 60) rt::write_line(3, whole.substr(i, 60));
  if (const int status = rt::close_unit(3); status != rt::ok) return toolopt::cannot_write(usage, sequence_file, status);
  // The loop of 8 steps spans at most 30.4 Angstrom; the domains' joining ends are 20 apart.
  const double end1 = rise * static_cast<double>(domain1.size() - 1);
  if (const int status = write_domain(folder + "/domain1.pdb", domain1, 0.0); status != rt::ok)
    return toolopt::cannot_write(usage, folder + "/domain1.pdb", status);
  if (const int status = write_domain(folder + "/domain2.pdb", domain2, end1 + 20.0); status != rt::ok)
    return toolopt::cannot_write(usage, folder + "/domain2.pdb", status);
  return 0;
}
