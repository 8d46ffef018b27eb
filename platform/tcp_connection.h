// A TCP stream connection whose every wait is bounded: connecting, sending
// and receiving wait in short slices, ask a hook between slices (so a
// window can pump its events and a Cancel button can end the wait) and
// give up after a time-out. Once StartTls succeeds, everything sent and
// received goes through TLS.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zel {

class TlsClientContext;
class TlsStream;

class TcpConnection {
 public:
  // Asked between the slices of a wait; false abandons the wait.
  using WaitHook = std::function<bool()>;

  TcpConnection();
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  void SetWaitHook(WaitHook hook) { hook_ = std::move(hook); }

  // Resolves the host name or address and connects to the first address
  // that answers. False with error() set otherwise.
  bool Connect(const std::string& host, int port);
  // Sends all of data; `sent` receives how much went out before a failure.
  bool SendAll(std::string_view data, size_t& sent);
  // Up to `size` bytes: the count, 0 when the peer closed the connection,
  // -1 on an error, a time-out or a refused wait.
  long Receive(char* buffer, size_t size);
  // Ends TLS (when on) and closes the socket.
  void Close();
  // Closes without ending TLS, so the peer can tell the stream was cut
  // short rather than complete.
  void Abandon();
  bool IsOpen() const { return fd_ >= 0; }

  // TLS on the open connection, the server verified as `host`; `resume`
  // offers that connection's TLS session. False with error() set (a
  // refused certificate names its cause); the socket stays open.
  bool StartTls(TlsClientContext& context, const std::string& host, const TcpConnection* resume = nullptr);
  bool secure() const { return tls_ != nullptr; }
  // Whether the TLS handshake resumed the offered session.
  bool resumed() const;
  // The numeric address of the peer, empty when not connected.
  std::string PeerAddress() const;

  // Why the last call failed, for tests and debugging.
  const std::string& error() const { return error_; }

 private:
  // Waits until the socket is ready for `events` (poll flags).
  bool WaitFor(short events);
  bool Fail(std::string why);

  int fd_ = -1;
  std::unique_ptr<TlsStream> tls_;
  std::chrono::milliseconds timeout_{30000};
  WaitHook hook_;
  std::string error_;
};

}  // namespace zel
