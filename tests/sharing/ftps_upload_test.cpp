// Uploads over TLS against a real server on loopback (pyftpdlib with
// pyOpenSSL) holding certificates the test makes: the files arrive byte for
// byte with both connections in TLS; a certificate that does not verify is
// refused with its cause and nothing that names the user is sent; a server
// without TLS gets the password only when the user or the job allows it,
// asked once per server, and never once it was seen speaking TLS; a data
// connection that breaks off is a failure.
#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sharing/ftp_client.h"
#include "sharing/ftp_server_fixture.h"
#include "sharing/ftp_upload.h"
#include "sharing/tls_fixture.h"
#include "view/fake_view_host.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::CapturingRelay;
using testing::FtpServer;
using testing::PatternBytes;
using testing::ReadWholeFile;
using testing::ScratchDir;
using testing::TestCertificates;
using testing::WriteWholeFile;

// Answers the clear-text question as told and counts the questions;
// records the percentages shown, and onPump may press Cancel.
class AskingScreen final : public FtpUploadScreen {
 public:
  void ShowState(const FtpUploadState& state) override { percents.push_back(state.percent); }
  void Pump() override {
    if (onPump) onPump();
  }
  bool AllowClearText(const std::string& server) override {
    asked.push_back(server);
    return answer;
  }
  bool answer = false;
  std::vector<std::string> asked;
  std::vector<int> percents;
  std::function<void()> onPump;
};

class FtpsUploadTest : public ::testing::Test {
 protected:
  // A server with the named certificate of the test (none: no TLS) that
  // logs the commands it receives.
  int StartServer(const std::string& certificate, std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"--log", log_, "--password", kPassword});
    if (!certificate.empty()) extra.insert(extra.end(), {"--tls-cert", certs_ / certificate});
    return server_.Start(extra);
  }
  FtpUploadJob Job(const std::string& host, int port, const std::vector<std::string>& names) {
    FtpUploadJob job;
    job.server = host;
    job.port = port;
    job.user = "zel";
    job.password = kPassword;
    job.resultPath = local_ / "Tolo.ftp";
    job.timeout = 5s;
    job.caFile = certs_ / "ca.pem";
    if (!names.empty()) job.first = {local_ / names[0], names[0]};
    if (names.size() > 1) job.second = {local_ / names[1], names[1]};
    return job;
  }
  // The commands the server received, one a line.
  std::string ServerLog() const { return ReadWholeFile(log_); }
  bool ServerHeard(const std::string& command) const {
    return ServerLog().find("<- " + command) != std::string::npos;
  }

  static constexpr char kPassword[] = "Pa55-w0rd-only-in-TLS";
  TestCertificates certs_;
  ScratchDir local_;
  std::string log_ = local_ / "server.log";
  FtpServer server_;
  AskingScreen screen_;
};

TEST_F(FtpsUploadTest, OneAndTwoFilesArriveByteForByteOverTls) {
  const int port = StartServer("good.pem", {"--tls-required"});
  ASSERT_GT(port, 0);
  const std::string picture = PatternBytes(700000, 1);
  const std::string metafile = PatternBytes(4321, 2) + "\r\n\n\r";
  WriteWholeFile(local_ / "plan.jpg", picture);
  WriteWholeFile(local_ / "plan.emf", metafile);

  FtpUpload one(Job("localhost", port, {"plan.jpg"}), screen_);
  EXPECT_TRUE(one.Run()) << one.detail();
  EXPECT_EQ(one.state().count, "1 file uploaded.");
  EXPECT_TRUE(server_.Stored("plan.jpg") == picture);
  EXPECT_EQ(ReadWholeFile(local_ / "Tolo.ftp"), "&ftp=true");

  std::filesystem::remove(server_.root() + "/plan.jpg");
  FtpUpload two(Job("127.0.0.1", port, {"plan.emf", "plan.jpg"}), screen_);
  EXPECT_TRUE(two.Run()) << two.detail();
  EXPECT_EQ(two.state().status, "FTP Succeeded.");
  EXPECT_EQ(two.state().count, "2 files uploaded.");
  EXPECT_TRUE(server_.Stored("plan.emf") == metafile);
  EXPECT_TRUE(server_.Stored("plan.jpg") == picture);
  EXPECT_TRUE(screen_.asked.empty());
  // The server refuses USER and PASV without TLS, so both were in TLS.
  EXPECT_TRUE(ServerHeard("AUTH TLS"));
  EXPECT_TRUE(ServerHeard("PROT P"));

  // The client step by step: each data connection in TLS, resuming the
  // control connection's session.
  TlsClientContext context;
  ASSERT_TRUE(context.TrustCaFile(certs_ / "ca.pem")) << context.error();
  FtpClient client;
  client.SetTimeout(5s);
  ASSERT_TRUE(client.Connect("localhost", port)) << client.lastError();
  ASSERT_TRUE(client.StartTls(context)) << client.lastError();
  ASSERT_TRUE(client.LogIn("zel", kPassword)) << client.lastError();
  ASSERT_TRUE(client.ProtectData()) << client.lastError();
  client.SetImageType();
  for (const char* name : {"a.emf", "b.emf"}) {
    ASSERT_TRUE(client.Store(local_ / "plan.emf", name)) << client.lastError();
    EXPECT_TRUE(client.lastDataSecure());
    EXPECT_TRUE(client.lastDataResumed()) << name;
    EXPECT_TRUE(server_.Stored(name) == metafile);
  }
  EXPECT_TRUE(client.Quit());
}

