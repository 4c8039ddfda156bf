// Directory services: working directory changes, nested folder creation and sorted file lists.
#include "directories.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(Directories, MakeListAndChange) {
  const fs::path root = fs::current_path() / "root";  // in the test's own fresh folder
  ASSERT_TRUE(rt::make_directories((root / "a" / "b").string()));
  EXPECT_TRUE(rt::is_directory((root / "a").string()));
  for (const char* name : {"b.dat", "A.dat", "a.dat"}) std::ofstream(root / "a" / name) << "x\n";
  EXPECT_TRUE(rt::is_regular_file((root / "a" / "a.dat").string()));
  EXPECT_FALSE(rt::is_regular_file((root / "a").string()));
  EXPECT_FALSE(rt::is_regular_file("/dev/null"));
  EXPECT_FALSE(rt::is_regular_file((root / "a" / "none.dat").string()));
  std::vector<std::string> names;
  ASSERT_TRUE(rt::list_files((root / "a").string(), names));
  EXPECT_EQ(names, (std::vector<std::string>{"A.dat", "a.dat", "b.dat"}));  // folder b is not a file
  EXPECT_FALSE(rt::list_files((root / "none").string(), names));
  EXPECT_TRUE(names.empty());

  const std::string home = rt::current_directory();
  ASSERT_TRUE(rt::change_directory((root / "a" / "b").string()));
  EXPECT_EQ(rt::current_directory(), (root / "a" / "b").string());
  EXPECT_FALSE(rt::change_directory((root / "a" / "b.dat").string()));  // a file
  EXPECT_FALSE(rt::change_directory(std::string("x\0y", 3)));
  EXPECT_FALSE(rt::change_directory(""));
  EXPECT_EQ(rt::current_directory(), (root / "a" / "b").string());
  ASSERT_TRUE(rt::change_directory(home));

  // A folder cannot be made where a file stands.
  EXPECT_FALSE(rt::make_directories((root / "a" / "a.dat" / "c").string()));
}

}  // namespace
