// The trust and the rules every TLS connection of a client shares: the
// system's certificate store (which honours SSL_CERT_FILE and
// SSL_CERT_DIR), optionally one more CA file, TLS 1.2 or newer, and the
// server's certificate always verified.
#pragma once

#include <string>

struct ssl_st;
struct ssl_ctx_st;
struct ssl_session_st;

namespace zel {

class TlsClientContext {
 public:
  TlsClientContext();
  ~TlsClientContext();
  TlsClientContext(const TlsClientContext&) = delete;
  TlsClientContext& operator=(const TlsClientContext&) = delete;

  // False when the library could not be set up; error() says why.
  bool ok() const { return ctx_ != nullptr; }
  // Trusts the certificates of a PEM file besides the system's. False,
  // with error(), when the file cannot be read or holds none.
  [[nodiscard]] bool TrustCaFile(const std::string& path);

  ssl_ctx_st* native() const { return ctx_; }
  // The newest session a server handed out on any connection of this
  // context, while it can still be resumed; null otherwise. A TLS 1.3
  // ticket is good for one resumption, so each data connection takes the
  // one its predecessor received. A context serves one server.
  ssl_session_st* ResumableSession() const;
  const std::string& error() const { return error_; }

 private:
  static int KeepSession(struct ssl_st* ssl, ssl_session_st* session);

  ssl_ctx_st* ctx_ = nullptr;
  ssl_session_st* latest_ = nullptr;
  std::string error_;
};

// The text of the library's most recent error, or `fallback` when it left
// none; clears the library's error queue.
std::string TakeTlsError(const char* fallback);

}  // namespace zel
