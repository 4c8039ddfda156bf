// The file chooser of korvel6 on a console, in place of a desktop file-open dialog, and the
// last-directory file that remembers the directory chosen last between runs.
//
// ASKNAMQW writes its title, the directory it starts in and a numbered list of the files there
// that match the filter's patterns (at most 40, sorted), and reads one line, without the blanks and
// tabs around it: a number picks from the list, a name or path picks that file (relative to the
// starting directory), an empty line or the end of input cancels (the end of input reported as the
// question's, see askans.hpp). An answer it cannot take (no such file or number in the list, a
// control character) is refused by the rule of every question (refuse_answer): said why, asked
// again at a terminal, the run stopped from a file or a pipe. A read error of standard input stops
// the run. The chosen file's directory becomes the working directory and is saved in the
// last-directory file.
// The warning that the remembered directory cannot be entered comes only when the last-directory
// file names one; a file that is missing, empty or unreadable remembers none.
// Given the folder the run started in, the chooser tells it apart from the one it opens: when the
// two are different folders (by identity), its first lines after the title name both, and a name
// typed without a whole path that names a file in both, two different files, is refused naming
// both paths (namesake_line), so that a file of the folder remembered from another run is never
// taken for the run's own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The most files the chooser lists; "and N more" counts the rest.
inline constexpr int chooser_list_length = 40;

// The last-directory file of program PROG: $XDG_CONFIG_HOME/ombra/PROG.ini when that variable
// holds an absolute path, else $HOME/.config/ombra/PROG.ini; "" when neither can be used.
std::string last_directory_file(std::string_view PROG);

// One item of a filter text: its description and its pattern.
struct FilterItem {
  std::string description;
  std::string pattern;
};
// The items of a filter text of the form description "," pattern ";" ..., for example
// "Experimental data files (*.dat),*.dat;"; a comma inside parentheses belongs to the description.
std::vector<FilterItem> filter_items(std::string_view FILTER);
// True when NAME matches the pattern ("*" any run of characters, "?" one character; letters in
// either case; "*.*" matches every name).
bool pattern_matches(std::string_view pattern, std::string_view name);

// The reason line refusing name, typed without a whole path, when it names a file in folder (where
// the name is taken; where: the words that say which folder that is, such as "in the folder
// shown") and another file in run_folder, the folder the run started in: two different files by
// device and inode (one file reached by two paths is no conflict). It names both paths and how to
// choose: the whole path, or number (when above 0) from the chooser's list for the one in folder.
// "" when name is a whole path or no such namesake, or a folder is "".
std::string namesake_line(std::string_view name, std::string_view folder, std::string_view where,
                          std::string_view run_folder, int number = 0);

// IUNIT: a free unit for the last-directory file; PROG: the program identifier; TITLE: echoed
// before the list (warnings about the last-directory file only when it is not blank); FILTER: the
// filter text; DIR: in, where to start when the last-directory file gives no directory; out, the
// chosen file's directory with its trailing "/" (blank when none). NAME: in, a blank text whose
// length is the most characters the name may have; out, the chosen file's name without its
// directory (longer in bytes than on entry when its UTF-8 letters need it), blank after a cancel or
// a failure. A choice that does not fit DIR or NAME is refused, never cut.
void ASKNAMQW(int IUNIT, std::string_view PROG, std::string_view TITLE, std::string_view FILTER, std::string& DIR,
              std::string& NAME);
// What the chooser's answer was: a file chosen, a cancel (an empty line or the end of input), or
// an answer it refused at a terminal with its line on the screen (no such file, no such number in
// the list, a name too long, a directory it cannot enter).
enum class FileChoice { chosen, cancelled, refused };
// What the choosers of one run share, so that they keep to the run: the last-directory file is
// read at the run's first chooser only, and every later one opens DIR, the folder of the file the
// run chose before (the folder the first one opened while none is chosen), whatever another run
// saves in the last-directory file meanwhile.
struct RunChoosers {
  bool started = false;    // the run's first chooser has read the last-directory file
  std::string remembered;  // the folder (absolute) read from it, until the run chooses a file; else ""
  std::string opened_remembered;  // that folder when the last chooser opened it, "" when it opened another
};
// ASKNAMQW, telling what the answer was. run_folder: the folder the run started in (absolute), ""
// for none (ASKNAMQW gives none): when the chooser opens another folder, its first lines say so
// (" the folder remembered from the last run" only of a folder read from the last-directory file)
// and a name that both folders hold as different files is refused (namesake_line); a number from
// the list and a whole path are taken as they are. run, when given: what the run's choosers share;
// without it every chooser starts from the last-directory file.
FileChoice choose_file(int IUNIT, std::string_view PROG, std::string_view TITLE, std::string_view FILTER,
                       std::string& DIR, std::string& NAME, std::string_view run_folder = "",
                       RunChoosers* run = nullptr);
