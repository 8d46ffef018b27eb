// What a user types as an FTP server and folder, made into the host to
// connect to and the prefix of remote names.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// The host of "host", "ftp://host/path", "ftps://host", "host/path",
// "host\path" or "host:port", surrounding blanks dropped; "[::1]" gives
// "::1".
std::string FtpHostOf(std::string_view typed);

// Whether the server was typed as "ftps://host": TLS or nothing.
bool FtpRequiresTls(std::string_view typed);

// The port after the host ("host:2121", "[::1]:2121"), else fallback.
int FtpPortOf(std::string_view typed, int fallback);

// "pub/drawings", "/pub\drawings/" and the like as "/pub/drawings/": Unix
// separators, a leading and a trailing one; empty stays empty.
std::string FtpFolderOf(std::string_view typed);

}  // namespace zel
