// The settings store: its file, every value's default, the ranges applied
// on reading and writing, round trips, and where the files live.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "shell/app_directory.h"
#include "shell/measurement_unit.h"
#include "shell/settings_file.h"
#include "shell/shell_settings.h"
#include "view/setting_names.h"
#include "view/view_preferences.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Fixture for every settings test: SetUp makes a fresh directory under /tmp, and the store's path
// sits two folders below it, so the store itself has to create config/zel. TearDown removes the
// whole tree.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zel-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/config/zel/settings";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the store's file exactly as it is on disk, so a test can check the text format that
  // the store writes.
  std::string FileText() const {
    std::ifstream in(path_);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Creates the parent folders first, then overwrites the whole file, so a test can hand the store
  // any raw text.
  void WriteText(const std::string& text) const {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_) << text;
  }

  std::string dir_;
  std::string path_;
};

// Nothing is written here, so every loader runs against a file that does not exist and has to fall
// back to its default.
TEST_F(SettingsTest, EveryValueHasItsDefaultWhenNothingIsStored) {
  SettingsFile store(path_);
  const ViewPreferences p = LoadViewPreferences(store);
  EXPECT_EQ(p.penColor, 0x321A75u);
  EXPECT_EQ(p.brushColor, 0x14B4DFu);
  EXPECT_EQ(p.textColor, 0u);
  EXPECT_EQ(p.textType, 1);
  EXPECT_FLOAT_EQ(p.textHeight, 70.5555f);
  EXPECT_FALSE(p.showGrid);
  EXPECT_FLOAT_EQ(p.gridSpacing, 100.0f);
  EXPECT_FLOAT_EQ(p.snapSpacing, 0.0f);
  EXPECT_FALSE(p.antiAlias);
  EXPECT_EQ(p.imageResolution, 640);
  EXPECT_FALSE(p.showScrollBars);
  EXPECT_TRUE(LoadShowPage(store));
  const PageSize page = LoadDefaultPageSize(store);
  EXPECT_FLOAT_EQ(page.width, 1480.0f);
  EXPECT_FLOAT_EQ(page.height, 2100.0f);
  // The unit is preset before the call, so the test expects mm to come back when nothing is
  // stored.
  int32_t unit = kUnitMm;
  LoadMeasurementUnit(store, unit);
  EXPECT_EQ(unit, kUnitMm);
  EXPECT_EQ(LoadColorModel(store), 0);
  // With no stored category the loader returns an empty optional, not a number such as zero.
  EXPECT_FALSE(LoadLastCategory(store).has_value());
  const FtpAccount ftp = LoadFtpAccount(store);
  EXPECT_EQ(ftp.server, u"");
  EXPECT_EQ(ftp.folder, u"");
  EXPECT_EQ(ftp.username, u"");
  EXPECT_EQ(ftp.password, u"");
  EXPECT_EQ(ftp.port, 21u);
  EXPECT_FALSE(ftp.secure);
  EXPECT_EQ(LoadFtpCaFile(store), "");
  EXPECT_EQ(LoadDefaultTemplate(store), u"");
  EXPECT_EQ(LoadLastTempFile(store), u"");
  // Reading never creates the file.
  EXPECT_FALSE(fs::exists(path_));
}

// One setting's raw stored dword, the float the view receives after the read-side range, and the
// dword that saving that float writes back.
struct ClampCase {
  std::string_view name;
  uint32_t stored;
  float read;
  uint32_t writtenBack;
};

