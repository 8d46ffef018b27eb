#include "platform/tls_context.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace zel {

std::string TakeTlsError(const char* fallback) {
  const unsigned long code = ERR_peek_last_error();
  ERR_clear_error();
  if (code == 0) return fallback;
  const char* reason = ERR_reason_error_string(code);
  return reason ? std::string(reason) : std::string(fallback);
}

TlsClientContext::TlsClientContext() {
  ctx_ = SSL_CTX_new(TLS_client_method());
  if (!ctx_) {
    error_ = TakeTlsError("cannot set up TLS");
    return;
  }
  SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
  SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
  // A retried write may come from a moved buffer; a write of a whole
  // chunk either goes out or fails.
  SSL_CTX_set_mode(ctx_, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  // Data connections resume the control connection's session, which
  // many servers require; the client keeps the sessions itself.
  SSL_CTX_set_session_cache_mode(ctx_, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  SSL_CTX_set_app_data(ctx_, this);
  SSL_CTX_sess_set_new_cb(ctx_, &TlsClientContext::KeepSession);
  if (SSL_CTX_set_default_verify_paths(ctx_) != 1) error_ = TakeTlsError("cannot read the system's certificates");
  ERR_clear_error();
}

TlsClientContext::~TlsClientContext() {
  if (latest_) SSL_SESSION_free(latest_);
  if (ctx_) SSL_CTX_free(ctx_);
}

int TlsClientContext::KeepSession(SSL* ssl, SSL_SESSION* session) {
  auto* self = static_cast<TlsClientContext*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
  if (self->latest_) SSL_SESSION_free(self->latest_);
  self->latest_ = session;
  return 1;  // the reference is ours now
}

SSL_SESSION* TlsClientContext::ResumableSession() const {
  return latest_ && SSL_SESSION_is_resumable(latest_) ? latest_ : nullptr;
}

bool TlsClientContext::TrustCaFile(const std::string& path) {
  if (!ctx_) return false;
  if (SSL_CTX_load_verify_locations(ctx_, path.c_str(), nullptr) != 1) {
    error_ = path + ": " + TakeTlsError("no certificate");
    return false;
  }
  return true;
}

}  // namespace zel
