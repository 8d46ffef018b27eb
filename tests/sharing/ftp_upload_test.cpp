// Uploads against a real FTP server on loopback (pyftpdlib, started and
// stopped by each test): the files arrive byte for byte, the status and
// count lines and the result file tell what happened, and the faults a
// server can throw at the client (a wrong password, a reset during a
// transfer, silence) end in a failure within the time-out while the
// window's pump keeps running.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sharing/ftp_client.h"
#include "sharing/ftp_server_fixture.h"
#include "sharing/ftp_upload.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::FtpServer;
using testing::PatternBytes;
using testing::ReadWholeFile;
using testing::ScratchDir;
using testing::WriteWholeFile;

// Records what the window would show; onPump may press Cancel.
class RecordingScreen final : public FtpUploadScreen {
 public:
  // A status is appended only when it differs from the last one recorded, so statuses lists the
  // distinct steps in order, while percents keeps every call, repeats included.
  void ShowState(const FtpUploadState& state) override {
    if (statuses.empty() || statuses.back() != state.status) statuses.push_back(state.status);
    percents.push_back(state.percent);
  }
  // Called from inside Run, so onPump can act on the running upload between its steps, for example
  // by calling Cancel.
  void Pump() override {
    ++pumps;
    if (onPump) onPump();
  }
  std::vector<std::string> statuses;
  std::vector<int> percents;
  int pumps = 0;
  std::function<void()> onPump;
};

// Each test gets its own scratch folder, a server that is stopped when the fixture goes, and a
// fresh recorder.
class FtpUploadTest : public ::testing::Test {
 protected:
  // files holds up to two pairs of a name in the scratch folder and its remote name; the first
  // pair becomes job.first, the second job.second, and the result file goes into the scratch
  // folder.
  FtpUploadJob Job(int port, std::vector<std::pair<std::string, std::string>> files) {
    FtpUploadJob job;
    job.server = "127.0.0.1";
    job.port = port;
    job.user = "zel";
    job.password = "secret";
    job.resultPath = local_ / "Tolo.ftp";
    job.timeout = 2s;
    // The server speaks clear text only; TLS has its own tests.
    job.clearText = ClearTextChoice::kAllow;
    if (!files.empty()) job.first = {local_ / files[0].first, files[0].second};
    if (files.size() > 1) job.second = {local_ / files[1].first, files[1].second};
    return job;
  }
  std::string Result() { return ReadWholeFile(local_ / "Tolo.ftp"); }

  ScratchDir local_;
  FtpServer server_;
  RecordingScreen screen_;
};

// Two runs go against one server. The metafile ends in CR LF, LF and CR bytes, so any line-end
// translation would show in the byte comparison.
TEST_F(FtpUploadTest, OneAndTwoFilesArriveByteForByte) {
  const int port = server_.Start();
  ASSERT_GT(port, 0);
  const std::string picture = PatternBytes(300000, 1);
  const std::string metafile = PatternBytes(4321, 2) + "\r\n\n\r";
  WriteWholeFile(local_ / "plan.jpg", picture);
  WriteWholeFile(local_ / "plan.emf", metafile);

  FtpUpload one(Job(port, {{"plan.jpg", "one.jpg"}}), screen_);
  EXPECT_TRUE(one.Run()) << one.detail();
  EXPECT_EQ(one.state().status, "FTP Succeeded.");
  EXPECT_EQ(one.state().count, "1 file uploaded.");
  EXPECT_EQ(one.state().percent, 100);
  EXPECT_EQ(server_.Stored("one.jpg"), picture);
  EXPECT_EQ(Result(), "&ftp=true");

  FtpUpload two(Job(port, {{"plan.emf", "two.emf"}, {"plan.jpg", "two.jpg"}}), screen_);
  EXPECT_TRUE(two.Run()) << two.detail();
  EXPECT_EQ(two.state().count, "2 files uploaded.");
  EXPECT_EQ(server_.Stored("two.emf"), metafile);
  EXPECT_EQ(server_.Stored("two.jpg"), picture);
  EXPECT_EQ(Result(), "&ftp=true");
  // std::search needs these as one unbroken run, and ShowState drops repeats, so no other distinct
  // status may come between them; after "Uploading [plan.jpg]..." the next one must be "FTP
  // Succeeded.".
  const std::vector<std::string> steps = {"Connecting to FTP Server...", "Authorizing...", "Uploading [plan.emf]...",
                                          "[plan.emf] uploaded.", "Uploading [plan.jpg]...", "FTP Succeeded."};
  EXPECT_TRUE(std::search(screen_.statuses.begin(), screen_.statuses.end(), steps.begin(), steps.end()) !=
              screen_.statuses.end());
}