TEST_F(SettingsTest, RangesApplyOnReadingAndWriting) {
  const ClampCase cases[] = {
      {setting::kGridSpacing, 5, 10.0f, 1000},
      {setting::kGridSpacing, 400000, 3000.0f, 300000},
      {setting::kGridSpacing, 0xFFFFFF9C, 10.0f, 1000},  // -1.0
      {setting::kGridSpacing, 2550, 25.5f, 2550},
      {setting::kSnapSpacing, 20000, 100.0f, 10000},
      {setting::kSnapSpacing, 0xFFFFFC18, 0.0f, 0},  // -10.0
      {setting::kSnapSpacing, 5000, 50.0f, 5000},
      {setting::kTextHeight, 100, 3.0f, 300},
      {setting::kTextHeight, 299, 3.0f, 300},
      {setting::kTextHeight, 12345, 123.45f, 12345},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
    // Each case starts from an empty store, so values written by earlier cases cannot change the
    // result.
    fs::remove_all(dir_ + "/config");
    SettingsFile store(path_);
    ASSERT_TRUE(store.WriteSettingDword(c.name, c.stored));
    const ViewPreferences p = LoadViewPreferences(store);
    // Picks the view field that matches the case's setting name; text height is the only other
    // name in the table.
    const float read = c.name == setting::kGridSpacing   ? p.gridSpacing
                       : c.name == setting::kSnapSpacing ? p.snapSpacing
                                                         : p.textHeight;
    EXPECT_FLOAT_EQ(read, c.read);
    // Saving the loaded preferences back shows the range is applied on writing too. For example,
    // 299 reads as 3.0 and is written back as 300, not 299.
    SaveViewPreferences(store, p);
    uint32_t back = 0;
    ASSERT_TRUE(store.ReadSettingDword(c.name, back));
    EXPECT_EQ(back, c.writtenBack);
  }
}

// These values bypass the load path entirely: the save must still cut grid 2.0 up to 10.0 (1000)
// and snap 1000.0 down to 100.0 (10000).
TEST_F(SettingsTest, ValuesOutOfRangeWrittenByTheViewAreClampedBeforeWriting) {
  SettingsFile store(path_);
  ViewPreferences p;
  p.gridSpacing = 2.0f;
  p.snapSpacing = 1000.0f;
  SaveViewPreferences(store, p);
  uint32_t v = 0;
  ASSERT_TRUE(store.ReadSettingDword(setting::kGridSpacing, v));
  EXPECT_EQ(v, 1000u);
  ASSERT_TRUE(store.ReadSettingDword(setting::kSnapSpacing, v));
  EXPECT_EQ(v, 10000u);
}

TEST_F(SettingsTest, ImageResolutionOtherThanTheSheetsChoicesIsReplaced) {
  // Each value overwrites the same key in the same file. Zero, the largest and sign-bit values, an
  // over-large value and one just above a common choice must all give 640.
  for (uint32_t stored : {0u, 0xFFFFFFFFu, 0x80000000u, 100000u, 241u}) {
    SettingsFile store(path_);
    ASSERT_TRUE(store.WriteSettingDword(setting::kImageResolution, stored));
    EXPECT_EQ(LoadViewPreferences(store).imageResolution, 640) << stored;
  }
}

