// The logs and result files of korvel6 and trelk8e as each program knows them: a log by its first
// record (the program's start line), a model file by its REMARK lines, the fit files, korvel6's
// plots and trelk8e's theoretical curve file by their exact layouts. A run takes a log name only
// when the log would replace nothing but an earlier log of its own program that no other run is
// writing, when no other log of either program in its folder shares its results' names, and when
// every file under those names is a result of its own program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "new_files.hpp"

namespace cmdfile {

// What tells one program's files from the other's.
struct ResultProgram {
  std::string_view name;       // "korvel6", "trelk8e"
  std::string_view log_start;  // the start line of its log, leading blanks aside
  std::string_view model_mark; // the start of a REMARK line that only its model file holds
  bool plots;                  // it writes a plot ID-i.svg beside each fit file ID-i.fit
  bool curves;                 // it writes a theoretical curve t-i.dat beside each fit file
  std::string_view error_file; // its error file, in the folder of the run
};
inline constexpr ResultProgram korvel_program{"korvel6", "=== KORVEL06  started at", "REMARK Discog:", true, false,
                                              "korvel.err"};
inline constexpr ResultProgram trelk_program{"trelk8e", "=== TRELK08  started at", "REMARK Ang:", false, true,
                                             "pandor.err"};

// The result files that a run writes beside its log, each known by its layout.
enum class ResultKind { model, fit, plot, curve };

// What a result of program of the kind may replace when it takes its name, by the rules the run
// checked the name by at its start (log_name_refusal, result_files_refusal, the theoretical curve
// files' check): nothing (a dangling link neither), a link to something that is not a regular file
// (the link is replaced, never followed), an empty file, or a file of the program's own layout of
// that kind; never one of the run's inputs (names as the run opened them, or absolute paths;
// compared as files), a folder or a pipe. unit: a free unit for reading (the result's own, which
// its close has given up).
rt::ReplaceCheck own_result(const ResultProgram& program, ResultKind kind, std::vector<std::string> inputs, int unit);

// The program whose log the regular file at path is, nullptr when it is none of theirs (or cannot
// be read). unit: a free unit for reading.
const ResultProgram* log_program(const std::string& path, int unit);
// The program whose model file the regular file at path is, nullptr when none.
const ResultProgram* model_program(const std::string& path, int unit);
// True when the file at path has the exact layout of trelk8e's theoretical curve file: one or more
// free-form records of exactly two reals (a blank before each, fixed with a decimal point or in
// the 0.ddddE+xx form), nothing else.
bool is_theoretical_curve_file(const std::string& path, int unit);
// True when the file at path has the exact layout of a fit file (write_fit_file): the record
// " sExp iExp Err iFit // ChiExp = " and the chi value (F6.2, wider when it does not fit), then one or more records of s (F8.5)
// and three reals (E15.6), each field as the formatted writer fills it.
bool is_fit_file(const std::string& path, int unit);
// True when the file at path has the layout of korvel6's plot as the SVG writer of its graphics
// windows makes it: the XML declaration, the svg element of the window's size, the title
// "Graphics Window", one element or tag to a record, and "</svg>" last.
bool is_plot_file(const std::string& path, int unit);
// Why the log may not be opened under name, "" when it may. name is taken in folder (the working
// folder when empty); the lines name it as given. start_text: the start line of the program's log.
// The log replaces no file but an earlier log of its own program or an empty file, refused when
// another run holds its lock (that run is writing it), or when its lock fails otherwise than on a
// file system that takes none (" Error locking the log file NAME: REASON"). Refused too (it would
// be replaced): a name of the run's own results (its model, a fit file, plot or theoretical curve
// of any curve number, its error file), another log of either program in the folder whose
// identificator is the same, the other program's model file under the results' name, or any other
// file under a result name (the model, the fit file or plot of any curve number) that is not of
// the program's own layout or empty.
std::string log_name_refusal(const std::string& name, std::string_view start_text, int unit,
                             const std::string& folder = "");

// Puts the run's new log of program under path (shown as name) and opens it on unit for writing:
// the new file is made locked beside the name and takes it only while the name holds nothing, or
// the file checked there: locked by this run, and (checked again as at the log name's answer) an
// earlier log of program or an empty file (rt::create_locked), so that of two runs started
// together on one log one is refused and never truncates the other's log, and a file another
// program put under the name meanwhile stays. The lock is held until the process ends. "" when the
// log is open, else the refusal: " Another run is writing the log file NAME: give another name",
// or " Error opening log file NAME: " and the reason (the system's, or that another program wrote
// it during the run).
std::string open_new_log(int unit, const std::string& path, const std::string& name, const ResultProgram& program);
// Gives the lock up (at the end of a run: the process may go on, as a test does).
void unlock_log(const std::string& path);

}  // namespace cmdfile