// Refused before the user is named, whether TLS was required or only
// tried; accepted once the right authority is trusted.
TEST_F(FtpsUploadTest, CertificatesThatDoNotVerifyAreRefusedWithTheirCause) {
  WriteWholeFile(local_ / "a.pdf", "drawing");
  struct Case {
    const char* certificate;
    const char* host;
    const char* trusted;  // besides the system's store
    const char* status;   // empty: accepted
  } cases[] = {
      {"selfsigned.pem", "localhost", "ca.pem", "The server's certificate is not trusted: self-signed certificate"},
      {"good.pem", "localhost", "", "The server's certificate is not trusted: unable to get local issuer certificate"},
      {"wronghost.pem", "localhost", "ca.pem", "The server's certificate is for another host, not localhost"},
      {"good.pem", "127.0.0.1", "ca.pem", ""},
      {"selfsigned.pem", "localhost", "selfsigned.crt", ""},
  };
  for (const Case& c : cases) {
    for (const bool required : {true, false}) {
      SCOPED_TRACE(std::string(c.certificate) + " as " + c.host + (required ? ", required" : ", tried"));
      std::filesystem::remove(log_);
      const int port = StartServer(c.certificate);
      ASSERT_GT(port, 0);
      FtpUploadJob job = Job(c.host, port, {"a.pdf"});
      job.caFile = *c.trusted ? certs_ / c.trusted : "";
      job.requireTls = required;
      FtpUpload run(job, screen_);
      const bool sent = run.Run();
      server_.Stop();
      if (*c.status) {
        EXPECT_FALSE(sent);
        EXPECT_EQ(run.state().status, c.status) << run.detail();
        EXPECT_EQ(ReadWholeFile(local_ / "Tolo.ftp"), "&ftp=false");
        EXPECT_FALSE(ServerHeard("USER")) << ServerLog();
        EXPECT_FALSE(ServerHeard("PASS")) << ServerLog();
      } else {
        EXPECT_TRUE(sent) << run.detail();
        EXPECT_EQ(ReadWholeFile(local_ / "Tolo.ftp"), "&ftp=true");
      }
    }
  }
  EXPECT_TRUE(screen_.asked.empty());
}

TEST_F(FtpsUploadTest, TheSystemStoreFollowsSslCertFile) {
  const int port = StartServer("good.pem");
  ASSERT_GT(port, 0);
  WriteWholeFile(local_ / "a.pdf", "drawing");
  FtpUploadJob job = Job("localhost", port, {"a.pdf"});
  job.caFile.clear();
  job.requireTls = true;
  ::setenv("SSL_CERT_FILE", (certs_ / "ca.pem").c_str(), 1);
  FtpUpload trusted(job, screen_);
  const bool sent = trusted.Run();
  ::unsetenv("SSL_CERT_FILE");
  EXPECT_TRUE(sent) << trusted.detail();
  EXPECT_EQ(server_.Stored("a.pdf"), "drawing");
}

