// File > Send > E-mail... on a real X server (Xvfb): the sheet proposes the
// document's name, takes a typed one, writes the copy into the Temp folder
// and starts the mail program (a recorder named by ZEL_MAIL_PROGRAM) with
// one argument per value, quotes and all.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "interchange/file_dispatch.h"
#include "model/shape.h"
#include "sharing/ftp_server_fixture.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::ReadWholeFile;
using testing::Spawn;
using testing::Spawned;
using testing::WriteWholeFile;

class SendMailTest : public testing::XServerTest {
 protected:
  SendMailTest() : XServerTest("/tmp/zel-mail-XXXXXX") {}
  void TearDown() override {
    ::unsetenv("ZEL_MAIL_PROGRAM");
    XServerTest::TearDown();
  }
};

TEST_F(SendMailTest, TheSheetHandsTheCopyToTheMailProgram) {
  if (server_ <= 0) return;
  const std::string recorder = dir_ + "/recorder";
  WriteWholeFile(recorder,
                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args\"\ntouch \"$0.done\"\n");
  ::chmod(recorder.c_str(), 0755);
  ::setenv("ZEL_MAIL_PROGRAM", recorder.c_str(), 1);
  {
    Drawing d;
    d.SetPageSize(1480, 2100);
    d.Add(MakeRectangle(RectF{-300, 300, -200, 200}));
    ASSERT_TRUE(SavePdf(dir_ + "/site.pdf", d));
  }
  const std::string window = StartEditor({ZEL_PROGRAM, dir_ + "/site.pdf"}, "^site\\.pdf - Orvane Draw 3$");
  ASSERT_FALSE(window.empty());

  Tool({"xdotool", "windowfocus", "--sync", window});
  Tool({"xdotool", "key", "--clearmodifiers", "alt+f", "sleep", "0.4", "key", "d", "sleep", "0.4", "key", "e"});
  const std::string sheet = WaitForWindow("^E-mail$");
  ASSERT_FALSE(sheet.empty()) << "no send sheet";
  // The typed name replaces the proposed one; it is cut at its first ".".
  Tool({"xdotool", "windowfocus", "--sync", sheet, "sleep", "0.3", "type", "--delay", "20",
        "my \"best\" $(plan).old"});
  Tool({"xdotool", "key", "Return"});

  for (int i = 0; i < 250 && !std::filesystem::exists(recorder + ".done"); ++i) std::this_thread::sleep_for(40ms);
  const std::string bytes = ReadWholeFile(recorder + ".args");
  std::vector<std::string> args;
  for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
    args.push_back(bytes.substr(start, end - start));
  const std::string name = "my \"best\" $(plan).pdf";
  const std::string copy = dir_ + "/home/Temp/" + name;
  EXPECT_EQ(args, (std::vector<std::string>{"--subject", name, "--body", "Attachment: " + name, "--attach", copy}));
  Drawing back;
  EXPECT_TRUE(ImportFile(back, copy));
  EXPECT_EQ(back.Count(), 1);
  // One send, not a second one behind it.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(ReadWholeFile(recorder + ".args"), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ + "/home/Temp"), {}), 1);

  Tool({"xdotool", "windowfocus", "--sync", window});
  EXPECT_EQ(QuitWithCtrlQ(), std::optional<int>(0));
}

}  // namespace
}  // namespace zel
