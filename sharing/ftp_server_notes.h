// What the settings remember about each FTP server (host and port): the
// user's answer to "this server does not offer TLS: send in clear text?",
// so each server is asked about once, or that the server spoke TLS, so a
// later connection that finds no TLS (stripped on the way, or an impostor)
// is refused rather than asked about.
#pragma once

#include <optional>
#include <string>

#include "view/settings_store.h"

namespace zel {

enum class FtpServerNote { kClearTextAllowed, kClearTextRefused, kSpokeTls };

// The note kept for the server, or none.
std::optional<FtpServerNote> RecallFtpServerNote(const SettingsStore& settings, const std::string& host, int port);
// Replaces any earlier note for the server.
void RememberFtpServerNote(SettingsStore& settings, const std::string& host, int port, FtpServerNote note);

}  // namespace zel
