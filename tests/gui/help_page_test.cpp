// The help page: found beside an installed program and beside the built
// one, and shown by F1 through the desktop's viewer (here a recorder named
// by ZEL_HELP_PROGRAM) on a real X server.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "model/drawing.h"
#include "shell/help_page.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// With only bin present there is no page and the answer is an empty string; once
// share/zel/help/index.html exists beside bin, the page's canonical path comes back.
TEST(HelpPage, FoundUnderTheInstallPrefixOrBesideTheBuild) {
  const fs::path root = fs::path(::testing::TempDir()) / "zel-help-prefix";
  // Clears any tree left by an earlier run, so the first lookup really finds nothing.
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  EXPECT_EQ(FindHelpPage((root / "bin").string()), "");
  fs::create_directories(root / "share" / "zel" / "help");
  std::ofstream(root / "share" / "zel" / "help" / "index.html") << "<html></html>";
  EXPECT_EQ(FindHelpPage((root / "bin").string()), fs::canonical(root / "share/zel/help/index.html").string());
  fs::remove_all(root);

  // The built program finds the page the build put beside it, and the page
  // names every menu's commands.
  const std::string built = FindHelpPage(fs::path(ZEL_PROGRAM).parent_path().string());
  // Stops here, because reading an empty path would give an empty page and a failure for every
  // menu word below.
  ASSERT_FALSE(built.empty());
  std::stringstream page;
  page << std::ifstream(built).rdbuf();
  for (const char* text : {"Undo", "Redo", "Paste", "Select All", "Break Apart", "Ungroup", "Send to Back",
                           "No Fill", "Pick Fill Color", "Paragraph", "Fit Page", "Insert Page Before",
                           "Delete Page", "Ctrl+Shift+G", "Bezier", "Ellipse"})
    EXPECT_NE(page.str().find(text), std::string::npos) << text;
}

class HelpKeyTest : public testing::XServerTest {
 protected:
  HelpKeyTest() : XServerTest("/tmp/zel-help-XXXXXX") {}
};

TEST_F(HelpKeyTest, F1ShowsThePageWithTheViewer) {
  // Without a running X server the test ends at once and checks nothing.
  if (server_ <= 0) return;
  const std::string recorder = dir_ + "/viewer.sh";
  const std::string record = dir_ + "/viewer-args";
  // The recorder writes each argument it gets on its own line into viewer-args, so the test can
  // see which file the viewer was asked to show.
  std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << record << "\n";
  ::chmod(recorder.c_str(), 0755);
  ::setenv("ZEL_HELP_PROGRAM", recorder.c_str(), 1);
  const std::string file = dir_ + "/drawing.pdf";
  {
    Drawing d;
    ASSERT_TRUE(SavePdf(file, d));
  }
  // ZEL_HELP_PROGRAM is set only around this spawn, so later tests in the process do not inherit
  // it.
  const testing::Spawned z = testing::Spawn({ZEL_PROGRAM, file}, Env());
  ::unsetenv("ZEL_HELP_PROGRAM");
  ASSERT_GE(z.pid, 0);
  zel_ = z.pid;
  const std::string window = WaitForWindow("^drawing\\.pdf - Orvane Draw 3$");
  ASSERT_FALSE(window.empty()) << "no editor window";
  // The window must have the focus, or F1 goes elsewhere.
  Tool({"xdotool", "windowfocus", "--sync", window});
  Tool({"xdotool", "key", "--clearmodifiers", "F1"});
  std::string args;
  // Polls every 100 ms for up to 10 s until the recorder has written something; on time-out args
  // stays empty and the check below prints it.
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end && args.empty();
       std::this_thread::sleep_for(100ms)) {
    std::stringstream s;
    s << std::ifstream(record).rdbuf();
    args = s.str();
  }
  // Only the path's tail is matched, since the prefix depends on where the page was found.
  EXPECT_NE(args.find("share/zel/help/index.html"), std::string::npos) << args;
  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace zel
