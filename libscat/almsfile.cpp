// Reading and writing Alms files. Every record is checked against what it must hold before it is
// taken apart: a record shorter than its content, a broken frame, a negative order, an empty s
// grid or a value that is not a finite number is a malformed file, refused with status -2 and the
// file closed.
#include "almsfile.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "askans.hpp"
#include "finite.hpp"
#include "freeform.hpp"
#include "loaders.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

// Assembles the four bytes least significant first, whatever the host's byte order, then copies
// the bits into a signed value: bytes ff ff ff ff give -1.
std::int32_t get_int32(const unsigned char* p) {
  const std::uint32_t u = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
  std::int32_t v;
  std::memcpy(&v, &u, 4);
  return v;
}

// Same byte order as get_int32; the 32 bits are taken as an IEEE single, so NaN or infinity can
// come through and are checked later.
float get_real32(const unsigned char* p) {
  const std::uint32_t u = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

// Writes the least significant byte first, the mirror of get_int32, so a value written and read
// back is unchanged.
void put_int32(std::vector<unsigned char>& out, std::int32_t v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

// The value is narrowed to single precision first, so a read gives back the float, not the double.
void put_real32(std::vector<unsigned char>& out, double v) {
  const float f = static_cast<float>(v);
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

// Closes the unit before reporting; every caller returns right after, so nothing touches the
// closed unit.
void bad_record(int IUNIT, int& IERR) {
  rt::close_unit(IUNIT);
  rt::write_list(rt::output_unit, {" LOALMS ---E-: Fatal error in Alms file."});
  IERR = loader_bad_record;
}

// An s value or amplitude that is not a finite number (NaN or infinity) would make every
// intensity and fit of the run NaN: the file is refused as malformed, named in its own line.
bool finite_values(int IUNIT, std::string_view FNAME, const double* values, int count, int& IERR) {
  // The line naming the file comes before bad_record's generic line.
  if (all_finite(values, static_cast<std::size_t>(count))) return true;
  rt::write_list(rt::output_unit,
                 {" LOALMS ---E-: Value that is not a finite number in Alms file \"" +
                  std::string(rt::trim_right(FNAME)) + "\"."});
  bad_record(IUNIT, IERR);
  return false;
}

// Reads the next record, which must hold at least `need` bytes. False after a refusal (IERR set,
// file closed); a file that ends here stops the run.
bool next_record(int IUNIT, std::string_view FNAME, std::vector<unsigned char>& bytes, std::int64_t need,
                 int& IERR) {
  // need is 64-bit, so NCH + 8 or 8 * NS cannot overflow int. End of file does not come back: the
  // run stops with status 2.
  const int status = rt::read_record(IUNIT, bytes);
  if (status == rt::end_of_file) {
    rt::close_unit(IUNIT);
    rt::stop(" LOALMS ---E-: Alms file \"" + std::string(rt::trim_right(FNAME)) + "\" ends before its last record.",
             2);
  }
  // A read that fails or a record shorter than need is refused; longer records are accepted and
  // their tail is ignored.
  if (status != rt::ok || static_cast<std::int64_t>(bytes.size()) < need) {
    bad_record(IUNIT, IERR);
    return false;
  }
  return true;
}

void read_alms(int IUNIT, std::string_view FNAME, std::string& TITLE, int& LM, int& NS, double* S,
               AmplitudeArray& ALM, int& IERR) {
  std::vector<unsigned char> bytes;
  if (!next_record(IUNIT, FNAME, bytes, 4, IERR)) return;
  // A negative length counts as 0, so the offsets below never go negative.
  const std::int64_t NCH = std::max<std::int32_t>(get_int32(bytes.data()), 0);

  // LM sits at byte NCH and NS at NCH + 4: with NCH = 5 the record needs 13 bytes, LM in bytes
  // 5..8.
  if (!next_record(IUNIT, FNAME, bytes, NCH + 8, IERR)) return;
  // TITLE is not resized: at most TITLE.size() characters are copied, and the rest of TITLE keeps
  // its old content.
  const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(NCH), TITLE.size());
  std::copy_n(bytes.begin(), kept, TITLE.begin());
  const int lm = get_int32(bytes.data() + NCH);
  int ns = get_int32(bytes.data() + NCH + 4);
  // Checked before any clamping, so a negative order or an empty grid is refused, not reduced.
  if (lm < 0 || ns < 1) {
    bad_record(IUNIT, IERR);
    return;
  }
  // The s record must still hold only 4 * NS bytes of the reduced count; points beyond are
  // ignored.
  if (ns > max_s_points) {
    rt::write_list(rt::output_unit, {" LOALMS ---W-: number of points reduced to", max_s_points});
    ns = max_s_points;
  }
  LM = lm;
  NS = ns;

  if (!next_record(IUNIT, FNAME, bytes, 4 * std::int64_t(NS), IERR)) return;
  for (int j = 0; j < NS; ++j) S[j] = get_real32(bytes.data() + 4 * j);
  if (!finite_values(IUNIT, FNAME, S, NS, IERR)) return;

  // After reduction only the packed entries up to LM are read and the unit is closed, so later
  // records stay unread.
  if (LM > max_amplitude_order) {
    rt::write_list(rt::output_unit, {" LOALMS ---W-: Max. order of harmonics reduced to", max_amplitude_order});
    LM = max_amplitude_order;
  }
  ALM.reshape(LM, NS);
  // Packed (l, m) count: LM = 2 gives 6 rows, (0,0), (1,0), (1,1), (2,0), (2,1), (2,2).
  const int entries = (LM + 1) * (LM + 2) / 2;
  for (int k = 1; k <= entries; ++k) {
    if (!next_record(IUNIT, FNAME, bytes, 8 * std::int64_t(NS), IERR)) return;
    std::complex<double>* row = ALM.row(k);
    for (int j = 0; j < NS; ++j)
      row[j] = {get_real32(bytes.data() + 8 * j), get_real32(bytes.data() + 8 * j + 4)};
    // std::complex<double> is laid out as two doubles, so the row is checked as 2 * NS values.
    if (!finite_values(IUNIT, FNAME, reinterpret_cast<const double*>(row), 2 * NS, IERR)) return;
  }
  rt::close_unit(IUNIT);
}

void write_alms(int IUNIT, const std::string& TITLE, int LM, int NS, const double* S, const AmplitudeArray& ALM,
                int& IERR) {
  // Orders or points beyond ALM's shape are refused; the file was already opened for replacement
  // and is closed by bad_record.
  if (LM < 0 || LM > ALM.lm() || NS < 1 || NS > ALM.ns()) {
    bad_record(IUNIT, IERR);
    return;
  }
  int first = 0, last = 0;
  // first is 1-based (substr takes first - 1); first == 0 gives a single blank, so the title
  // record is never empty.
  SIGCHA(TITLE, first, last);
  const std::string title = first == 0 ? std::string(" ") : TITLE.substr(first - 1, last - first + 1);

  std::vector<std::vector<unsigned char>> records(3);
  put_int32(records[0], static_cast<std::int32_t>(title.size()));
  records[1].assign(title.begin(), title.end());
  put_int32(records[1], LM);
  put_int32(records[1], NS);
  for (int j = 0; j < NS; ++j) put_real32(records[2], S[j]);
  for (const auto& record : records) {
    if (rt::write_record(IUNIT, record.data(), record.size()) != rt::ok) return bad_record(IUNIT, IERR);
  }
  std::vector<unsigned char> amplitudes;
  const int entries = (LM + 1) * (LM + 2) / 2;
  for (int k = 1; k <= entries; ++k) {
    amplitudes.clear();
    const std::complex<double>* row = ALM.row(k);
    for (int j = 0; j < NS; ++j) {
      put_real32(amplitudes, row[j].real());
      put_real32(amplitudes, row[j].imag());
    }
    if (rt::write_record(IUNIT, amplitudes.data(), amplitudes.size()) != rt::ok) return bad_record(IUNIT, IERR);
  }
  // A failed close is also status -2.
  if (rt::close_unit(IUNIT) != rt::ok) bad_record(IUNIT, IERR);
}

}  // namespace

void LOALMS(std::string_view ACTION, int IUNIT, std::string_view FNAME, std::string& TITLE, int& LM, int& NS,
            double* S, AmplitudeArray& ALM, int& IERR) {
  // Reset first, so every path that sets no error reports 0.
  IERR = 0;
  const LoaderAction action = loader_action(ACTION);
  if (action == LoaderAction::wrong) {
    rt::write_list(rt::output_unit, {" LOALMS ---E-: Called with wrong action code."});
    IERR = loader_wrong_action;
    return;
  }
  // Trailing blanks are trimmed; a blank name counts as a file that does not open.
  const std::string path(rt::trim_right(FNAME));
  // Reading needs an existing file; writing replaces any file of that name.
  const rt::OpenOptions options =
      action == LoaderAction::read
          ? rt::OpenOptions{rt::FileStatus::old, rt::Action::read, rt::Form::unformatted}
          : rt::OpenOptions{rt::FileStatus::replace, rt::Action::write, rt::Form::unformatted};
  if (path.empty() || rt::open_unit(IUNIT, path, options) != rt::ok) {
    report_open_error("LOALMS", FNAME, "Alms file");
    IERR = loader_open_failed;
    return;
  }
  if (action == LoaderAction::read)
    read_alms(IUNIT, FNAME, TITLE, LM, NS, S, ALM, IERR);
  else
    write_alms(IUNIT, TITLE, LM, NS, S, ALM, IERR);
}