TEST_F(FtpsUploadTest, AServerWithoutTls) {
  const int port = StartServer("");
  ASSERT_GT(port, 0);
  WriteWholeFile(local_ / "a.pdf", "drawing");

  // Required ("ftps://", the box, the request's key): refused before the
  // user is named.
  FtpUploadJob required = Job("127.0.0.1", port, {"a.pdf"});
  required.requireTls = true;
  FtpUpload strict(required, screen_);
  EXPECT_FALSE(strict.Run());
  EXPECT_EQ(strict.state().status, kTlsNotOfferedStatus);
  EXPECT_TRUE(screen_.asked.empty());
  EXPECT_TRUE(ServerHeard("AUTH TLS")) << ServerLog();
  EXPECT_FALSE(ServerHeard("USER")) << ServerLog();
  EXPECT_FALSE(ServerHeard("PASS")) << ServerLog();
  EXPECT_EQ(ReadWholeFile(local_ / "Tolo.ftp"), "&ftp=false");

  // Tried: the user is asked once per server; "no" is remembered too.
  testing::MemorySettings answers;
  FtpUpload declined(Job("127.0.0.1", port, {"a.pdf"}), screen_, &answers);
  EXPECT_FALSE(declined.Run());
  EXPECT_EQ(declined.state().status, kClearTextRefusedStatus);
  EXPECT_EQ(screen_.asked, std::vector<std::string>{"127.0.0.1"});
  EXPECT_FALSE(ServerHeard("PASS")) << ServerLog();
  declined.Reset();
  EXPECT_FALSE(declined.Run());
  FtpUpload again(Job("127.0.0.1", port, {"a.pdf"}), screen_, &answers);
  EXPECT_FALSE(again.Run());
  EXPECT_EQ(screen_.asked.size(), 1u);
  EXPECT_FALSE(server_.Exists("a.pdf"));

  // Another store, "yes": sent in clear, and not asked again.
  testing::MemorySettings other;
  screen_.answer = true;
  FtpUpload allowed(Job("127.0.0.1", port, {"a.pdf"}), screen_, &other);
  EXPECT_TRUE(allowed.Run()) << allowed.detail();
  EXPECT_EQ(server_.Stored("a.pdf"), "drawing");
  FtpUpload remembered(Job("127.0.0.1", port, {"a.pdf"}), screen_, &other);
  EXPECT_TRUE(remembered.Run()) << remembered.detail();
  EXPECT_EQ(screen_.asked.size(), 2u);
  // The answer belongs to that server and port only.
  FtpUpload elsewhere(Job("localhost", port, {"a.pdf"}), screen_, &other);
  EXPECT_TRUE(elsewhere.Run()) << elsewhere.detail();
  EXPECT_EQ(screen_.asked.size(), 3u);

  // A request run cannot ask: its key decides.
  screen_.asked.clear();
  std::filesystem::remove(server_.root() + "/a.pdf");
  FtpUploadJob request = Job("127.0.0.1", port, {"a.pdf"});
  request.clearText = ClearTextChoice::kRefuse;
  FtpUpload refusedRequest(request, screen_, &other);
  EXPECT_FALSE(refusedRequest.Run());
  request.clearText = ClearTextChoice::kAllow;
  FtpUpload allowedRequest(request, screen_);
  EXPECT_TRUE(allowedRequest.Run()) << allowedRequest.detail();
  EXPECT_TRUE(screen_.asked.empty());
}

// A server once seen speaking TLS and later without it (TLS stripped on
// the way, or an impostor at its address) is refused, nobody asked.
TEST_F(FtpsUploadTest, AServerThatSpokeTlsIsNeverSentClearText) {
  const int port = StartServer("good.pem");
  ASSERT_GT(port, 0);
  WriteWholeFile(local_ / "a.pdf", "drawing");
  testing::MemorySettings notes;
  screen_.answer = true;
  FtpUpload secure(Job("localhost", port, {"a.pdf"}), screen_, &notes);
  EXPECT_TRUE(secure.Run()) << secure.detail();
  server_.Stop();
  std::filesystem::remove(log_);
  ASSERT_EQ(StartServer("", {"--port", std::to_string(port)}), port);
  FtpUpload stripped(Job("localhost", port, {"a.pdf"}), screen_, &notes);
  EXPECT_FALSE(stripped.Run());
  EXPECT_EQ(stripped.state().status, kTlsGoneStatus);
  EXPECT_TRUE(screen_.asked.empty());
  EXPECT_FALSE(ServerHeard("PASS")) << ServerLog();
  // Another server is still asked about.
  FtpUpload other(Job("127.0.0.1", port, {"a.pdf"}), screen_, &notes);
  EXPECT_TRUE(other.Run()) << other.detail();
  EXPECT_EQ(screen_.asked, std::vector<std::string>{"127.0.0.1"});
}

