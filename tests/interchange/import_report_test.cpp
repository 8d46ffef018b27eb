/*
 * Checks the import report: notes with the same text merge into one counted entry that keeps its
 * first place, Lines() renders each entry, Clear() empties it, and a flood of distinct notes is
 * capped at kMaxKinds entries with the rest only counted.
 */
#include "interchange/import_report.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(ImportReport, CountsEachKindAndKeepsItsFirstPlace) {
  ImportReport report;
  EXPECT_TRUE(report.Empty());
  report.Note("unknown operator 'xyz'", "line 12");
  report.Note("gradient fill approximated");
  report.Note("unknown operator 'xyz'", "line 40");
  ASSERT_EQ(report.Entries().size(), 2u);
  EXPECT_EQ(report.Entries()[0].count, 2u);
  EXPECT_EQ(report.Entries()[0].firstAt, "line 12");
  const std::vector<std::string> lines = report.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "unknown operator 'xyz' (2 times, first at line 12)");
  // Noted once with no place, so the line carries no count or place.
  EXPECT_EQ(lines[1], "gradient fill approximated");
  report.Clear();
  EXPECT_TRUE(report.Empty());
}

TEST(ImportReport, AHostileFileCannotFloodIt) {
  ImportReport report;
  const std::string longText(10000, 'x');
  // The number prefix makes every note a new kind, each over 10000 characters long.
  for (int i = 0; i < 100000; ++i) report.Note(std::to_string(i) + longText, longText);
  EXPECT_EQ(report.Entries().size(), ImportReport::kMaxKinds);
  EXPECT_EQ(report.DroppedCount(), 100000 - ImportReport::kMaxKinds);
  for (const ImportReport::Entry& e : report.Entries()) {
    // Long texts are cut to kMaxTextLength, with up to three characters more allowed.
    EXPECT_LE(e.what.size(), ImportReport::kMaxTextLength + 3);
    EXPECT_LE(e.firstAt.size(), ImportReport::kMaxTextLength + 3);
  }
  EXPECT_EQ(report.Lines().back(), std::to_string(100000 - ImportReport::kMaxKinds) + " more problems of other kinds");
}

}  // namespace
}  // namespace zel
