// The user's answers to "this server does not offer TLS: send in clear
// text?", one per server and port, kept in the settings so each server is
// asked about once.
#pragma once

#include <optional>
#include <string>

#include "view/settings_store.h"

namespace zel {

// The answer given for the server, or none.
std::optional<bool> RecallClearTextAnswer(const SettingsStore& settings, const std::string& host, int port);
// Replaces any earlier answer for the server.
void RememberClearTextAnswer(SettingsStore& settings, const std::string& host, int port, bool allowed);

}  // namespace zel
