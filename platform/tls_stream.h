// TLS over a connected, non-blocking socket the caller owns: the client's
// handshake with the server's certificate checked against the host name,
// reads and writes, and the orderly end. Every wait goes through the
// caller's Waiter, so time-outs and Cancel work as they do in clear text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct ssl_st;

namespace zel {

class TlsClientContext;

class TlsStream {
 public:
  // Waits until the socket is ready for the poll events; false gives up
  // (the waiter keeps its own reason).
  using Waiter = std::function<bool(short events)>;
  // What a call that did not complete ran into.
  enum class Stop { kNone, kWait, kClosed, kError };

  TlsStream() = default;
  ~TlsStream();
  TlsStream(const TlsStream&) = delete;
  TlsStream& operator=(const TlsStream&) = delete;

  // The handshake as a client of `host` (a name or a numeric address).
  // With `resume`, the handshake offers the context's newest resumable
  // session, else that stream's, as an FTP data connection does with its
  // control connection's. False with stop() and error();
  // a certificate that does not verify gives a message naming the cause.
  bool Handshake(TlsClientContext& context, int fd, const std::string& host, const TlsStream* resume,
                 const Waiter& wait);
  // Bytes written (all of them) or -1.
  long Write(const char* data, size_t size, const Waiter& wait);
  // Bytes read, 0 at the peer's orderly end, -1 otherwise.
  long Read(char* buffer, size_t size, const Waiter& wait);
  // Says goodbye (close_notify) without waiting for the peer's.
  void Shutdown(const Waiter& wait);

  bool resumed() const;
  Stop stop() const { return stop_; }
  const std::string& error() const { return error_; }

 private:
  template <typename Op>
  int Drive(Op op, const Waiter& wait);

  ssl_st* ssl_ = nullptr;
  Stop stop_ = Stop::kNone;
  std::string error_;
};

}  // namespace zel
