// One run of korvel6 or trelk8e per folder at a time. Before a run writes anything in the folder
// where its error file goes (the error file, the log, a result), it takes an advisory lock (flock)
// on that folder itself: a second run of either program there meets it and is refused before it
// writes anything, with one line on standard error and status 1. A run whose log (and so its
// results) lies in another folder takes that folder's lock as well, before it checks the log name
// there, so that two runs never write results beside one another. The locks go with the process,
// so a run that was killed never blocks the next; holding them, a run clears the new files that a
// killed run left beside its error file. Where a folder's file system takes no lock (a network
// mount without a lock service, a mount without flock), the run goes on and says so in one line on
// the screen and in its log: " Warning: runs started together in FOLDER are not kept apart:
// REASON". A lock that fails otherwise (EIO) stops the run on its fatal path: " Error locking the
// folder FOLDER: REASON".
#pragma once

#include <string>

namespace cmdfile {

// Takes the lock of folder (an absolute path) for the run, then removes the new files that a
// killed run left beside the error file error_file in it. When another run holds the lock, the
// refusal goes to standard error and the run stops with status 1 (FatalStop): nothing is written
// in the folder. A folder whose file system takes no lock lets the run go on (the warning above).
// remembered_in: the file that remembered the folder from the last run (korvel6's korvel.ini, when
// a console run's folder is the one its file chooser opened from there), "" for none: the refusal
// then says that the folder comes from there, and how to choose another.
void take_run_folder(const std::string& folder, const std::string& error_file, const std::string& remembered_in = "");
// Gives the run's lock of folder up (a korvel6 console run leaves the folder it started in).
void release_run_folder(const std::string& folder);

// The run's results go to the folder of its log log_name (taken in folder, the working folder when
// empty): the run takes that folder's lock too (nothing to take when the run holds it already as
// its own), and gives up that of the folder of a log name refused before. "" when the run holds it, else the refusal of the log name:
// " Another run of korvel6 or trelk8e is working in the folder FOLDER of the log file NAME: give
// another name". A folder that does not exist, or takes no lock (the warning above), lets the run
// go on.
std::string take_results_folder(const std::string& folder, const std::string& log_name);

// Writes the warnings of the run's folders whose runs are not kept apart into the log (log_unit),
// those it does not hold yet: the log's opening calls it once its first lines are written.
void log_folder_warnings(int log_unit);

// Gives up every folder lock the run holds (at the end of a run: the process may go on, as a test
// does).
void release_run_folders();

}  // namespace cmdfile
