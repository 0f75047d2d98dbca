#include "game/world/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Values glibc's rand() gives, written down so the check holds on any C library.
TEST(RandomTest, GivesGlibcSequenceForKnownSeeds) {
  struct Case {
    uint32_t seed;
    std::vector<int> first;
  };
  const Case cases[] = {
      {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
      {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},  // 0 seeds as 1
      {42, {71876166, 708592740, 1483128881, 907283241, 442951012}},
      {0x80000000u, {1336741213, 1210407648, 1447044896, 337392383, 82502902}},
  };
  for (const Case& c : cases) {
    SeedRand(c.seed);
    for (size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(Rand(), c.first[i]) << "seed " << c.seed << " draw " << i;
  }
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
  SeedRand(1234);
  std::vector<int> a;
  for (int i = 0; i < 1000; ++i) a.push_back(Rand());
  SeedRand(1234);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Rand(), a[i]);
}

#ifdef __GLIBC__
// Where the C library is glibc, long runs match it draw for draw, for seeds
// across the whole 32-bit range (the sign of the seed word matters).
TEST(RandomTest, MatchesThisGlibcOverLongRuns) {
  for (uint32_t seed : {1u, 7u, 77u, 1700000000u, 0x7fffffffu, 0x80000001u, 0xffffffffu}) {
    std::srand(seed);
    SeedRand(seed);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(Rand(), std::rand()) << "seed " << seed << " draw " << i;
  }
}
#endif

// The game and the editor draw only from their own generator: a call of the
// C library's rand() or srand() would make runs depend on the C library.
TEST(RandomTest, GameAndEditorNeverCallTheCLibraryGenerator) {
  namespace fs = std::filesystem;
  const std::regex call(R"((^|[^\w.>])(std)?(::)?s?rand\s*\()");
  std::vector<std::string> offenders;
  int files = 0;
  for (const char* folder : {"game", "editor"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZV_SOURCE_DIR) / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::string code = line.substr(0, line.find("//"));
        if (std::regex_search(code, call))
          offenders.push_back(entry.path().string() + ":" + std::to_string(number));
      }
    }
  }
  EXPECT_GT(files, 50) << "the source folders were not found";
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