// A hand-edited or damaged file gives only what the sheets accept: a value
// out of range is replaced by the default (page size: both sides), or
// clamped where the sheet clamps.
TEST_F(SettingsTest, ValuesFromTheFileAreRangeCheckedLikeTheSheets) {
  struct Case {
    std::string_view name;
    uint32_t stored;
  } cases[] = {
      {setting::kPageWidth, 0},
      {setting::kPageWidth, 999},            // 9.99 tenths: below the smallest page
      {setting::kPageHeight, 10000001},      // beyond 10 m
      {setting::kPageHeight, 0xFFFFFFFF},
      {setting::kMeasurementUnit, 5},
      {setting::kMeasurementUnit, 0xFFFFFFFF},
      {setting::kTextType, 0},
      {setting::kTextType, 3},
      {setting::kColorModel, 2},
  };
  // All four loaders are checked in every case, so each bad value also proves that the settings it
  // does not touch keep their defaults.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
    fs::remove_all(dir_ + "/config");
    SettingsFile store(path_);
    ASSERT_TRUE(store.WriteSettingDword(c.name, c.stored));
    // The other side in range: one side out of range is enough.
    const std::string_view other = c.name == setting::kPageWidth ? setting::kPageHeight : setting::kPageWidth;
    if (c.name == setting::kPageWidth || c.name == setting::kPageHeight) {
      ASSERT_TRUE(store.WriteSettingDword(other, 300000));
    }
    const PageSize page = LoadDefaultPageSize(store);
    EXPECT_EQ(page.width, 1480.0f);
    EXPECT_EQ(page.height, 2100.0f);
    int32_t unit = kUnitMm;
    LoadMeasurementUnit(store, unit);
    EXPECT_EQ(unit, kUnitMm);
    EXPECT_EQ(LoadViewPreferences(store).textType, kTextArtistic);
    EXPECT_EQ(LoadColorModel(store), 0);
  }
  // The edges the sheet takes are taken.
  SettingsFile store(path_);
  // These are the boundary values that must pass: a width of 1000 reads as 10.0 and a height of
  // 10000000 reads as 100000.0.
  ASSERT_TRUE(store.WriteSettingDword(setting::kPageWidth, 1000));
  ASSERT_TRUE(store.WriteSettingDword(setting::kPageHeight, 10000000));
  ASSERT_TRUE(store.WriteSettingDword(setting::kMeasurementUnit, uint32_t(kUnitPixel)));
  ASSERT_TRUE(store.WriteSettingDword(setting::kTextHeight, 1000000000));
  EXPECT_EQ(LoadDefaultPageSize(store).width, 10.0f);
  EXPECT_EQ(LoadDefaultPageSize(store).height, 100000.0f);
  int32_t unit = kUnitMm;
  LoadMeasurementUnit(store, unit);
  EXPECT_EQ(unit, kUnitPixel);
  // A text height beyond 1000 points is cut to it.
  EXPECT_NEAR(LoadViewPreferences(store).textHeight, 3527.77f, 0.01f);
}

// Each view field is set away from its default. The FTP strings carry quotes, a backslash, '=', a
// newline and non-ASCII letters, to exercise the file's escaping.
TEST_F(SettingsTest, EveryValueSurvivesARoundTrip) {
  ViewPreferences p;
  p.penColor = 0x010203;
  p.brushColor = 0x040506;
  p.textColor = 0x070809;
  p.textType = 2;
  p.textHeight = 123.45f;
  p.showGrid = true;
  p.gridSpacing = 55.5f;
  p.snapSpacing = 12.34f;
  p.antiAlias = true;
  p.imageResolution = 480;
  p.showScrollBars = true;
  FtpAccount ftp{u"ftp.example.org", u"/in \"box\"", u"jos\u00E9", u"p\\w=d\n\u20AC", 2121, true};
  {
    // The writing store lives only in this block, so everything checked below has to come from the
    // file on disk.
    SettingsFile store(path_);
    SaveViewPreferences(store, p);
    SaveMeasurementUnit(store, kUnitInch);
    SaveShowPage(store, false);
    SaveDefaultPageSize(store, PageSize{2970.0f, 4200.5f});
    SaveColorModel(store, 1);
    SaveLastCategory(store, 3);
    SaveFtpAccount(store, ftp);
    SaveDefaultTemplate(store, u"Invoice");
    SaveLastTempFile(store, u"drawing1.pdf");
  }
  SettingsFile store(path_);  // a fresh reader of the same file
  const ViewPreferences q = LoadViewPreferences(store);
  EXPECT_EQ(q.penColor, p.penColor);
  EXPECT_EQ(q.brushColor, p.brushColor);
  EXPECT_EQ(q.textColor, p.textColor);
  EXPECT_EQ(q.textType, 2);
  EXPECT_FLOAT_EQ(q.textHeight, 123.45f);
  EXPECT_TRUE(q.showGrid);
  EXPECT_FLOAT_EQ(q.gridSpacing, 55.5f);
  EXPECT_FLOAT_EQ(q.snapSpacing, 12.34f);
  EXPECT_TRUE(q.antiAlias);
  EXPECT_EQ(q.imageResolution, 480);
  EXPECT_TRUE(q.showScrollBars);
  // Preset to mm, so only a stored inch value can make the check pass.
  int32_t unit = kUnitMm;
  LoadMeasurementUnit(store, unit);
  EXPECT_EQ(unit, kUnitInch);
  EXPECT_FALSE(LoadShowPage(store));
  EXPECT_FLOAT_EQ(LoadDefaultPageSize(store).width, 2970.0f);
  EXPECT_FLOAT_EQ(LoadDefaultPageSize(store).height, 4200.5f);
  EXPECT_EQ(LoadColorModel(store), 1);
  EXPECT_EQ(LoadLastCategory(store), 3);
  const FtpAccount back = LoadFtpAccount(store);
  EXPECT_EQ(back.server, ftp.server);
  EXPECT_EQ(back.folder, ftp.folder);
  EXPECT_EQ(back.username, ftp.username);
  EXPECT_EQ(back.password, ftp.password);
  EXPECT_EQ(back.port, 2121u);
  EXPECT_TRUE(back.secure);
  EXPECT_EQ(LoadDefaultTemplate(store), u"Invoice");
  EXPECT_EQ(LoadLastTempFile(store), u"drawing1.pdf");
}

