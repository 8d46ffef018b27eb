/*
 * Implements a non-blocking TCP client whose waits all run through WaitFor. WaitFor polls in
 * kSliceMs slices, asks the hook between slices and gives up after timeout_. Connect tries each
 * resolved address in turn. After StartTls, SendAll and Receive go through tls_ and pass WaitFor
 * as its wait callback. Failures store their reason in error_ through Fail, and Close ends TLS
 * before it closes the socket.
 */
#include "platform/tcp_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/tls_stream.h"

namespace zel {

namespace {

// Short enough that a pumped window stays responsive.
constexpr int kSliceMs = 25;

}  // namespace

// Stores the reason and returns false, so that callers can write return Fail(…).
bool TcpConnection::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

TcpConnection::TcpConnection() = default;

TcpConnection::~TcpConnection() { Close(); }

// The TLS shutdown runs while the socket is still open, because it may need to wait on it.
void TcpConnection::Close() {
  if (tls_ && fd_ >= 0) tls_->Shutdown([this](short events) { return WaitFor(events); });
  tls_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Dropping tls_ first makes Close skip the TLS shutdown.
void TcpConnection::Abandon() {
  tls_.reset();
  Close();
}

// tls_ is replaced only on success; a failed handshake leaves the connection as it was. error_ is
// cleared first so that a reason WaitFor stores during the handshake is the one left.
bool TcpConnection::StartTls(TlsClientContext& context, const std::string& host, const TcpConnection* resume) {
  if (fd_ < 0) return Fail("not connected");
  auto tls = std::make_unique<TlsStream>();
  error_.clear();
  if (!tls->Handshake(context, fd_, host, resume ? resume->tls_.get() : nullptr,
                      [this](short events) { return WaitFor(events); })) {
    // A refused wait keeps its own reason (time-out, cancel).
    if (tls->stop() != TlsStream::Stop::kWait) error_ = tls->error();
    return false;
  }
  tls_ = std::move(tls);
  return true;
}

bool TcpConnection::resumed() const { return tls_ && tls_->resumed(); }

std::string TcpConnection::PeerAddress() const {
  if (fd_ < 0) return std::string();
  sockaddr_storage address{};
  socklen_t len = sizeof address;
  char host[NI_MAXHOST];
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &len) != 0 ||
      ::getnameinfo(reinterpret_cast<sockaddr*>(&address), len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
    return std::string();
  return host;
}

// The time-out counts from the start of each call, so every wait gets the full timeout_. A
// positive poll result also covers POLLERR and POLLHUP.
bool TcpConnection::WaitFor(short events) {
  const auto end = std::chrono::steady_clock::now() + timeout_;
  for (;;) {
    pollfd p{fd_, events, 0};
    const int r = ::poll(&p, 1, kSliceMs);
    if (r > 0) return true;  // ready, or an error the next call reports
    if (r < 0 && errno != EINTR) return Fail(std::string("poll: ") + std::strerror(errno));
    if (hook_ && !hook_()) return Fail("cancelled");
    if (std::chrono::steady_clock::now() >= end) return Fail("timed out");
  }
}

// The sockets are non-blocking, so connect usually reports EINPROGRESS; the outcome is then read
// from SO_ERROR once POLLOUT arrives. Each failed address is closed before the next is tried, and
// if none answers, fd_ stays −1 with the last reason in error_.
bool TcpConnection::Connect(const std::string& host, int port) {
  Close();
  if (port < 1 || port > 65535) return Fail("bad port " + std::to_string(port));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const int gai = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
  if (gai != 0) return Fail(std::string("cannot resolve ") + host + ": " + ::gai_strerror(gai));
  for (addrinfo* a = list; a; a = a->ai_next) {
    fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd_ < 0) {
      Fail(std::string("socket: ") + std::strerror(errno));
      continue;
    }
    if (::connect(fd_, a->ai_addr, a->ai_addrlen) == 0) break;
    if (errno == EINPROGRESS && WaitFor(POLLOUT)) {
      int err = 0;
      socklen_t len = sizeof err;
      if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) break;
      Fail(std::string("connect: ") + std::strerror(err));
    } else if (errno != EINPROGRESS) {
      Fail(std::string("connect: ") + std::strerror(errno));
    }
    Close();
    // A refused hook stops the search instead of trying the remaining addresses.
    if (error_ == "cancelled") break;
  }
  ::freeaddrinfo(list);
  if (fd_ < 0) return false;
  error_.clear();
  return true;
}

bool TcpConnection::SendAll(std::string_view data, size_t& sent) {
  sent = 0;
  if (fd_ < 0) return Fail("not connected");
  if (tls_) {
    // One record write at a time, each of a size the library takes whole.
    constexpr size_t kMostPerWrite = size_t(1) << 20;
    while (sent < data.size()) {
      const size_t size = std::min(data.size() - sent, kMostPerWrite);
      const long n = tls_->Write(data.data() + sent, size, [this](short events) { return WaitFor(events); });
      // A refused wait keeps the time-out or cancel reason that WaitFor stored.
      if (n < 0) return tls_->stop() == TlsStream::Stop::kWait ? false : Fail("send: " + tls_->error());
      sent += size_t(n);
    }
    return true;
  }
  while (sent < data.size()) {
    // MSG_NOSIGNAL makes a closed peer return an error rather than raise SIGPIPE. Partial sends
    // loop until all the data is out.
    const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(POLLOUT)) return false;
      continue;
    }
    return Fail(std::string("send: ") + std::strerror(errno));
  }
  return true;
}

long TcpConnection::Receive(char* buffer, size_t size) {
  if (fd_ < 0) {
    Fail("not connected");
    return -1;
  }
  if (tls_) {
    const size_t most = std::min<size_t>(size, size_t(1) << 20);
    const long n = tls_->Read(buffer, most, [this](short events) { return WaitFor(events); });
    if (n < 0 && tls_->stop() != TlsStream::Stop::kWait) Fail("recv: " + tls_->error());
    return n;
  }
  for (;;) {
    const ssize_t n = ::recv(fd_, buffer, size, 0);
    if (n >= 0) return long(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Fail(std::string("recv: ") + std::strerror(errno));
      return -1;
    }
    // When no data is waiting, it waits for POLLIN and reads again; a failed wait leaves its
    // reason in error_.
    if (!WaitFor(POLLIN)) return -1;
  }
}

}  // namespace zel
