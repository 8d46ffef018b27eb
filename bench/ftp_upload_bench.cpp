// Upload throughput on loopback: the same 100 MB file sent by FtpClient
// and by curl -T to the same FTP server (pyftpdlib on 127.0.0.1, started
// here and stopped at the end), in clear text and over TLS (a second
// server with a certificate made here; curl --ssl-reqd). Bytes per second
// are in the results.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/tls_context.h"
#include "sharing/ftp_client.h"
#include "tests/sharing/ftp_server_process.h"

// Declared for posix_spawnp, which hands this environment on to curl.
extern char** environ;

namespace zel {
namespace {

// Target size of the upload file; the writer loop below rounds it up to whole 1 MiB blocks.
constexpr size_t kFileBytes = 100u * 1000 * 1000;

// The server and the file, made once for all benchmarks.
class Loopback {
 public:
  // Any failure before the server starts returns with port_ still 0, which every benchmark turns
  // into a skip; a failed mkdtemp also leaves dir_ empty, so the destructor removes nothing.
  explicit Loopback(bool tls) {
    char pattern[] = "/tmp/zel-ftp-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    dir_ = pattern;
    std::filesystem::create_directory(dir_ + "/root");
    file_ = dir_ + "/upload.bin";
    std::ofstream out(file_, std::ios::binary);
    std::string block(1 << 20, '\0');
    unsigned x = 1;
    // A linear congruential step fills the block with varying bytes, the same on every run because
    // x starts at 1.
    for (char& c : block) c = char((x = x * 1103515245u + 12345u) >> 16);
    // Writes the block until at least kFileBytes are out: 96 blocks of 1,048,576 bytes,
    // 100,663,296 bytes in all, which size() reports instead of kFileBytes.
    for (size_t n = 0; n < kFileBytes; n += block.size()) out.write(block.data(), std::streamsize(block.size()));
    out.close();
    std::vector<std::string> options = {"--lifetime", "900"};
    if (tls) {
      // In TLS mode the certificate script writes into dir_; a failure returns before the server
      // starts, so port_ stays 0.
      const std::string make = "sh " ZEL_SOURCE_DIR "/tests/sharing/make_test_certs.sh " + dir_;
      if (std::system(make.c_str()) != 0) return;
      // The server gets good.pem and the flag that requires TLS; ca() later names ca.pem in the
      // same directory.
      options.insert(options.end(), {"--tls-cert", dir_ + "/good.pem", "--tls-required"});
    }
    port_ = testing::StartFtpServerProcess(ZEL_SOURCE_DIR "/tests/sharing/ftp_server.py", dir_ + "/root", options,
                                           &pid_);
  }
  ~Loopback() {
    testing::StopProcess(pid_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  int port() const { return port_; }
  const std::string& file() const { return file_; }
  // Only meaningful for the TLS instance, whose directory the certificate script filled.
  std::string ca() const { return dir_ + "/ca.pem"; }
  int64_t size() const { return int64_t(std::filesystem::file_size(file_)); }

 private:
  std::string dir_;
  std::string file_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Built on the first call and shared by both clear-text benchmarks, so the file is written and the
// server started once; the static is destroyed at program exit, which stops the server and deletes
// the directory.
Loopback& Server() {
  static Loopback loopback(false);
  return loopback;
}

// A separate instance with its own directory, file and server, so TLS runs never touch the
// clear-text server.
Loopback& TlsServer() {
  static Loopback loopback(true);
  return loopback;
}

// Runs curl with the arguments to its end; false when it failed.
bool RunCurl(std::vector<std::string> argv, benchmark::State& state) {
  // argv is taken by value so that data() yields the writable char* that posix_spawnp needs; the
  // list ends in nullptr as the call requires.
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  // The p variant searches PATH for curl; a nonzero result means the process could not be started.
  if (::posix_spawnp(&pid, "curl", nullptr, nullptr, args.data(), environ) != 0) {
    state.SkipWithError("curl is not installed");
    return false;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A run ended by a signal, or one that exits with a nonzero status, counts as failed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.SkipWithError("curl failed");
    return false;
  }
  return true;
}

void BM_FtpClientUpload(benchmark::State& state) {
  Loopback& server = Server();
  // Returning the void SkipWithError call ends the benchmark before any timing.
  if (server.port() <= 0) return state.SkipWithError("the FTP server did not start (python3-pyftpdlib)");
  for (auto _ : state) {
    FtpClient client;
    client.SetTimeout(std::chrono::seconds(30));
    client.SetImageType();
    // A failed connect, login or store skips with the client's own error text and leaves the loop
    // at once.
    if (!client.Connect("127.0.0.1", server.port()) || !client.LogIn("zel", "secret") ||
        !client.Store(server.file(), "client.bin")) {
      state.SkipWithError(client.lastError().c_str());
      return;
    }
    client.Quit();
  }
  // Bytes are counted from the real file size, times the number of iterations run.
  state.SetBytesProcessed(state.iterations() * server.size());
}
// Real time is used because the transfer work happens in the server process and in waiting on the
// socket, which this process's CPU time does not include.
BENCHMARK(BM_FtpClientUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CurlUpload(benchmark::State& state) {
  Loopback& server = Server();
  if (server.port() <= 0) return state.SkipWithError("the FTP server did not start (python3-pyftpdlib)");
  for (auto _ : state) {
    // -s silences progress output while -S still prints errors; -T uploads the file under the name
    // curl.bin.
    if (!RunCurl({"curl", "-s", "-S", "--user", "zel:secret", "-T", server.file(),
                  "ftp://127.0.0.1:" + std::to_string(server.port()) + "/curl.bin"},
                 state))
      return;
  }
  state.SetBytesProcessed(state.iterations() * server.size());
}
BENCHMARK(BM_CurlUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FtpsClientUpload(benchmark::State& state) {
  Loopback& server = TlsServer();
  if (server.port() <= 0) return state.SkipWithError("the FTP server did not start (python3-openssl, openssl)");
  for (auto _ : state) {
    // A fresh context on each iteration, so loading the CA file is part of every timed upload.
    TlsClientContext context;
    if (!context.TrustCaFile(server.ca())) return state.SkipWithError(context.error().c_str());
    FtpClient client;
    client.SetTimeout(std::chrono::seconds(30));
    client.SetImageType();
    // StartTls comes before LogIn, so the credentials are sent only after it succeeds; ProtectData
    // is called before Store.
    if (!client.Connect("localhost", server.port()) || !client.StartTls(context) ||
        !client.LogIn("zel", "secret") || !client.ProtectData() || !client.Store(server.file(), "client.bin")) {
      state.SkipWithError(client.lastError().c_str());
      return;
    }
    client.Quit();
  }
  state.SetBytesProcessed(state.iterations() * server.size());
}
BENCHMARK(BM_FtpsClientUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CurlFtpsUpload(benchmark::State& state) {
  Loopback& server = TlsServer();
  if (server.port() <= 0) return state.SkipWithError("the FTP server did not start (python3-openssl, openssl)");
  for (auto _ : state) {
    // --ssl-reqd makes curl refuse a session without TLS, and --cacert trusts the same CA file the
    // client loads.
    if (!RunCurl({"curl", "-s", "-S", "--ssl-reqd", "--cacert", server.ca(), "--user", "zel:secret", "-T",
                  server.file(), "ftp://localhost:" + std::to_string(server.port()) + "/curl.bin"},
                 state))
      return;
  }
  state.SetBytesProcessed(state.iterations() * server.size());
}
BENCHMARK(BM_CurlFtpsUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace zel
