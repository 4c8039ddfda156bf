// Reading a file record by record while a check holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "file_records.hpp"
#include "time_limit.hpp"
#include "units.hpp"

namespace {

struct Reading {
  rt::RecordsRead result;
  std::vector<std::string> seen;  // "index:record" of every record given to take
};

// Reads path on unit 11, taking records until the one numbered refuse_at.
Reading read(const std::string& path, std::size_t refuse_at = 1000) {
  Reading reading;
  reading.result = rt::read_records(path, 11, [&](const std::string& record, std::size_t index) {
    reading.seen.push_back(std::to_string(index) + ":" + record);
    return index != refuse_at;
  });
  EXPECT_FALSE(rt::unit_is_open(11)) << path;
  return reading;
}

}  // namespace

// Guards: a file read to its end taken for one refused (or the reverse), a refused record read
// past, or a folder, pipe or missing file read as an empty file (or a pipe keeping the read waiting).
TEST(FileRecords, EveryRecordInOrderUntilOneIsRefused) {
  const testkit::TimeLimit limit("the read of pipe, a FIFO that a fault would open and wait at");
  std::ofstream("three") << "one\ntwo\nthree";
  std::ofstream("empty");
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  ASSERT_EQ(symlink("missing", "dangling"), 0);
  const Reading whole = read("three");
  EXPECT_EQ(whole.result, rt::RecordsRead::whole);
  EXPECT_EQ(whole.seen, (std::vector<std::string>{"0:one", "1:two", "2:three"}));
  const Reading stopped = read("three", 1);
  EXPECT_EQ(stopped.result, rt::RecordsRead::stopped);
  EXPECT_EQ(stopped.seen, (std::vector<std::string>{"0:one", "1:two"}));
  const Reading empty = read("empty");
  EXPECT_EQ(empty.result, rt::RecordsRead::whole);
  EXPECT_TRUE(empty.seen.empty());
  for (const char* path : {"folder", "pipe", "missing", "dangling", "three/under"}) {
    const Reading none = read(path);
    EXPECT_EQ(none.result, rt::RecordsRead::not_read) << path;
    EXPECT_TRUE(none.seen.empty()) << path;
  }
}
