/*
 * Runs one OpenSSL connection over the caller's socket. Handshake builds it from a
 * TlsClientContext, checks the server's name or address, and may offer a session to resume.
 * Handshake, Write, Read and Shutdown each hand their library call to Drive. Drive calls the
 * caller's Waiter whenever the library needs the socket to be readable or writable. It records in
 * stop_ and error_ why a call ended early, and each public method turns that into its result.
 */
#include "platform/tls_stream.h"

#include <arpa/inet.h>
#include <poll.h>

#include <cerrno>
#include <cstring>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/tls_context.h"

namespace zel {

namespace {

bool IsNumericAddress(const std::string& host) {
  unsigned char buffer[16];
  return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Why the server's certificate was refused, in words a user can act on.
std::string CertificateProblem(long result, const std::string& host) {
  if (result == X509_V_ERR_HOSTNAME_MISMATCH || result == X509_V_ERR_IP_ADDRESS_MISMATCH)
    return "The server's certificate is for another host, not " + host;
  return std::string("The server's certificate is not trusted: ") + X509_verify_cert_error_string(result);
}

}  // namespace

TlsStream::~TlsStream() {
  if (ssl_) SSL_free(ssl_);
}

// Runs one library call to its end: waits while it wants to read or
// write, and records why it stopped otherwise. The call's result, or 0
// after a stop.
template <typename Op>
int TlsStream::Drive(Op op, const Waiter& wait) {
  stop_ = Stop::kNone;
  for (;;) {
    // Both are cleared first, so the error text and errno read below come only from this call.
    ERR_clear_error();
    errno = 0;
    const int r = op();
    if (r > 0) return r;
    const int e = SSL_get_error(ssl_, r);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
      // When the wait is refused, error_ stays as it was, because the waiter keeps its own reason.
      if (!wait(e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT)) {
        stop_ = Stop::kWait;
        return 0;
      }
      continue;
    }
    if (e == SSL_ERROR_ZERO_RETURN) {
      stop_ = Stop::kClosed;
      error_ = "the server ended TLS";
      return 0;
    }
    stop_ = Stop::kError;
    // SSL_ERROR_SYSCALL with errno still 0 means the socket ended without TLS's close_notify.
    if (e == SSL_ERROR_SYSCALL && errno != 0)
      error_ = std::strerror(errno);
    else if (e == SSL_ERROR_SYSCALL)
      error_ = "the server closed the connection inside TLS";
    else
      error_ = TakeTlsError("TLS failed");
    return 0;
  }
}

bool TlsStream::Handshake(TlsClientContext& context, int fd, const std::string& host, const TlsStream* resume,
                          const Waiter& wait) {
  if (ssl_) SSL_free(ssl_);
  ssl_ = context.native() ? SSL_new(context.native()) : nullptr;
  if (!ssl_ || SSL_set_fd(ssl_, fd) != 1) {
    stop_ = Stop::kError;
    // A context that failed to set up already holds a better reason than the library's error
    // queue.
    error_ = context.error().empty() ? TakeTlsError("cannot set up TLS") : context.error();
    return false;
  }
  // A numeric address is checked against the certificate's IP entries and is not sent as SNI,
  // which carries host names only.
  if (IsNumericAddress(host)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl_, host.c_str());
    SSL_set1_host(ssl_, host.c_str());
  }
  if (resume && resume->ssl_) {
    if (SSL_SESSION* newest = context.ResumableSession()) {
      SSL_set_session(ssl_, newest);
    } else if (SSL_SESSION* session = SSL_get1_session(resume->ssl_)) {
      SSL_set_session(ssl_, session);
      SSL_SESSION_free(session);
    }
  }
  SSL_set_connect_state(ssl_);
  if (Drive([this] { return SSL_do_handshake(ssl_); }, wait) > 0) return true;
  // After a refused wait, the waiter's reason stands; otherwise a failed verification replaces the
  // library's text with the certificate's problem.
  if (stop_ != Stop::kWait) {
    const long verified = SSL_get_verify_result(ssl_);
    error_ = verified != X509_V_OK ? CertificateProblem(verified, host) : "TLS handshake failed: " + error_;
  }
  return false;
}

long TlsStream::Write(const char* data, size_t size, const Waiter& wait) {
  if (!ssl_) return -1;
  // A write of zero bytes returns at once, without calling the library.
  if (size == 0) return 0;
  const int n = Drive([&] { return SSL_write(ssl_, data, int(size)); }, wait);
  return n > 0 ? long(n) : -1;
}

long TlsStream::Read(char* buffer, size_t size, const Waiter& wait) {
  if (!ssl_) return -1;
  const int n = Drive([&] { return SSL_read(ssl_, buffer, int(size)); }, wait);
  if (n > 0) return long(n);
  // kWait and kError both give -1; only the peer's close_notify gives 0.
  return stop_ == Stop::kClosed ? 0 : -1;
}

void TlsStream::Shutdown(const Waiter& wait) {
  if (!ssl_ || stop_ == Stop::kError) return;
  // The first call sends ours; the next ones wait for the peer's, so the
  // session stays good for the next connection that resumes it.
  Drive([this] { return SSL_shutdown(ssl_) >= 0 ? 1 : -1; }, wait);
  if (stop_ != Stop::kNone) return;
  Drive([this] { return SSL_shutdown(ssl_); }, wait);
}

bool TlsStream::resumed() const { return ssl_ && SSL_session_reused(ssl_) == 1; }

}  // namespace zel