// The unit is written under "@", the line for the unnamed value, which the store reads back under
// the empty name. A stored 0 stands for centimetres, so v starts at 99 to show that the read
// really filled it.
TEST_F(SettingsTest, TheUnitLivesInTheUnnamedValue) {
  SettingsFile store(path_);
  SaveMeasurementUnit(store, kUnitCm);
  EXPECT_NE(FileText().find("\n@=dword:00000000\n"), std::string::npos) << FileText();
  uint32_t v = 99;
  ASSERT_TRUE(store.ReadSettingDword("", v));
  EXPECT_EQ(v, 0u);

  // Settings written by hand (or by an older program) are read the same way.
  WriteText("; edited\n@=dword:00000003\nPenColor=dword:ff\n");
  // The store was created before the file was rewritten by hand, and the test expects it to see
  // the new text, where 3 is tenths of a millimetre.
  int32_t unit = kUnitMm;
  LoadMeasurementUnit(store, unit);
  EXPECT_EQ(unit, kUnitTenthMm);

  // Deleting the unnamed value leaves the program's starting unit, mm.
  WriteText("PenColor=dword:ff\n");
  unit = kUnitMm;
  LoadMeasurementUnit(store, unit);
  EXPECT_EQ(unit, kUnitMm);
  EXPECT_EQ(LoadViewPreferences(store).penColor, 0xFFu);
}

// The file starts at 0644, so the check after one write proves that the store tightens an existing
// file to 0600.
TEST_F(SettingsTest, TheFileIsReadableByItsOwnerOnly) {
  WriteText("PenColor=dword:ff\n");
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  SettingsFile store(path_);
  ASSERT_TRUE(store.WriteSettingString(setting::kPassword, u"secret"));
  struct stat st{};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A new file in a new folder: the folder admits only its owner too.
  const std::string fresh = dir_ + "/new/deeper/settings";
  // The path is two folders deeper than anything that exists. Writing must create the folders with
  // mode 0700 and the file with mode 0600.
  SettingsFile other(fresh);
  ASSERT_TRUE(other.WriteSettingDword(setting::kFtpPort, 21));
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat((dir_ + "/new/deeper").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "/new/deeper"), fs::directory_iterator()), 1);
}

