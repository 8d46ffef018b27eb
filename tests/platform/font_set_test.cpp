// The tests run with the project's own font set (tests/fonts/), put in
// force by ctest: the families fontconfig reports are exactly those of the
// font files the install script installs, however many more the machine has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/font.h"

namespace zel {
namespace {

TEST(FontSet, TheTestsSeeExactlyThePinnedFamilies) {
  const char* config = std::getenv("FONTCONFIG_FILE");
  ASSERT_NE(config, nullptr) << "run the tests through ctest, which sets FONTCONFIG_FILE";
  std::ifstream conf(config);
  ASSERT_TRUE(conf.good()) << config;

  const std::vector<std::string> families = FontFamilies();
  const std::set<std::string> seen(families.begin(), families.end());
  const std::set<std::string> pinned = {"DejaVu Math TeX Gyre", "DejaVu Sans",     "DejaVu Sans Mono",
                                        "DejaVu Serif",         "Liberation Mono", "Liberation Sans",
                                        "Liberation Serif"};
  EXPECT_EQ(seen, pinned);
}

TEST(FontSet, EveryPinnedFileIsInstalled) {
  std::ifstream list(std::string(ZEL_SOURCE_DIR) + "/tests/fonts/font_files.txt");
  ASSERT_TRUE(list.good());
  int count = 0;
  for (std::string file; std::getline(list, file);) {
    if (file.empty()) continue;
    ++count;
    EXPECT_TRUE(std::ifstream(file).good()) << file << " is missing: run tools/install-deps.sh";
  }
  EXPECT_EQ(count, 34);
}

TEST(FontSet, TheLocaleIsPinned) {
  const char* lc = std::getenv("LC_ALL");
  ASSERT_NE(lc, nullptr);
  EXPECT_STREQ(lc, "C");
}

}  // namespace
}  // namespace zel
