// FtpClient: uploads files to an FTP server over one control connection,
// with a passive-mode data connection for each file, in clear text or, after
// StartTls, with both connections in TLS. Every wait is bounded
// by a time-out and asks KeepWaiting between short slices; Progress is
// told how far a store has come and may stop it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tcp_connection.h"
#include "platform/tls_context.h"
#include "sharing/ftp_reply.h"

namespace zel {

class FtpClient {
 public:
  // The client's own result codes, beside the servers' reply codes.
  static constexpr int kSocketFailed = 5001;
  static constexpr int kLocalFileFailed = 5005;
  static constexpr int kDataConnectionFailed = 5006;
  static constexpr int kAborted = 5007;
  // A reply could not be read (closed connection, time-out, garbage).
  static constexpr int kNoReply = 5008;
  // A transfer broke off part-way.
  static constexpr int kTransferFailed = 5009;
  // The TLS handshake failed or the server's certificate was refused.
  static constexpr int kTlsFailed = 5010;
  // The server does not take AUTH TLS; the connection stays usable.
  static constexpr int kTlsNotOffered = 5011;

  FtpClient();
  // Ends TLS politely; the waits of that end no longer reach a subclass.
  virtual ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  // How long one wait (connect, a reply, a chunk of data) may last.
  void SetTimeout(std::chrono::milliseconds timeout);

  // Connected only when the greeting is 220.
  bool Connect(const std::string& host, int port);
  // AUTH TLS (234) and the handshake, the certificate verified for the
  // host given to Connect. The context must outlive the connection. False
  // with kTlsNotOffered when the server refuses AUTH (still connected, in
  // clear text), with kTlsFailed or kNoReply otherwise (disconnected).
  bool StartTls(TlsClientContext& context);
  // PBSZ 0 and PROT P: every data connection from now on in TLS as well,
  // resuming the control connection's session. Needs StartTls.
  bool ProtectData();
  // USER must answer 331, PASS 230.
  bool LogIn(std::string_view user, std::string_view password);
  // Binary transfers from now on; nothing is sent until the next store.
  void SetImageType() { transferType_.assign(1, 'I'); }
  // Uploads the local file under the remote name. It succeeds only when
  // every byte was sent and the server confirmed the file (226 or 250).
  bool Store(const std::string& localPath, const std::string& remoteName);
  // QUIT; true without a connection, else only on 221.
  bool Quit();

  // Sends one command line; a command holding CR or LF (other than one
  // closing CR LF) is refused, so no argument can smuggle in a second one.
  bool SendCommand(std::string_view command);
  bool ReadReply(std::string& text);

  int lastResult() const { return lastResult_; }
  const std::string& lastReply() const { return lastReply_; }
  const std::string& serverName() const { return server_; }
  const std::string& transferType() const { return transferType_; }
  bool connected() const { return connected_; }
  bool secure() const { return control_.secure(); }
  // Whether the last data connection was in TLS, and resumed the session.
  bool lastDataSecure() const { return lastDataSecure_; }
  bool lastDataResumed() const { return lastDataResumed_; }
  // What went wrong last, for tests and debugging; never holds a password.
  const std::string& lastError() const { return lastError_; }

 protected:
  // Called with 0 before a file's first byte and with the part sent after
  // every chunk; false stops the store.
  virtual bool Progress(double fraction) {
    (void)fraction;
    return true;
  }
  // Called between the slices of every wait; false gives the wait up.
  virtual bool KeepWaiting() { return true; }

 private:
  bool Fail(int code, std::string why);
  // Sends the command and reads its reply; true when the code is one of
  // the two given (0 for none).
  bool Exchange(std::string_view command, int expected, int alternative = 0);
  bool OpenDataConnection();
  // TLS on the data connection once the server has accepted the command.
  bool SecureDataConnection();
  bool SendFile(int fd, int64_t size);
  void DropConnection();

  TcpConnection control_;
  TlsClientContext* tls_ = nullptr;
  bool protectData_ = false;
  bool lastDataSecure_ = false;
  bool lastDataResumed_ = false;
  TcpConnection data_;
  std::chrono::milliseconds timeout_{30000};
  FtpReplyAssembler assembler_;
  // Bytes received on the control connection and not yet part of a reply.
  std::string pending_;
  std::string server_;
  std::string lastReply_;
  std::string lastError_;
  std::string transferType_ = "A";
  bool connected_ = false;
  int lastResult_ = 0;
};

}  // namespace zel