// The raw text has a bracketed section line, a line with no '=', a dword with bad hex, a string
// with an unknown escape, a CRLF ending and PenColor given twice. Each must be skipped or handled
// without losing the other values.
TEST_F(SettingsTest, WritingKeepsTheOtherValuesAndSkipsLinesItCannotRead) {
  WriteText("[Software\\Orvane\\Draw]\nPenColor=dword:00ff00\nnonsense\nGridSpacing=dword:xyz\n"
            "FtpServer=\"a\\qb\"\nBrushColor=\"text\"\r\nPenColor=dword:0000ff\n");
  SettingsFile store(path_);
  uint32_t v = 0;
  ASSERT_TRUE(store.ReadSettingDword(setting::kPenColor, v));
  EXPECT_EQ(v, 0xFFu);  // the later line wins
  EXPECT_FALSE(store.ReadSettingDword(setting::kGridSpacing, v));
  std::u16string text;
  EXPECT_FALSE(store.ReadSettingString(setting::kFtpServer, text));  // bad escape
  // A value of the other type is not read.
  EXPECT_FALSE(store.ReadSettingDword(setting::kBrushColor, v));
  ASSERT_TRUE(store.ReadSettingString(setting::kBrushColor, text));
  EXPECT_EQ(text, u"text");

  // Writing one value rewrites the file. The checks that follow show that the values already read,
  // including the later PenColor and the string BrushColor, are kept.
  ASSERT_TRUE(store.WriteSettingDword(setting::kShowGrid, 1));
  ASSERT_TRUE(store.ReadSettingDword(setting::kPenColor, v));
  EXPECT_EQ(v, 0xFFu);
  ASSERT_TRUE(store.ReadSettingString(setting::kBrushColor, text));
  EXPECT_EQ(text, u"text");
  ASSERT_TRUE(store.ReadSettingDword(setting::kShowGrid, v));
  EXPECT_EQ(v, 1u);
}

TEST_F(SettingsTest, StringsOfAnyLengthReadBack) {
  // A long FTP folder or password must not be forgotten silently.
  SettingsFile store(path_);
  // The lengths sit just below, at and well above 100 characters. The password adds an escaped
  // quote and a non-ASCII letter, so its stored form is longer than its character count.
  for (const size_t length : {size_t(99), size_t(100), size_t(4000)}) {
    SCOPED_TRACE(length);
    const std::u16string folder(length, u'f');
    const std::u16string password = std::u16string(length, u'p') + u"\u00e9\"q";
    ASSERT_TRUE(store.WriteSettingString(setting::kFtpFolder, folder));
    ASSERT_TRUE(store.WriteSettingString(setting::kPassword, password));
    std::u16string text;
    ASSERT_TRUE(store.ReadSettingString(setting::kFtpFolder, text));
    EXPECT_EQ(text, folder);
    ASSERT_TRUE(store.ReadSettingString(setting::kPassword, text));
    EXPECT_EQ(text, password);
  }
}

TEST_F(SettingsTest, AFailedWriteIsReportedAndChangesNothing) {
  WriteText("PenColor=dword:ff\n");
  // The store's folder path runs through a regular file.
  SettingsFile blocked(path_ + "/inside");
  EXPECT_FALSE(blocked.WriteSettingDword(setting::kPenColor, 1));
  // A fresh store still reads the original 0xff, so the failed write did not touch the existing
  // file.
  SettingsFile store(path_);
  EXPECT_EQ(LoadViewPreferences(store).penColor, 0xFFu);
}

// The conversion multiplies by 100 and rounds halves away from zero: 70.5555 gives 7055.55, so
// 7056; 0.025 gives 2.5, so 3; −0.025 gives −3, stored as its unsigned bit pattern. Values too
// large for a signed 32-bit result saturate to 0x7FFFFFFF. Reading treats the dword as signed, so
// uint32_t(-250) gives −2.5.
TEST(SettingsEncoding, MicrometresRoundHalfAwayFromZero) {
  EXPECT_EQ(setting::ToMicrometres(70.5555f), 7056u);
  EXPECT_EQ(setting::ToMicrometres(1480.0f), 148000u);
  EXPECT_EQ(setting::ToMicrometres(0.025f), 3u);
  EXPECT_EQ(setting::ToMicrometres(-0.025f), uint32_t(-3));
  EXPECT_EQ(setting::ToMicrometres(1e30f), 0x7FFFFFFFu);
  EXPECT_FLOAT_EQ(setting::FromMicrometres(148000), 1480.0f);
  EXPECT_FLOAT_EQ(setting::FromMicrometres(uint32_t(-250)), -2.5f);
}

