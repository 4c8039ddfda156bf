// veskan's console dialogue: questions wrapped at 70 columns with a dot leader to ": ", answers
// read with "#" and "!" comments and defaults, strict readers of numbers and words, the general
// questions, the data defaults, the fast and slow presets and the interactive annealing questions.
// Every question is asked again until its answer is accepted; the end of standard input stops the
// run with status 2.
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
// Reads one line into answer (cut at its size): tabs to blanks, leading blanks removed, text from
// "#" and then from "!" blanked; an empty answer becomes the default when one is given.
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

// True for a yes/no word (f, false, n, no / t, true, y, ye, yes in any case); sets flag only then.
bool parse_logical(std::string_view text, bool& flag);
// The whole trimmed text as one integer; stored before the inclusive bounds are tested.
bool parse_integer(std::string_view text, int& value, std::optional<int> lower = std::nullopt,
                   std::optional<int> upper = std::nullopt);
// The whole trimmed text as one finite real; stored before the inclusive bounds are tested.
bool parse_real(std::string_view text, double& value, std::optional<double> lower = std::nullopt,
                std::optional<double> upper = std::nullopt);
// True, and the name copied (cut or blank-padded to its size), when the file can be read.
bool parse_readable_file(std::string_view text, std::string& file_name);
// code := the enumeration's from_string; true when the spelling is valid.
bool parse_unit(std::string_view text, angular_unit& code);
bool parse_mode(std::string_view text, annealing_mode& code);
bool parse_symmetry(std::string_view text, symmetry_code& code);
bool parse_anisometry(std::string_view text, anisometry_code& code);
bool parse_weighting(std::string_view text, weighting_function& code);
// True and copies the text (trailing blanks dropped) when it can name the output files: not empty
// and not ending in a folder separator (either would make names such as ".fir", hidden files).
bool parse_prefix(std::string_view text, std::string& prefix);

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

}  // namespace veskan
