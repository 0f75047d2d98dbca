#include "platform/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "levels/temp_dir.h"

namespace {

TEST(WriteFileSafely, ReplacesTheFileWholeAndLeavesNoTemporary) {
  TempDir dir;
  const std::string target = dir.Path("zentravok.cfg");
  WriteFileBytes(target, std::vector<uint8_t>(5000, 0xAA));
  const std::vector<uint8_t> data = {1, 2, 3};
  ASSERT_TRUE(WriteFileSafely(target.c_str(), data.data(), data.size()));
  EXPECT_EQ(ReadFileBytes(target), data);
  ASSERT_TRUE(WriteFileSafely(target.c_str(), nullptr, 0));
  EXPECT_TRUE(ReadFileBytes(target).empty());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"zentravok.cfg"});
}

TEST(WriteFileSafely, AFailedSaveKeepsWhatWasThere) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("busy"));
  WriteFileBytes(dir.Path("busy/inside"), {7});
  const uint8_t data[] = {1};
  EXPECT_FALSE(WriteFileSafely(dir.Path("busy").c_str(), data, 1));
  EXPECT_FALSE(WriteFileSafely(dir.Path("missing/file").c_str(), data, 1));
  EXPECT_FALSE(WriteFileSafely("", data, 1));
  EXPECT_EQ(ReadFileBytes(dir.Path("busy/inside")), std::vector<uint8_t>{7});
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"busy"});
}

}  // namespace