class EnvironmentTest : public SettingsTest {
 protected:
  // Saves and unsets every variable the path functions consult, then points HOME at the temp
  // directory, so the results depend only on what each test sets.
  void SetUp() override {
    SettingsTest::SetUp();
    for (const char* name : {"ZEL_CONFIG", "XDG_CONFIG_HOME", "ZEL_HOME", "XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("HOME", dir_.c_str(), 1);
  }
  // Restores each variable to its saved value, or unsets it if it had none, before the directory
  // is removed.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    SettingsTest::TearDown();
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Lookup order: ZEL_CONFIG is used as the complete path. Otherwise XDG_CONFIG_HOME is used, only
// if it is absolute, with a trailing slash not doubled. Otherwise HOME/.config is used.
TEST_F(EnvironmentTest, SettingsFileLocation) {
  EXPECT_EQ(SettingsFile::DefaultPath(), dir_ + "/.config/zel/settings");
  ::setenv("XDG_CONFIG_HOME", "relative/place", 1);  // not absolute: ignored
  EXPECT_EQ(SettingsFile::DefaultPath(), dir_ + "/.config/zel/settings");
  ::setenv("XDG_CONFIG_HOME", (dir_ + "/xdg/").c_str(), 1);
  EXPECT_EQ(SettingsFile::DefaultPath(), dir_ + "/xdg/zel/settings");
  ::setenv("ZEL_CONFIG", (dir_ + "/mine.conf").c_str(), 1);
  EXPECT_EQ(SettingsFile::DefaultPath(), dir_ + "/mine.conf");
}

// ZEL_HOME is used as the folder itself, with its trailing slash dropped. XDG_DATA_HOME and
// HOME/.local/share get "zel" appended. The chosen folder is created by the call.
TEST_F(EnvironmentTest, AppDirectoryIsMadeOnFirstUse) {
  EXPECT_EQ(AppDirectory(), dir_ + "/.local/share/zel");
  EXPECT_TRUE(fs::is_directory(dir_ + "/.local/share/zel"));
  ::setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
  EXPECT_EQ(AppDirectory(), dir_ + "/data/zel");
  ::setenv("ZEL_HOME", (dir_ + "/home/").c_str(), 1);
  EXPECT_EQ(AppDirectory(), dir_ + "/home");
  EXPECT_TRUE(fs::is_directory(dir_ + "/home"));
  EXPECT_EQ(AppPath("Templates"), dir_ + "/home/Templates");
}

// Each factor converts one unit into tenths of a millimetre. For 1480: cm 14.80, in 1480/254 =
// 5.83, px 1480/(254/96) = 559.37 shown as 559. Units 5 and −1 have an empty label but use the mm
// factor and decimals.
TEST(MeasurementUnits, LabelsFactorsAndDecimals) {
  SetScreenLogPixels(96);
  struct Row {
    int32_t unit;
    std::u16string_view label;
    float factor;
    int decimals;
    std::u16string shown;  // 1480 mm/10
  };
  const Row rows[] = {
      {0, u"cm", 100.0f, 2, u"14.80"},  {1, u"in", 254.0f, 2, u"5.83"},
      {2, u"mm", 10.0f, 1, u"148.0"},   {3, u"mm/10", 1.0f, 0, u"1480"},
      {4, u"px", 254.0f / 96.0f, 0, u"559"}, {5, u"", 10.0f, 1, u"148.0"},
      {-1, u"", 10.0f, 1, u"148.0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.unit);
    EXPECT_EQ(UnitLabel(r.unit), r.label);
    EXPECT_FLOAT_EQ(UnitFactor(r.unit), r.factor);
    EXPECT_EQ(UnitDecimals(r.unit), r.decimals);
    EXPECT_EQ(FormatLength(1480.0f, r.unit), r.shown);
    EXPECT_FLOAT_EQ(LengthFromUnit(2.0f, r.unit), 2.0f * r.factor);
  }
  EXPECT_EQ(WidthCaption(kUnitMm), u"Width(mm):");
  EXPECT_EQ(HeightCaption(kUnitInch), u"Height(in):");
  // The pixel factor follows the most recently set screen resolution. The value is put back to 96
  // afterwards, because the setting outlasts this test.
  SetScreenLogPixels(120);
  EXPECT_FLOAT_EQ(UnitFactor(kUnitPixel), 254.0f / 120.0f);
  SetScreenLogPixels(96);
}

}  // namespace
}  // namespace zel