// A missing first file is skipped rather than failing the run. The second file, of zero bytes,
// still creates its remote file, and "sub/../empty.jpg" ends at the root as empty.jpg.
TEST_F(FtpUploadTest, OnlyTheSecondFileOrAnEmptyOne) {
  const int port = server_.Start();
  ASSERT_GT(port, 0);
  WriteWholeFile(local_ / "empty.jpg", "");
  FtpUpload run(Job(port, {{"missing.emf", "x.emf"}, {"empty.jpg", "sub/../empty.jpg"}}), screen_);
  EXPECT_TRUE(run.Run()) << run.detail();
  EXPECT_EQ(run.state().count, "1 file uploaded.");
  EXPECT_TRUE(server_.Exists("empty.jpg"));
  EXPECT_EQ(server_.Stored("empty.jpg"), "");
  EXPECT_FALSE(server_.Exists("x.emf"));
}

// With neither local file present, the run ends on the missing files and not on port 1, which only
// fills the field; the run is finished but writes no result file.
TEST_F(FtpUploadTest, NoLocalFileWritesNoResult) {
  FtpUpload run(Job(1, {{"missing.emf", "a"}, {"missing.jpg", "b"}}), screen_);
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.state().status, "Cannot find local files.");
  EXPECT_TRUE(run.state().finished);
  EXPECT_FALSE(std::filesystem::exists(local_ / "Tolo.ftp"));
}

// The wrong password must fail authorization, upload nothing and never appear in detail().
// Stopping the server then leaves the same port with no listener, which gives a connection
// failure.
TEST_F(FtpUploadTest, WrongPasswordAndRefusedConnection) {
  const int port = server_.Start();
  ASSERT_GT(port, 0);
  WriteWholeFile(local_ / "a.pdf", "%PDF-1.3\n");
  FtpUploadJob job = Job(port, {{"a.pdf", "a.pdf"}});
  job.password = "wrong";
  FtpUpload run(job, screen_);
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.state().status, "Authorization failed.");
  EXPECT_EQ(Result(), "&ftp=false");
  EXPECT_FALSE(server_.Exists("a.pdf"));
  EXPECT_EQ(run.detail().find("wrong"), std::string::npos) << "the password leaked into " << run.detail();

  server_.Stop();  // nobody listens on the port any more
  FtpUpload refused(Job(port, {{"a.pdf", "a.pdf"}}), screen_);
  EXPECT_FALSE(refused.Run());
  EXPECT_EQ(refused.state().status, "Connection failed.");
  EXPECT_EQ(Result(), "&ftp=false");
}

// With the server started with --drop-after, the 20 MB upload must fail with "transfer broke off"
// in its detail, and the server keeps fewer bytes than were sent.
TEST_F(FtpUploadTest, AResetDuringTheTransferIsAFailureDespite226) {
  const int port = server_.Start({"--drop-after", "1000000"});
  ASSERT_GT(port, 0);
  WriteWholeFile(local_ / "big.pdf", PatternBytes(20 * 1000 * 1000));
  FtpUpload run(Job(port, {{"big.pdf", "big.pdf"}}), screen_);
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.state().status, "FTP Failed.");
  EXPECT_NE(run.detail().find("transfer broke off"), std::string::npos) << run.detail();
  EXPECT_TRUE(run.state().finished && !run.state().succeeded);
  EXPECT_EQ(Result(), "&ftp=false");
  EXPECT_LT(ReadWholeFile(server_.root() + "/big.pdf").size(), 20u * 1000 * 1000);
}

// With --mute-stor and a one-second time-out, the run must fail with "timed out" within ten
// seconds, and Pump must have been called more than 20 times during the wait.
TEST_F(FtpUploadTest, ASilentServerTimesOutWhileThePumpRuns) {
  const int port = server_.Start({"--mute-stor"});
  ASSERT_GT(port, 0);
  WriteWholeFile(local_ / "a.pdf", "data");
  FtpUploadJob job = Job(port, {{"a.pdf", "a.pdf"}});
  job.timeout = 1s;
  FtpUpload run(job, screen_);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run.Run());
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.state().status, "FTP Failed.");
  EXPECT_NE(run.detail().find("timed out"), std::string::npos) << run.detail();
  EXPECT_LT(took, 10s);
  // The window was pumped all along: at least every 25 ms of the second.
  EXPECT_GT(screen_.pumps, 20);
  EXPECT_EQ(Result(), "&ftp=false");
}

