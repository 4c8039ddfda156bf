// Fresh temporary folders for tests. Every test runs in one of its own: the test programs' main
// makes it under $TMPDIR (else /tmp) and enters it before the test, and leaves it afterwards. The
// folder is removed when its test has passed; when the test failed it is kept and its path printed.
#pragma once

#include <filesystem>
#include <string>

namespace testkit {

// A new empty folder under $TMPDIR (else /tmp), named after the running test and tag.
std::filesystem::path make_folder(const std::string& tag = "");

// Removes the folder when failed is false; otherwise keeps it and prints where it is.
void release_folder(const std::filesystem::path& path, bool failed);

// The folder made last and not yet released: the running test's own (empty between tests).
const std::filesystem::path& test_folder();

}  // namespace testkit
