#include "sharing/ftp_address.h"

namespace zel {

namespace {

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Only s is folded, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

namespace {

// "host:port" or "[v6]:port" without scheme and path.
std::string_view Authority(std::string_view typed) {
  std::string_view s = Trim(typed);
  if (StartsWithNoCase(s, "ftp://")) s.remove_prefix(6);
  else if (StartsWithNoCase(s, "ftps://")) s.remove_prefix(7);
  // Leading separators are not part of any host.
  while (!s.empty() && (s.front() == '/' || s.front() == '\\')) s.remove_prefix(1);
  return s.substr(0, s.find_first_of("/\\"));
}

// Where the port starts in an authority, or npos. A bare IPv6 address has
// colons but no port.
size_t PortColon(std::string_view authority) {
  // "[::1]:2121" gives 5; "[::1]" gives none, since no ':' follows ']'.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    return close != std::string_view::npos && close + 1 < authority.size() && authority[close + 1] == ':'
               ? close + 1
               : std::string_view::npos;
  }
  const size_t colon = authority.find(':');
  // "host:21" gives 4. "::1" has two colons and so no port; all of it is the host.
  return colon != std::string_view::npos && authority.find(':', colon + 1) == std::string_view::npos
             ? colon
             : std::string_view::npos;
}

}  // namespace

std::string FtpHostOf(std::string_view typed) {
  std::string_view a = Authority(typed);
  a = a.substr(0, PortColon(a));
  // Brackets go only when both are there.
  if (a.size() >= 2 && a.front() == '[' && a.back() == ']') a = a.substr(1, a.size() - 2);
  return std::string(a);
}

bool FtpRequiresTls(std::string_view typed) { return StartsWithNoCase(Trim(typed), "ftps://"); }

int FtpPortOf(std::string_view typed, int fallback) {
  const std::string_view a = Authority(typed);
  const size_t colon = PortColon(a);
  if (colon == std::string_view::npos) return fallback;
  int port = 0;
  for (char c : a.substr(colon + 1)) {
    // Stopping once past 65535 keeps the sum from overflowing. "99999" ends at 99999 and falls
    // back, as do "host:" (0) and "host:2a".
    if (c < '0' || c > '9' || port > 65535) return fallback;
    port = port * 10 + (c - '0');
  }
  return port >= 1 && port <= 65535 ? port : fallback;
}

std::string FtpFolderOf(std::string_view typed) {
  // This works on the whole text, with no scheme stripped. "/" stays "/", and doubled separators
  // stay doubled.
  std::string folder(Trim(typed));
  if (folder.empty()) return folder;
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (folder.front() != '/') folder.insert(folder.begin(), '/');
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace zel
