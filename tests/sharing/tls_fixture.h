// What the TLS upload tests share: certificates made for the test by the
// openssl program (tests/sharing/make_test_certs.sh), and a relay that
// passes one connection on to a server and keeps every byte the client
// sent, so a test can search what crossed the wire.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "sharing/ftp_server_fixture.h"

namespace zel::testing {

// ca.pem (the test's authority), good.pem (localhost and 127.0.0.1),
// wronghost.pem (another name) and selfsigned.pem, each with its key.
class TestCertificates {
 public:
  TestCertificates() {
    const std::string command =
        "sh " ZEL_SOURCE_DIR "/tests/sharing/make_test_certs.sh '" + dir_.path() + "'";
    if (dir_.path().empty() || std::system(command.c_str()) != 0)
      ADD_FAILURE() << "making the test certificates failed; tools/install-deps.sh installs openssl";
  }
  std::string operator/(const std::string& name) const { return dir_ / name; }

 private:
  ScratchDir dir_;
};

inline int ConnectToLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(uint16_t(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Passes one connection on to 127.0.0.1:target in both directions until
// either side closes; sent() is what the client sent.
class CapturingRelay {
 public:
  explicit CapturingRelay(int target) : target_(target) {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~CapturingRelay() {
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }
  // Complete once the session has ended.
  const std::string& sent() {
    if (thread_.joinable()) thread_.join();
    return sent_;
  }

 private:
  void Run() {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    const int server = ConnectToLoopback(target_);
    if (server < 0) {
      ::close(client);
      return;
    }
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[16384];
    for (bool open = true; open;) {
      if (::poll(fds, 2, 10000) <= 0) break;
      for (int i = 0; i < 2 && open; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
          open = false;
          break;
        }
        if (i == 0) sent_.append(buffer, size_t(n));
        (void)!::send(fds[1 - i].fd, buffer, size_t(n), MSG_NOSIGNAL);
      }
    }
    ::close(client);
    ::close(server);
  }

  int target_;
  int listener_ = -1;
  int port_ = 0;
  std::string sent_;
  std::thread thread_;
};

}  // namespace zel::testing
