// Host description and its platform table.
#include "hostdesc.hpp"

#include "text.hpp"

namespace {

constexpr std::string_view processor = "x86";
constexpr std::string_view trailer = ". OMBRA TOOLS";
constexpr int word_length = 16;

// Each row holds the operating system, file system, screen columns and lines, longest
// specification and longest name; the last row, with a blank name, is the fallback.
constexpr PlatformRow platform_table[] = {
    {"MS_DOS", "FAT32", 80, 25, 12, 8},   {"OS_2", "FAT", 80, 25, 128, 128},
    {"WIN_NT", "FAT32", 80, 48, 255, 255}, {"WIN_9X", "FAT32", 80, 48, 125, 125},
    {"UNIX", "UNIX", 128, 50, 255, 255},   {"VMS", "VMS", 80, 25, 127, 127},
    {"", "FAT32", 80, 50, 255, 255},
};

// Evaluated at compile time, from compiled_operating_system; an unmatched name yields the fallback
// row.
constexpr const PlatformRow& compiled_row() {
  for (const PlatformRow& row : platform_table)
    if (row.operating_system == compiled_operating_system) return row;
  return platform_table[std::size(platform_table) - 1];
}

constexpr std::array<int, 9> host_words(const PlatformRow& row) {
  return {5, 6, row.screen_columns, row.screen_lines, 60, 33, 34, row.longest_specification, row.longest_name};
}

}  // namespace

std::array<int, 9> SYSINF1 = host_words(compiled_row());
std::array<std::string, 3> SYSINF2 = {rt::fixed_text(word_length, compiled_operating_system),
                                      rt::fixed_text(word_length, compiled_row().file_system),
                                      rt::fixed_text(word_length, processor)};
std::string SYSTEM3 = rt::fixed_text(256, trailer);

const PlatformRow& platform_row(std::string_view OS) {
  // The loop stops before the last row, so the blank fallback row is reached only when no named
  // row matches.
  for (std::size_t i = 0; i + 1 < std::size(platform_table); ++i)
    if (rt::fixed_text(word_length, platform_table[i].operating_system) == rt::fixed_text(word_length, OS))
      return platform_table[i];
  return platform_table[std::size(platform_table) - 1];
}

void fill_host_description(std::string_view OS) {
  // SYSINF2[0] is set first because the row lookup below reads it back.
  SYSINF2[0] = rt::fixed_text(word_length, OS);
  SYSINF2[2] = rt::fixed_text(word_length, processor);
  const PlatformRow& row = platform_row(SYSINF2[0]);
  SYSINF2[1] = rt::fixed_text(word_length, row.file_system);
  SYSINF1 = host_words(row);
  SYSTEM3 = rt::fixed_text(256, trailer);
}