TEST_F(FtpsUploadTest, ADataConnectionThatBreaksOffIsAFailure) {
  const int port = StartServer("good.pem", {"--drop-after", "300000"});
  ASSERT_GT(port, 0);
  WriteWholeFile(local_ / "big.pdf", PatternBytes(20u * 1000 * 1000, 5));
  FtpUpload run(Job("localhost", port, {"big.pdf"}), screen_);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run.Run());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "ended on the time-out, not the break";
  EXPECT_EQ(run.state().status, "FTP Failed.") << run.detail();
  EXPECT_EQ(run.state().count, "0 files uploaded.");
  EXPECT_FALSE(run.state().succeeded);
  EXPECT_EQ(ReadWholeFile(local_ / "Tolo.ftp"), "&ftp=false");
}

TEST_F(FtpsUploadTest, ProgressCancelRetryAndTimeOutsWorkOverTls) {
  const int port = StartServer("good.pem", {"--tls-required"});
  ASSERT_GT(port, 0);
  const std::string first = PatternBytes(100000, 3);
  const std::string second = PatternBytes(3000000, 4);
  WriteWholeFile(local_ / "plan.emf", first);
  WriteWholeFile(local_ / "plan.jpg", second);
  FtpUpload run(Job("localhost", port, {"plan.emf", "plan.jpg"}), screen_);
  screen_.onPump = [&] {
    if (run.state().status == "Uploading [plan.jpg]..." && run.state().percent > 10) run.Cancel();
  };
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.state().status, "FTP Canceled.");
  EXPECT_EQ(run.state().count, "1 file uploaded.");
  EXPECT_EQ(ReadWholeFile(local_ / "Tolo.ftp"), "&ftp=false");

  screen_.onPump = nullptr;
  run.Reset();
  screen_.percents.clear();
  EXPECT_TRUE(run.Run()) << run.detail();
  EXPECT_TRUE(server_.Stored("plan.emf") == first);
  EXPECT_TRUE(server_.Stored("plan.jpg") == second);
  EXPECT_TRUE(std::is_sorted(screen_.percents.begin(), screen_.percents.end()));
  EXPECT_EQ(screen_.percents.back(), 100);
  server_.Stop();

  // A server that never answers STOR: the wait inside TLS ends on time.
  const int mute = StartServer("good.pem", {"--mute-stor"});
  ASSERT_GT(mute, 0);
  FtpUploadJob job = Job("localhost", mute, {"plan.emf"});
  job.timeout = 1s;
  FtpUpload silent(job, screen_);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(silent.Run());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(silent.state().status, "FTP Failed.");
  EXPECT_NE(silent.detail().find("timed out"), std::string::npos) << silent.detail();
}

// Every byte the client sends on the control connection passes a relay:
// over TLS the password is not among them; in clear text (the check that
// the search can find it) it is.
TEST_F(FtpsUploadTest, ThePasswordNeverCrossesTheWireInClear) {
  WriteWholeFile(local_ / "a.pdf", "drawing");
  for (const bool tls : {true, false}) {
    SCOPED_TRACE(tls ? "TLS" : "clear text");
    const int port = StartServer(tls ? "good.pem" : "");
    ASSERT_GT(port, 0);
    std::string wire;
    {
      CapturingRelay relay(port);
      ASSERT_GT(relay.port(), 0);
      FtpUploadJob job = Job("localhost", relay.port(), {"a.pdf", "a.pdf"});
      job.second.remoteName = "b.pdf";
      job.clearText = ClearTextChoice::kAllow;
      FtpUpload run(job, screen_);
      EXPECT_TRUE(run.Run()) << run.detail();
      wire = relay.sent();
    }
    server_.Stop();
    EXPECT_NE(wire.find("AUTH TLS"), std::string::npos);
    EXPECT_EQ(wire.find(kPassword) == std::string::npos, tls);
    EXPECT_EQ(wire.find("USER zel") == std::string::npos, tls);
  }
}

}  // namespace
}  // namespace zel