// A listener that accepts connections into its backlog and never says a
// word: not even a greeting.
class MuteListener {
 public:
  // The socket listens but never accepts, so connections complete into the backlog of 4 and no
  // byte ever comes back. port_ stays 0 when any step fails, which the test asserts against.
  MuteListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(fd_, 4) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~MuteListener() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The time-out is 20 s and Cancel is pressed on the tenth pump. Ending in under 5 s with "FTP
// Canceled." shows that the cancel, not the time-out, ended the wait for the greeting.
TEST_F(FtpUploadTest, CancelWhileWaitingForAGreeting) {
  MuteListener mute;
  ASSERT_GT(mute.port(), 0);
  WriteWholeFile(local_ / "a.pdf", "data");
  FtpUploadJob job = Job(mute.port(), {{"a.pdf", "a.pdf"}});
  job.timeout = 20s;
  FtpUpload run(job, screen_);
  screen_.onPump = [&] {
    if (screen_.pumps == 10) run.Cancel();
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run.Run());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(run.state().status, "FTP Canceled.");
  EXPECT_EQ(Result(), "&ftp=false");
}

// Cancel is pressed once the second file is past 10 percent. The first file still counts as
// uploaded, yet the result is false and "Upload aborted by user." was shown.
TEST_F(FtpUploadTest, CancelDuringTheSecondFileThenRetrySendsBoth) {
  const int port = server_.Start();
  ASSERT_GT(port, 0);
  const std::string first = PatternBytes(100000, 3);
  const std::string second = PatternBytes(3000000, 4);
  WriteWholeFile(local_ / "plan.emf", first);
  WriteWholeFile(local_ / "plan.jpg", second);
  FtpUpload run(Job(port, {{"plan.emf", "plan.emf"}, {"plan.jpg", "plan.jpg"}}), screen_);
  screen_.onPump = [&] {
    if (run.state().status == "Uploading [plan.jpg]..." && run.state().percent > 10) run.Cancel();
  };
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.state().status, "FTP Canceled.");
  EXPECT_EQ(run.state().count, "1 file uploaded.");
  EXPECT_TRUE(run.state().finished && !run.state().succeeded);  // Retry is offered
  EXPECT_EQ(Result(), "&ftp=false");
  EXPECT_TRUE(std::find(screen_.statuses.begin(), screen_.statuses.end(), "Upload aborted by user.") !=
              screen_.statuses.end());

  // Retry: both files again, from the start.
  std::filesystem::remove(server_.root() + "/plan.emf");
  // Cleared first, or the retry would cancel itself again at the same point.
  screen_.onPump = nullptr;
  // Reset brings the count and percent back to zero. plan.emf was removed from the server, so the
  // checks below prove that the retry sent both files again.
  run.Reset();
  EXPECT_EQ(run.state().count, "0 files uploaded.");
  EXPECT_EQ(run.state().percent, 0);
  EXPECT_TRUE(run.Run()) << run.detail();
  EXPECT_EQ(run.state().count, "2 files uploaded.");
  EXPECT_EQ(server_.Stored("plan.emf"), first);
  EXPECT_EQ(server_.Stored("plan.jpg"), second);
  EXPECT_EQ(Result(), "&ftp=true");
}

TEST_F(FtpUploadTest, AHundredMegabytesWithRisingProgress) {
  const int port = server_.Start();
  ASSERT_GT(port, 0);
  // 100u * 1000 * 1000 is unsigned arithmetic giving 100,000,000 bytes, and the time-out is raised
  // to 30 s for it.
  const std::string bytes = PatternBytes(100u * 1000 * 1000, 7);
  WriteWholeFile(local_ / "large.pdf", bytes);
  FtpUploadJob job = Job(port, {{"large.pdf", "large.pdf"}});
  job.timeout = 30s;
  FtpUpload run(job, screen_);
  EXPECT_TRUE(run.Run()) << run.detail();
  // EXPECT_TRUE on == keeps a mismatch from printing both 100 MB strings.
  EXPECT_TRUE(server_.Stored("large.pdf") == bytes);
  // Progress never goes back, shows exactly 50 at least once and ends at 100.
  EXPECT_TRUE(std::is_sorted(screen_.percents.begin(), screen_.percents.end()));
  EXPECT_GT(std::count(screen_.percents.begin(), screen_.percents.end(), 50), 0);
  EXPECT_EQ(screen_.percents.back(), 100);
}

// The client on its own: commands that would smuggle a second command in
// are refused before anything is sent.
TEST(FtpClient, RefusesLineBreaksInArguments) {
  FtpServer server;
  const int port = server.Start();
  ASSERT_GT(port, 0);
  FtpClient client;
  client.SetTimeout(2s);
  ASSERT_TRUE(client.Connect("127.0.0.1", port)) << client.lastError();
  EXPECT_EQ(client.lastResult(), 220);
  // A CR LF in the user and a bare LF in the password are both refused with "line break" in the
  // error, and the correct LogIn after them still succeeds on the same connection.
  EXPECT_FALSE(client.LogIn("zel\r\nDELE x", "secret"));
  EXPECT_FALSE(client.LogIn("zel", "secret\nDELE x"));
  EXPECT_NE(client.lastError().find("line break"), std::string::npos);
  ASSERT_TRUE(client.LogIn("zel", "secret")) << client.lastError();
  ScratchDir dir;
  WriteWholeFile(dir / "f", "x");
  client.SetImageType();
  // A remote name with CR LF is refused while "ok" is stored; a missing local file gives
  // kLocalFileFailed instead of a server reply code.
  EXPECT_FALSE(client.Store(dir / "f", "a\r\nDELE b"));
  EXPECT_TRUE(client.Store(dir / "f", "ok"));
  EXPECT_FALSE(client.Store(dir / "missing", "m"));
  EXPECT_EQ(client.lastResult(), FtpClient::kLocalFileFailed);
  EXPECT_TRUE(client.Quit());
  EXPECT_EQ(client.lastResult(), 221);
  EXPECT_TRUE(server.Exists("ok"));
}

}  // namespace
}  // namespace zel
