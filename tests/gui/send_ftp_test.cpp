// File > Send > Ftp... on a real X server (Xvfb) to a loopback server that
// does not offer TLS: the program asks before the password would go out
// in clear text; "No" sends nothing (the server never sees PASS), and the
// answer is kept in the settings, so the next send to that server does not
// ask again. With "Secure (TLS)" ticked nobody is asked and nothing sent.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "model/shape.h"
#include "sharing/ftp_server_fixture.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::FtpServer;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

class SendFtpTest : public testing::XServerTest {
 protected:
  SendFtpTest() : XServerTest("/tmp/zel-ftp-gui-XXXXXX") {}

  // File > Send > Ftp..., then OK on the sheet the settings filled in.
  void SendWithTheStoredAccount(const std::string& window) {
    Tool({"xdotool", "windowfocus", "--sync", window});
    Tool({"xdotool", "key", "--clearmodifiers", "alt+f", "sleep", "0.4", "key", "d", "sleep", "0.4", "key", "f"});
    const std::string sheet = WaitForWindow("^Ftp$");
    ASSERT_FALSE(sheet.empty()) << "no send sheet";
    Tool({"xdotool", "windowfocus", "--sync", sheet, "sleep", "0.3", "key", "Return"});
  }

  bool WaitForFileContent(const std::string& path, const std::string& content) {
    for (auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;) {
      if (ReadWholeFile(path) == content) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // The stored account names the loopback server (and ticks "Secure
  // (TLS)" when asked to); the editor shows a drawing. Its window.
  std::string StartWithAccount(int port, bool secure) {
    std::filesystem::create_directories(dir_ + "/config");
    ::chmod((dir_ + "/config").c_str(), 0700);
    char portValue[16];
    std::snprintf(portValue, sizeof portValue, "%08x", unsigned(port));
    WriteWholeFile(dir_ + "/config/settings",
                   "FtpServer=\"127.0.0.1\"\nFtpUsername=\"zel\"\nPwd=\"secret\"\nFtpPort=dword:" +
                       std::string(portValue) + "\nFtpSecure=dword:0000000" + (secure ? "1" : "0") + "\n");
    ::chmod((dir_ + "/config/settings").c_str(), 0600);
    Drawing d;
    d.SetPageSize(1480, 2100);
    d.Add(MakeRectangle(RectF{-300, 300, -200, 200}));
    if (!SavePdf(dir_ + "/site.pdf", d)) return std::string();
    return StartEditor({ZEL_PROGRAM, dir_ + "/site.pdf"}, "^site\\.pdf - Orvane Draw 3$");
  }

  // The upload window's Close (it has the focus once the upload ended).
  void CloseTheUploadWindow() {
    const std::string upload = WaitForWindow("^FTP Uploading$");
    ASSERT_FALSE(upload.empty());
    std::this_thread::sleep_for(500ms);
    Tool({"xdotool", "windowfocus", "--sync", upload, "sleep", "0.2", "key", "Return"});
  }
};

TEST_F(SendFtpTest, AServerWithoutTlsIsAskedAboutOnce) {
  if (server_ <= 0) return;
  const std::string log = dir_ + "/ftp.log";
  FtpServer ftp;
  const int port = ftp.Start({"--log", log});
  ASSERT_GT(port, 0);
  const std::string window = StartWithAccount(port, false);
  ASSERT_FALSE(window.empty());

  SendWithTheStoredAccount(window);
  if (HasFatalFailure()) return;
  const std::string question = WaitForWindow("^Orvane Draw 3$");
  ASSERT_FALSE(question.empty()) << "no question before clear text";
  Tool({"xdotool", "windowfocus", "--sync", question, "sleep", "0.2", "key", "Escape"});  // No
  ASSERT_TRUE(WaitForFileContent(dir_ + "/home/Tolo.ftp", "&ftp=false"));
  CloseTheUploadWindow();
  EXPECT_NE(ReadWholeFile(log).find("<- AUTH TLS"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(log).find("<- PASS"), std::string::npos);
  EXPECT_NE(ReadWholeFile(dir_ + "/config/settings").find("FtpServerNotes=\"refuse 127.0.0.1:" + std::to_string(port)),
            std::string::npos);

  // Again: the kept answer decides, nobody is asked.
  std::filesystem::remove(dir_ + "/home/Tolo.ftp");
  SendWithTheStoredAccount(window);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitForFileContent(dir_ + "/home/Tolo.ftp", "&ftp=false"));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Tool({"xdotool", "search", "--name", "^Orvane Draw 3$"}), "");
  CloseTheUploadWindow();
  EXPECT_EQ(ReadWholeFile(log).find("<- PASS"), std::string::npos);
  EXPECT_FALSE(ftp.Exists("site.pdf"));

  Tool({"xdotool", "windowfocus", "--sync", window});
  EXPECT_EQ(QuitWithCtrlQ(), std::optional<int>(0));
}

// "Secure (TLS)" ticked: the same server is refused without a question,
// before the user is named.
TEST_F(SendFtpTest, TheSecureBoxSendsNothingWithoutTls) {
  if (server_ <= 0) return;
  const std::string log = dir_ + "/ftp.log";
  FtpServer ftp;
  const int port = ftp.Start({"--log", log});
  ASSERT_GT(port, 0);
  const std::string window = StartWithAccount(port, true);
  ASSERT_FALSE(window.empty());
  SendWithTheStoredAccount(window);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitForFileContent(dir_ + "/home/Tolo.ftp", "&ftp=false"));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Tool({"xdotool", "search", "--name", "^Orvane Draw 3$"}), "");
  CloseTheUploadWindow();
  EXPECT_NE(ReadWholeFile(log).find("<- AUTH TLS"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(log).find("<- USER"), std::string::npos);
  EXPECT_FALSE(ftp.Exists("site.pdf"));
  Tool({"xdotool", "windowfocus", "--sync", window});
  EXPECT_EQ(QuitWithCtrlQ(), std::optional<int>(0));
}

}  // namespace
}  // namespace zel
