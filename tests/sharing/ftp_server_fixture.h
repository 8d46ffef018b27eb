// A real FTP server (pyftpdlib, Debian python3-pyftpdlib) on 127.0.0.1 with
// a scratch root, started for one test and stopped after it. A missing
// Python module fails the test.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sharing/ftp_server_process.h"
#include "sharing/ftp_upload.h"

namespace zel::testing {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Deterministic bytes of every value, line ends among them.
inline std::string PatternBytes(size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = char(x >> 16);
  }
  return s;
}

class FtpServer {
 public:
  FtpServer() = default;
  ~FtpServer() { Stop(); }
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  // Starts the server over a fresh root; extra: the script's mode options.
  // The port, or 0 (with a test failure) when it did not start.
  int Start(const std::vector<std::string>& extra = {}) {
    char pattern[] = "/tmp/zel-ftp-XXXXXX";
    if (!::mkdtemp(pattern)) {
      ADD_FAILURE() << "mkdtemp";
      return 0;
    }
    root_ = pattern;
    port_ = StartFtpServerProcess(ZEL_SOURCE_DIR "/tests/sharing/ftp_server.py", root_, extra, &pid_);
    if (port_ <= 0)
      ADD_FAILURE() << "the FTP server did not start; tools/install-deps.sh installs python3-pyftpdlib";
    return port_;
  }

  void Stop() {
    StopProcess(pid_);
    if (!root_.empty()) std::filesystem::remove_all(root_);
    root_.clear();
  }

  int port() const { return port_; }
  const std::string& root() const { return root_; }
  std::string Stored(const std::string& remote) const { return ReadWholeFile(root_ + "/" + remote); }
  bool Exists(const std::string& remote) const { return std::filesystem::exists(root_ + "/" + remote); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string root_;
};

// An upload window that shows nothing and has nothing to pump.
class QuietScreen final : public FtpUploadScreen {
 public:
  void ShowState(const FtpUploadState&) override {}
  void Pump() override {}
};

// A scratch folder removed at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/zel-send-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~ScratchDir() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A listening socket on a free loopback port; -1 when none could be had.
inline int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 2) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(a.sin_port);
  return fd;
}

}  // namespace zel::testing
