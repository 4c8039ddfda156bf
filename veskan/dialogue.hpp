// veskan's console dialogue: questions wrapped at 70 columns with a dot leader to ": ", answers
// read with "#" and "!" comments and defaults, strict readers of numbers and words, the general
// questions, the data defaults, the fast and slow presets, the interactive annealing questions and
// the stop at answers left unread after the last of them.
// A refused answer sets nothing. At a terminal the refusal is named with the rule the answer broke
// and the question asked again; from a file or a pipe the run stops at once (status 1), the rule and
// the line naming the answer and the question on standard error. Whatever the question, an answer longer than its answer text
// or with a control character is refused. The end of standard input stops the run with status 2
// and the line naming the question, a read error of standard input with status 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings.hpp"

namespace veskan {

inline constexpr std::size_t general_answer_length = 255;
inline constexpr std::size_t annealing_answer_length = 256;

// Writes the question wrapped at width columns and leaves the cursor after ": ".
void print_prompt(std::string_view question, int width = 70);
// Reads one line into answer (cut at its size; the questions refuse an answer that does not fit):
// text from "#" and then from "!" dropped, leading and trailing blanks and tabs removed, tabs inside
// turned into blanks; an empty answer becomes the default when one is given. The end of standard
// input stops the run with status 2 and " End of input at the question: QUESTION", a read error with
// status 1 and " Read error on standard input at the question: QUESTION: " and the system's reason.
void read_answer(std::string& answer, std::optional<std::string_view> default_text = std::nullopt);
// The question, then an answer without default.
void ask_text(std::string& answer, std::string_view question);
// question + " (default: " + default + ")".
void ask_with_default(std::string& answer, std::string_view question, std::string_view default_text);
// question + " Select one of: " + choices + " (default: " + default + ")".
void ask_choice(std::string& answer, std::string_view question, std::string_view choices,
                std::string_view default_text);
// The default written as I0.
void ask_integer(std::string& answer, std::string_view question, int default_value);
// The default written as G10.3, left-justified.
void ask_real(std::string& answer, std::string_view question, double default_value);

// The rule a real the log cannot show breaks: the log's G12.3 field shows 0, or a size from
// 1E-100 to 9.99E+98, as it is.
inline constexpr std::string_view log_range_rule = "not a number the log can show (0, or a size from 1E-100 to 9.99E+98)";
// Why the text is not one whole number within the inclusive bounds, "" when it is (value is set
// only then): "not a whole number" for a number with a fraction, "too large for a whole number ..."
// above the largest int where no smaller upper bound is given, else rule. A whole number may be
// written as a real (3., 3.0, 3e0).
std::string integer_fault(std::string_view text, int& value, std::optional<int> lower, std::optional<int> upper,
                          std::string_view rule);
// Why the text is not one finite real within the inclusive bounds that the log can show, "" when
// it is (value is set only then): rule, or log_range_rule for a real the log cannot show.
std::string real_fault(std::string_view text, double& value, std::optional<double> lower,
                       std::optional<double> upper, std::string_view rule);
// True for a yes/no word (f, false, n, no / t, true, y, ye, yes in any case); sets flag only then.
bool parse_logical(std::string_view text, bool& flag);
// integer_fault finds nothing to refuse; value is set only then.
bool parse_integer(std::string_view text, int& value, std::optional<int> lower = std::nullopt,
                   std::optional<int> upper = std::nullopt);
// real_fault finds nothing to refuse; value is set only then.
bool parse_real(std::string_view text, double& value, std::optional<double> lower = std::nullopt,
                std::optional<double> upper = std::nullopt);
// True, and the name copied (cut or blank-padded to its size), when the file can be read.
bool parse_readable_file(std::string_view text, std::string& file_name);
// True, and code := the enumeration's from_string, when the spelling is valid; code is left otherwise.
bool parse_unit(std::string_view text, angular_unit& code);
bool parse_mode(std::string_view text, annealing_mode& code);
bool parse_symmetry(std::string_view text, symmetry_code& code);
bool parse_anisometry(std::string_view text, anisometry_code& code);
bool parse_weighting(std::string_view text, weighting_function& code);
// Why the text, without the blanks and tabs around it, cannot start the output names, "" when it
// can: empty, holding a control character (a name no one could type or read back), ending in a
// folder separator, or naming a folder ("." or ".." as its last part): each of the last two would
// make hidden names such as ".fir"; or a last part that starts with a blank (after a folder
// separator), which would make names such as " model.fir".
std::string_view prefix_fault(std::string_view text);
// True and copies the text without the blanks and tabs around it when it can name the output files.
bool parse_prefix(std::string_view text, std::string& prefix);
// Why the text cannot be taken as the prax file, "" when it can: no name, no such file, a folder,
// a file that cannot be read.
std::string prax_file_fault(std::string_view text);

// The preset radius for atom_count atoms filling a sphere of diameter max_diameter, rounded to
// one decimal, at least 1.0.
double default_radius(double max_diameter, int atom_count);
// The smallest integer not below x, clamped to 0 .. 2^31 - 1 (0 for a value that is not a number).
int ceiling_count(double x);

// The general questions, asked when the program has no command-line argument.
void veskan_application_ask_general(application_settings& application, annealing_settings& settings);
// Data defaults from the maximum diameter and the s values of the prax curve rows.
void veskan_application_configure_from_data(annealing_settings& settings, double max_diameter,
                                            const std::vector<double>& s_values);
// The fast and slow presets.
void veskan_application_configure_fast(annealing_settings& settings);
void veskan_application_configure_slow(annealing_settings& settings);
// The interactive annealing questions.
void veskan_application_configure_interactive(annealing_settings& settings);
// The last question is answered: when the answers came from a file or a pipe and a line that holds
// an answer is left (rt::unread_input_line), the run stops (die) with rt::unread_answer_line.
// anisometry_weight_unasked: the interactive questions left out the anisometry weight, so that the
// first line left may be a PREFIX.in's line of it (its comment "anisometry penalty weight"), which
// is passed over.
void refuse_unread_answers(bool anisometry_weight_unasked = false);

}  // namespace veskan
