// The templates folder: which files are templates, renaming without ever
// replacing another template, deleting only on a plain Yes.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "shell/shipped_data.h"
#include "shell/template_store.h"
#include "view/view_host.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The store starts with an empty folder and is replaced in each test after its files are written,
// so it lists what is actually on disk.
class TemplateStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zel-tpl-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& content) { std::ofstream(dir_ + "/" + name) << content; }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const TemplateEntry& e : store_.entries()) out.push_back(e.name);
    return out;
  }

  std::string dir_;
  TemplateStore store_{""};
};

// Only regular files ending in .tpl in any letter case and with a non-empty name are listed. The
// directory, the .bak file and the bare ".tpl" are left out. Fill returns the index of the named
// entry or −1, and PathAt gives "" past the end.
TEST_F(TemplateStoreTest, ListsTemplatesInAnyLetterCaseSorted) {
  Write("b.tpl", "b");
  Write("A.TPL", "a");
  Write("c.Tpl", "c");
  Write("notes.txt", "x");
  Write("x.tpl.bak", "x");
  Write(".tpl", "x");
  fs::create_directory(dir_ + "/folder.tpl");
  store_ = TemplateStore(dir_);
  EXPECT_EQ(store_.Fill("b"), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(store_.PathAt(0), dir_ + "/A.TPL");
  EXPECT_EQ(store_.PathAt(3), "");
  EXPECT_EQ(store_.Fill("missing"), -1);
}

// No rejected case may change any file's content. "Upper" collides with Upper.TPL even though the
// extension case differs, and the current name gives kUnchanged.
TEST_F(TemplateStoreTest, RenameNeverReplacesAnotherTemplate) {
  struct Case {
    const char* newName;
    TemplateRename result;
  };
  const Case cases[] = {
      {"", TemplateRename::kInvalidName},     {".", TemplateRename::kInvalidName},
      {"..", TemplateRename::kInvalidName},   {"../up", TemplateRename::kInvalidName},
      {"a/b", TemplateRename::kInvalidName},  {"a\\b", TemplateRename::kInvalidName},
      {"other", TemplateRename::kExists},     {"Upper", TemplateRename::kExists},
      {"plan", TemplateRename::kUnchanged},
  };
  Write("plan.tpl", "plan");
  Write("other.tpl", "other");
  Write("Upper.TPL", "upper");
  store_ = TemplateStore(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newName);
    // The list is refilled before each rename, so the index always points at plan.
    const int index = store_.Fill("plan");
    EXPECT_EQ(store_.RenameAt(index, c.newName), c.result);
    EXPECT_EQ(Read("plan.tpl"), "plan");
    EXPECT_EQ(Read("other.tpl"), "other");
    EXPECT_EQ(Read("Upper.TPL"), "upper");
  }
  ASSERT_EQ(store_.RenameAt(store_.Fill("plan"), "Floor plan"), TemplateRename::kRenamed);
  EXPECT_EQ(Read("Floor plan.tpl"), "plan");
  EXPECT_FALSE(fs::exists(dir_ + "/plan.tpl"));
  // "Upper" sorts before "other", so the expected list is in byte order, not letter order ignoring
  // case.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Floor plan", "Upper", "other"}));
}

// DeleteAt returns the index to select afterwards. No, Cancel and OK all keep the template and the
// selection. Only Yes deletes.
TEST_F(TemplateStoreTest, DeletesOnlyOnYesAndSelectsTheNeighbour) {
  Write("a.tpl", "");
  Write("b.tpl", "");
  Write("c.tpl", "");
  store_ = TemplateStore(dir_);
  store_.Fill();
  std::u16string asked;
  // Closing the question box answers Cancel: that keeps the template.
  for (const int answer : {IDNO, IDCANCEL, IDOK}) {
    EXPECT_EQ(store_.DeleteAt(1, [&](std::u16string_view q) { asked = q; return answer; }), 1);
    EXPECT_TRUE(fs::exists(dir_ + "/b.tpl"));
  }
  EXPECT_EQ(asked, u"Are you sure you want to delete the 'b' template?");
  const auto yes = [](std::u16string_view) { return IDYES; };
  EXPECT_EQ(store_.DeleteAt(2, yes), 1);  // the last went: the new last
  EXPECT_FALSE(fs::exists(dir_ + "/c.tpl"));
  EXPECT_EQ(store_.DeleteAt(0, yes), 0);  // the one after moves up
  EXPECT_EQ(store_.DeleteAt(0, yes), -1);  // nothing left
  EXPECT_TRUE(store_.entries().empty());
  EXPECT_EQ(store_.DeleteAt(0, yes), 0);
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// Only .tpl files are copied. A second call on a folder that was already seeded copies nothing,
// even a shipped template the user has deleted.
TEST_F(TemplateStoreTest, ShippedTemplatesSeedOnlyAFirstStart) {
  const std::string shipped = dir_ + "/shipped";
  fs::create_directory(shipped);
  std::ofstream(shipped + "/Title Block.tpl") << "t";
  std::ofstream(shipped + "/readme.txt") << "r";
  const std::string folder = dir_ + "/user/Templates";
  EXPECT_EQ(SeedTemplates(folder, shipped), 1);
  EXPECT_TRUE(fs::exists(folder + "/Title Block.tpl"));
  EXPECT_FALSE(fs::exists(folder + "/readme.txt"));
  // Deleted by the user: it stays deleted.
  fs::remove(folder + "/Title Block.tpl");
  EXPECT_EQ(SeedTemplates(folder, shipped), 0);
  EXPECT_FALSE(fs::exists(folder + "/Title Block.tpl"));
}

}  // namespace
}  // namespace zel
