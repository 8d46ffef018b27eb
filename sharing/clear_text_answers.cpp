/*
 * Keeps one yes-or-no answer per server in a single setting, as lines "allow key" or "refuse key",
 * where the key is the lower-cased host, a colon and the port. Recall scans every line and lets
 * the last match decide. Remember rewrites the text without that server's lines, also dropping
 * lines with no blank, and appends the new answer at the end.
 */
#include "sharing/clear_text_answers.h"

#include <string_view>

#include "platform/utf16.h"

namespace zel {

namespace {

// One line per server: "allow host:port" or "refuse host:port".
constexpr std::string_view kSetting = "FtpClearTextAnswers";
constexpr std::string_view kAllow = "allow ";
constexpr std::string_view kRefuse = "refuse ";

// Host names compare without case; a line break cannot be part of one.
std::string ServerKey(const std::string& host, int port) {
  // "FTP.Example.org\n" on port 21 gives "ftp.example.org:21". Dropping CR and LF keeps a host
  // from adding a line of its own.
  std::string key;
  for (char c : host) {
    if (c == '\n' || c == '\r') continue;
    key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return key + ":" + std::to_string(port);
}

std::string StoredAnswers(const SettingsStore& settings) {
  std::u16string text;
  // An absent or unreadable setting reads as no answers.
  return settings.ReadSettingString(kSetting, text) ? ToUtf8(text) : std::string();
}

// Calls f(line) for each stored line.
template <typename F>
void ForEachLine(const std::string& text, F f) {
  size_t start = 0;
  while (start < text.size()) {
    // The last line needs no closing LF, and empty lines reach f as empty views.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    f(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::optional<bool> RecallClearTextAnswer(const SettingsStore& settings, const std::string& host, int port) {
  const std::string key = ServerKey(host, port);
  std::optional<bool> answer;
  ForEachLine(StoredAnswers(settings), [&](std::string_view line) {
    // Only an exact key after the prefix matches, so "a.org:21" does not match "a.org:2121".
    if (line.substr(0, kAllow.size()) == kAllow && line.substr(kAllow.size()) == key) answer = true;
    if (line.substr(0, kRefuse.size()) == kRefuse && line.substr(kRefuse.size()) == key) answer = false;
  });
  return answer;
}

void RememberClearTextAnswer(SettingsStore& settings, const std::string& host, int port, bool allowed) {
  const std::string key = ServerKey(host, port);
  std::string kept;
  ForEachLine(StoredAnswers(settings), [&](std::string_view line) {
    const size_t space = line.find(' ');
    // Both the server's own line and any line without a blank are left out.
    if (space == std::string_view::npos || line.substr(space + 1) == key) return;
    kept.append(line).append("\n");
  });
  kept.append(allowed ? kAllow : kRefuse).append(key).append("\n");
  settings.WriteSettingString(kSetting, Utf16FromUtf8(kept));
}

}  // namespace zel
