// The client against scripted servers on loopback, for the valid but
// unusual replies a real server rarely sends: a greeting of several lines
// with an inner line that looks like an end, STOR answered 125 and
// completed with 250, a login without a password step, a completion that
// reports an error, a connection closed in the middle of a reply.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sharing/ftp_client.h"
#include "sharing/ftp_server_fixture.h"
#include "sharing/ftp_upload.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::ListenOnLoopback;
using testing::ScratchDir;
using testing::WriteWholeFile;

void SendText(int fd, const std::string& s) {
  if (!s.empty()) (void)!::send(fd, s.data(), s.size(), MSG_NOSIGNAL);
}

// One line from the client without its CR LF; false when it closed.
bool ReadLine(int fd, std::string& line) {
  line.clear();
  char c;
  while (::recv(fd, &c, 1, 0) == 1) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line += c;
  }
  return false;
}

// Serves one session: the greeting, then for each command the client
// sends, the reply of the script's next entry. "AUTH TLS" is refused
// without using an entry. "PASV" opens a data listener on 127.0.0.1 and
// names it with `passiveHost`; a STOR reply starting with 1 reads the data
// connection to its end and then sends `completion`.
class ScriptedServer {
 public:
  ScriptedServer(std::string greeting, std::vector<std::string> replies, std::string completion = "",
                 std::string passiveHost = "127,0,0,1")
      : greeting_(std::move(greeting)),
        replies_(std::move(replies)),
        completion_(std::move(completion)),
        passiveHost_(std::move(passiveHost)) {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedServer() {
    ::shutdown(listener_, SHUT_RDWR);
    Wait();
    ::close(listener_);
  }
  int port() const { return port_; }
  // The end of the session; after it the records below are complete.
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }
  std::vector<std::string> commands;
  std::string data;

 private:
  void Serve() {
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    SendText(fd, greeting_);
    int dataListener = -1;
    std::string line;
    for (const std::string& reply : replies_) {
      if (!ReadLine(fd, line)) break;
      commands.push_back(line);
      if (line == "AUTH TLS") {
        commands.pop_back();
        SendText(fd, "502 Not here\r\n");
        if (!ReadLine(fd, line)) break;
        commands.push_back(line);
      }
      if (line == "PASV") {
        int port = 0;
        dataListener = ListenOnLoopback(port);
        SendText(fd, "227 Entering Passive Mode (" + passiveHost_ + "," + std::to_string(port / 256) + "," +
                         std::to_string(port % 256) + ")\r\n");
        continue;
      }
      SendText(fd, reply);
      if (line.rfind("STOR ", 0) == 0 && reply[0] == '1' && dataListener >= 0) {
        const int d = ::accept(dataListener, nullptr, nullptr);
        char buf[4096];
        for (ssize_t n; (n = ::recv(d, buf, sizeof buf, 0)) > 0;) data.append(buf, size_t(n));
        ::close(d);
        SendText(fd, completion_);
      }
    }
    // Let the client read what it was sent, then hang up.
    std::this_thread::sleep_for(100ms);
    if (dataListener >= 0) ::close(dataListener);
    ::close(fd);
  }

  std::string greeting_;
  std::vector<std::string> replies_;
  std::string completion_;
  std::string passiveHost_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(FtpDialogue, UnusualButValidRepliesUploadTheFile) {
  ScratchDir dir;
  WriteWholeFile(dir / "a.pdf", "%PDF-1.3 body\r\n");
  ScriptedServer server("220-Welcome\r\n220Not the end\r\n 220 neither\r\n220 Ready\r\n",
                        {"331 Password\r\n", "230-Hello\n230 Logged in\n", "200 Type\r\n", "", "125 Go\r\n"},
                        "250 Stored\r\n");
  ASSERT_GT(server.port(), 0);
  {
    FtpClient client;
    client.SetTimeout(2s);
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port())) << client.lastError();
    EXPECT_EQ(client.lastReply(), "220-Welcome\r\n220Not the end\r\n 220 neither\r\n220 Ready\r\n");
    ASSERT_TRUE(client.LogIn("zel", "pw")) << client.lastError();
    client.SetImageType();
    EXPECT_TRUE(client.Store(dir / "a.pdf", "dir/a.pdf")) << client.lastError();
    EXPECT_EQ(client.lastResult(), 250);
  }
  server.Wait();
  EXPECT_EQ(server.commands, (std::vector<std::string>{"USER zel", "PASS pw", "TYPE I", "PASV", "STOR dir/a.pdf"}));
  EXPECT_EQ(server.data, "%PDF-1.3 body\r\n");
}

TEST(FtpDialogue, FailuresEndTheStepWithTheirStatus) {
  ScratchDir dir;
  WriteWholeFile(dir / "a.pdf", "x");
  struct Case {
    const char* name;
    std::string greeting;
    std::vector<std::string> replies;
    std::string completion;
    const char* status;
  } cases[] = {
      {"no password step", "220 Hi\r\n", {"230 Welcome\r\n"}, "", "Authorization failed."},
      {"closed inside the greeting", "220-Hello\r\n", {}, "", "Connection failed."},
      {"not a greeting", "421 Busy\r\n", {}, "", "Connection failed."},
      {"completion reports an error", "220 Hi\r\n",
       {"331 P\r\n", "230 OK\r\n", "200 T\r\n", "", "150 Go\r\n"}, "451 Disk full\r\n", "FTP Failed."},
      {"STOR refused", "220 Hi\r\n", {"331 P\r\n", "230 OK\r\n", "200 T\r\n", "", "553 No\r\n"}, "",
       "FTP Failed."},
      {"closed after STOR", "220 Hi\r\n", {"331 P\r\n", "230 OK\r\n", "200 T\r\n", ""}, "", "FTP Failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.greeting, c.replies, c.completion);
    ASSERT_GT(server.port(), 0);
    FtpUploadJob job;
    job.server = "127.0.0.1";
    job.port = server.port();
    job.user = "zel";
    job.password = "pw";
    job.first = {dir / "a.pdf", "a.pdf"};
    job.timeout = 3s;
    job.clearText = ClearTextChoice::kAllow;
    testing::QuietScreen screen;
    FtpUpload run(job, screen);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(run.state().status, c.status) << run.detail();
    // Each ends on what the server did, not on the time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << run.detail();
  }
}

// A hostile passive reply names another host (here 127.0.0.2, where
// nothing listens): the data still goes to the server the control
// connection reached, at the port of the reply.
TEST(FtpDialogue, ThePassiveReplyCannotSendTheUploadElsewhere) {
  ScratchDir dir;
  WriteWholeFile(dir / "a.pdf", "drawing bytes");
  ScriptedServer server("220 Hi\r\n", {"331 P\r\n", "230 OK\r\n", "200 T\r\n", "", "150 Go\r\n"},
                        "226 Stored\r\n", "127,0,0,2");
  ASSERT_GT(server.port(), 0);
  {
    FtpClient client;
    client.SetTimeout(2s);
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port())) << client.lastError();
    ASSERT_TRUE(client.LogIn("zel", "pw")) << client.lastError();
    client.SetImageType();
    EXPECT_TRUE(client.Store(dir / "a.pdf", "a.pdf")) << client.lastError();
  }
  server.Wait();
  EXPECT_EQ(server.data, "drawing bytes");
}

}  // namespace
}  // namespace zel
