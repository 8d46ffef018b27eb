// A request file drives the editor on a real X server (Xvfb): it opens the
// drawing the request names, "Export Bitmap..." writes the outputs exactly
// as named, uploads them to an FTP server on loopback (pyftpdlib) and the
// program ends by itself. A changed request file is not exported. Xvfb,
// xdotool and python3-pyftpdlib come from the install script.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "interchange/file_dispatch.h"
#include "interchange/picture/picture_decoder.h"
#include "model/dib.h"
#include "model/shape.h"
#include "sharing/ftp_server_fixture.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::FtpServer;
using testing::ReadWholeFile;
using testing::Spawn;
using testing::Spawned;
using testing::WriteWholeFile;

// What ExportFile says about metafiles in this build ("" when it writes them).
std::string MetafileExportMessage(const std::string& dir) {
  Drawing d;
  d.Add(MakeRectangle(RectF{0, 10, 0, 10}));
  const bool ok = ExportFile(d, dir + "/probe.emf", 0, -1, -1);
  std::filesystem::remove(dir + "/probe.emf");
  return ok ? std::string() : std::string(d.LastError().begin(), d.LastError().end());
}

class RequestFlowTest : public testing::XServerTest {
 protected:
  RequestFlowTest() : XServerTest("/tmp/zel-request-XXXXXX") {}

  // Two selected rectangles spanning 800 x 400.
  void WriteDrawing(const std::string& path) {
    Drawing d;
    d.SetPageSize(1480, 2100);
    d.Add(MakeRectangle(RectF{-400, 0, -200, 200}));
    d.Add(MakeRectangle(RectF{100, 400, -100, 100}));
    ASSERT_TRUE(SavePdf(path, d));
  }

  std::string Request(int port, int size) {
    return "filename=plan\nopenfile=" + dir_ + "/drawing.pdf\nsavelocation=" + dir_ + "/out/\nprintlocation=" + dir_ +
           "/print/\nsize=" + std::to_string(size) + "\nFile Type = .PDF\nftpserver=127.0.0.1:" +
           std::to_string(port) + "\nusername=zel\npassword=secret\nftpcleartext=1\n";
  }

  // The folders, the drawing and the request file; then the editor, which
  // opens the request's drawing. Its window, or empty.
  std::string StartWithRequest(int port, int size) {
    std::filesystem::create_directories(dir_ + "/home");
    std::filesystem::create_directories(dir_ + "/out");
    std::filesystem::create_directories(dir_ + "/print");
    WriteDrawing(dir_ + "/drawing.pdf");
    WriteWholeFile(dir_ + "/home/Tolo.ini", Request(port, size));
    StartEditor();
    return HasFailure() ? std::string() : WaitForWindow("^drawing\\.pdf - Orvane Draw 3$");
  }

  // The request export up to the upload window: the start, "Export
  // Bitmap...", and the box of a build without the metafile writer.
  void StartRequestExport(int port, int size) {
    const std::string window = StartWithRequest(port, size);
    ASSERT_FALSE(window.empty()) << "the request's openfile was not opened";
    ExportBitmap(window);
    if (!MetafileExportMessage(dir_).empty()) PressReturnIn("^Orvane Draw 3$");
  }

  void StartEditor() {
    const Spawned z = Spawn({ZEL_PROGRAM}, Env());
    ASSERT_GE(z.pid, 0) << std::strerror(z.error);
    zel_ = z.pid;
  }

  // "Export Bitmap..." of the File menu, by keyboard.
  void ExportBitmap(const std::string& window) {
    Tool({"xdotool", "windowfocus", "--sync", window});
    Tool({"xdotool", "key", "--clearmodifiers", "alt+f", "sleep", "0.4", "key", "b"});
  }

  // Return to the window titled exactly so, once it shows.
  void PressReturnIn(const std::string& title) {
    const std::string box = WaitForWindow(title);
    ASSERT_FALSE(box.empty()) << "no window " << title;
    Tool({"xdotool", "windowfocus", "--sync", box, "sleep", "0.2", "key", "Return"});
  }

