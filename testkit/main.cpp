// The main of every test program: GoogleTest's, with each test run in a fresh temporary folder of
// its own, so that tests writing files by fixed names neither meet when ctest runs them in parallel
// nor leave anything behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;

class FolderPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    // A death test's child process goes on in the folder of the test that started it.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    home_ = fs::current_path();
    folder_ = testkit::make_folder();
    fs::current_path(folder_);
  }
  void OnTestEnd(const testing::TestInfo& test) override {
    if (folder_.empty()) return;
    std::error_code ec;
    fs::current_path(home_, ec);
    testkit::release_folder(folder_, test.result()->Failed());
    folder_.clear();
  }

 private:
  fs::path home_;
  fs::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest);
  return RUN_ALL_TESTS();
}
