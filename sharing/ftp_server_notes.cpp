/*
 * Keeps at most one note per FTP server in a single settings string, as "<word> host:port" lines.
 * Recall scans every line and takes the word stored for the matching key. Remember rewrites the
 * whole string: it keeps every line for other keys and appends the new note last. Both functions
 * build keys with ServerKey, so case in the host name never separates two servers.
 */
#include "sharing/ftp_server_notes.h"

#include <string_view>

#include "platform/utf16.h"

namespace zel {

namespace {

// One line per server: "<word> host:port".
constexpr std::string_view kSetting = "FtpServerNotes";
// The index of each word is the FtpServerNote value, in both directions: reordering either this
// list or the enum changes the meaning of stored settings.
constexpr std::string_view kWords[] = {"allow", "refuse", "tls"};

// Host names compare without case; a line break cannot be part of one.
std::string ServerKey(const std::string& host, int port) {
  std::string key;
  for (char c : host) {
    // Dropping CR and LF keeps a key on one stored line; "FTP.Example.org" with port 21 becomes
    // "ftp.example.org:21".
    if (c == '\n' || c == '\r') continue;
    key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return key + ":" + std::to_string(port);
}

std::string StoredNotes(const SettingsStore& settings) {
  std::u16string text;
  // A missing setting reads as empty text, which has no lines.
  return settings.ReadSettingString(kSetting, text) ? ToUtf8(text) : std::string();
}

// Calls f(word, key) for each stored line.
template <typename F>
void ForEachNote(const std::string& text, F f) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    const size_t space = line.find(' ');
    // A line without a space is skipped; the split is at the first space, so the word never holds
    // one.
    if (space != std::string_view::npos) f(line.substr(0, space), line.substr(space + 1));
    start = end + 1;
  }
}

}  // namespace

std::optional<FtpServerNote> RecallFtpServerNote(const SettingsStore& settings, const std::string& host, int port) {
  const std::string key = ServerKey(host, port);
  std::optional<FtpServerNote> note;
  ForEachNote(StoredNotes(settings), [&](std::string_view word, std::string_view server) {
    if (server != key) return;
    // An unknown word leaves the note as it was; if several lines match, the last known word wins.
    for (size_t i = 0; i < std::size(kWords); ++i)
      if (word == kWords[i]) note = FtpServerNote(i);
  });
  return note;
}

void RememberFtpServerNote(SettingsStore& settings, const std::string& host, int port, FtpServerNote note) {
  const std::string key = ServerKey(host, port);
  std::string kept;
  ForEachNote(StoredNotes(settings), [&](std::string_view word, std::string_view server) {
    if (server != key) kept.append(word).append(" ").append(server).append("\n");
  });
  // The new note goes after the kept lines, so the string holds exactly one line for this key.
  kept.append(kWords[size_t(note)]).append(" ").append(key).append("\n");
  settings.WriteSettingString(kSetting, Utf16FromUtf8(kept));
}

}  // namespace zel