  bool WaitForFileContent(const std::string& path, const std::string& content) {
    for (auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;) {
      if (ReadWholeFile(path) == content) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
};

TEST_F(RequestFlowTest, ExportsUploadsAndEnds) {
  if (server_ <= 0) return;
  FtpServer ftp;
  const int port = ftp.Start();
  ASSERT_GT(port, 0);
  // The request's drawing is open.
  const std::string window = StartWithRequest(port, 300);
  ASSERT_FALSE(window.empty()) << "the request's openfile was not opened";
  ExportBitmap(window);
  const std::string emfMessage = MetafileExportMessage(dir_);
  // A build without the metafile writer says so in a box, and goes on.
  if (!emfMessage.empty()) PressReturnIn("^Orvane Draw 3$");

  // The upload ran in its window; Close ends it and then the program.
  ASSERT_TRUE(WaitForFileContent(dir_ + "/home/Tolo.ftp", "&ftp=true")) << ReadWholeFile(dir_ + "/home/Tolo.ftp");
  PressReturnIn("^FTP Uploading$");
  const std::optional<int> status = testing::WaitForExit(zel_, 20s);
  ASSERT_TRUE(status.has_value()) << "the program did not end after the request";
  zel_ = -1;
  EXPECT_EQ(*status, 0);

  // The outputs, named exactly as asked.
  DibImage picture;
  PictureError error;
  ASSERT_TRUE(LoadPictureFile(dir_ + "/print/plan.jpg", &picture, &error));
  EXPECT_EQ(picture.header.width, 300);
  EXPECT_EQ(std::abs(picture.header.height), 150);
  Drawing typed;
  EXPECT_TRUE(ImportFile(typed, dir_ + "/out/plan.pdf"));
  EXPECT_EQ(typed.Count(), 2);
  EXPECT_EQ(std::filesystem::exists(dir_ + "/out/plan.emf"), emfMessage.empty());
  EXPECT_EQ(ftp.Stored("plan.jpg"), ReadWholeFile(dir_ + "/print/plan.jpg"));
  EXPECT_EQ(ftp.Exists("plan.emf"), emfMessage.empty());
  // The document was not renamed to an output and never became a copy.
  EXPECT_EQ(ReadWholeFile(dir_ + "/drawing.pdf").substr(0, 5), "%PDF-");
}

// A server that goes silent after the login: the upload window answers
// Cancel at once, long before the 30 s time-out, and the program ends.
TEST_F(RequestFlowTest, CancelReachesAWindowWaitingForASilentServer) {
  if (server_ <= 0) return;
  FtpServer ftp;
  const int port = ftp.Start({"--mute-stor"});
  ASSERT_GT(port, 0);
  StartRequestExport(port, 100);
  if (HasFatalFailure()) return;
  // The upload has started (the false line) and waits for the server.
  ASSERT_TRUE(WaitForFileContent(dir_ + "/home/Tolo.ftp", "&ftp=false"));
  std::this_thread::sleep_for(1s);
  const auto start = std::chrono::steady_clock::now();
  PressReturnIn("^FTP Uploading$");  // Cancel has the focus while it runs
  std::this_thread::sleep_for(500ms);
  PressReturnIn("^FTP Uploading$");  // then Close
  const std::optional<int> status = testing::WaitForExit(zel_, 20s);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  zel_ = -1;
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(ReadWholeFile(dir_ + "/home/Tolo.ftp"), "&ftp=false");
  EXPECT_FALSE(ftp.Exists("plan.jpg"));
}

// A port nobody listens on yet.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

// No server at first: the upload fails; once the server is up, Retry
// sends the file.
TEST_F(RequestFlowTest, RetryAfterAFailedConnection) {
  if (server_ <= 0) return;
  const int port = FreePort();
  ASSERT_GT(port, 0);
  StartRequestExport(port, 100);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitForFileContent(dir_ + "/home/Tolo.ftp", "&ftp=false"));
  FtpServer ftp;
  ASSERT_EQ(ftp.Start({"--port", std::to_string(port)}), port);
  // Close has the focus after the failure; Retry is the button before it.
  const std::string upload = WaitForWindow("^FTP Uploading$");
  ASSERT_FALSE(upload.empty());
  std::this_thread::sleep_for(500ms);
  Tool({"xdotool", "windowfocus", "--sync", upload, "sleep", "0.2", "key", "shift+Tab", "sleep", "0.2", "key",
        "Return"});
  ASSERT_TRUE(WaitForFileContent(dir_ + "/home/Tolo.ftp", "&ftp=true"));
  EXPECT_EQ(ftp.Stored("plan.jpg"), ReadWholeFile(dir_ + "/print/plan.jpg"));
  PressReturnIn("^FTP Uploading$");
  const std::optional<int> status = testing::WaitForExit(zel_, 20s);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  zel_ = -1;
  EXPECT_EQ(*status, 0);
}

TEST_F(RequestFlowTest, AChangedRequestAsksAndWritesNothing) {
  if (server_ <= 0) return;
  const std::string window = StartWithRequest(1, 300);
  ASSERT_FALSE(window.empty());
  WriteWholeFile(dir_ + "/home/Tolo.ini", Request(1, 200));
  ExportBitmap(window);
  // "Restart application?": Yes re-reads the request and opens its drawing.
  PressReturnIn("^Orvane Draw 3$");
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/out"));
  EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/print"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/home/Tolo.ftp"));
  // The program goes on; it ends on Ctrl+Q.
  EXPECT_EQ(WaitForWindow("^drawing\\.pdf - Orvane Draw 3$"), window);
  Tool({"xdotool", "windowfocus", "--sync", window});
  EXPECT_EQ(QuitWithCtrlQ(), std::optional<int>(0));
}

}  // namespace
}  // namespace zel
