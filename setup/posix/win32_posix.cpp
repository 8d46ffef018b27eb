// The POSIX side of the launcher's Win32 calls (see win32_posix.h).
#include "setup/posix/win32_posix.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

// The process environment, passed unchanged to every program that ShellExecuteExA starts.
extern char** environ;

// An open key: its full path and a copy of its values, so that the file may
// change while the key is open without tearing a read.
struct RegistryKey {
  // This is the lower-case full path from the root, such as "hkey_local_machine\software". Subkey
  // paths are built on it, and the file's sections are matched against it.
  std::string path;
  std::map<std::string, std::string> values;  // lower-case name -> value
};

namespace {

// This is the one root key. It is never loaded from the file, so it holds no values, and
// RegCloseKey never deletes it.
RegistryKey localMachine{"hkey_local_machine", {}};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsRoot(HKEY key) { return key == &localMachine; }

// Loads the key at `path` (lower case) from the registry file. A key exists
// when it has a section of its own or one below it, as a parent key does.
bool LoadKey(const std::string& path, RegistryKey& key) {
  std::ifstream in(desktop::RegistryFilePath());
  if (!in) return false;
  bool found = false, inKey = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      // The name lies between '[' and the first ']'. A header without ']' takes the rest of the
      // line.
      const std::string section = Lower(std::string_view(line).substr(1, line.find(']') - 1));
      inKey = section == path;
      // The added backslash makes "...\software" a parent of "...\software\microsoft" but not of
      // "...\softwarex".
      if (inKey || section.starts_with(path + "\\")) found = true;
      continue;
    }
    const std::size_t eq = line.find('=');
    // Only lines under the exact section count, from every section of that name. A repeated name
    // keeps its last value, which is all text after the first '='.
    if (inKey && eq != std::string::npos) key.values[Lower(line.substr(0, eq))] = line.substr(eq + 1);
  }
  key.path = path;
  return found;
}

}  // namespace

const HKEY HKEY_LOCAL_MACHINE = &localMachine;

LONG RegOpenKeyExA(HKEY parent, LPCSTR subKey, DWORD /*options*/, REGSAM /*access*/, HKEY* result) {
  if (!parent || !result) return ERROR_INVALID_HANDLE;
  std::string path = parent->path;
  // "Software\X" under the root looks for "hkey_local_machine\software\x". A null or empty subkey
  // opens a fresh copy of the parent.
  if (subKey && *subKey) path += "\\" + Lower(subKey);
  auto key = std::make_unique<RegistryKey>();
  // On failure the key is freed here and *result is left alone. On success the caller owns it
  // until RegCloseKey.
  if (!LoadKey(path, *key)) return ERROR_FILE_NOT_FOUND;
  *result = key.release();
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (!key) return ERROR_INVALID_HANDLE;
  const auto it = key->values.find(name && *name ? Lower(name) : "@");
  if (it == key->values.end()) return ERROR_FILE_NOT_FOUND;
  // The NUL is counted: "/opt/appmgr/CEAppMgr" (20 characters) needs 21.
  const DWORD needed = static_cast<DWORD>(it->second.size() + 1);
  if (type) *type = REG_SZ;
  if (data) {
    if (!size) return ERROR_INVALID_HANDLE;
    // When the buffer is too small, nothing is copied, and *size tells the caller what to allocate
    // before asking again.
    if (*size < needed) {
      *size = needed;
      return ERROR_MORE_DATA;
    }
    std::memcpy(data, it->second.c_str(), needed);
  }
  if (size) *size = needed;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (!key) return ERROR_INVALID_HANDLE;
  if (!IsRoot(key)) delete key;
  return ERROR_SUCCESS;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  const std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  if (!cwd) return 0;
  const std::size_t length = std::strlen(cwd.get());
  // For "/home/u" (7 characters), a size of 7 or less returns 8, while a size of 8 copies 8 bytes
  // and returns 7.
  if (!buffer || size <= length) return static_cast<DWORD>(length + 1);
  std::memcpy(buffer, cwd.get(), length + 1);
  return static_cast<DWORD>(length);
}

void OutputDebugStringA(LPCSTR text) { std::fputs(text, stderr); }

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  if (!info || !info->lpFile || !*info->lpFile) return 0;
  // A null or empty verb passes, as does "open" in any case; any other verb fails.
  if (info->lpVerb && *info->lpVerb && Lower(info->lpVerb) != "open") return 0;
  std::vector<std::string> args{info->lpFile};
  if (info->lpParameters)
    for (std::string& a : desktop::SplitCommandLine(info->lpParameters)) args.push_back(std::move(a));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (info->lpDirectory && *info->lpDirectory) posix_spawn_file_actions_addchdir_np(&actions, info->lpDirectory);
  pid_t pid = 0;
  // There is no PATH search, so lpFile must name the program by path. The child is not waited for;
  // only a failure to spawn is reported.
  const int error = posix_spawn(&pid, info->lpFile, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0;
}

int MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT /*type*/) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
  return IDOK;
}

namespace desktop {

std::string RegistryFilePath() {
  // An empty variable counts as unset. Without HOME the path starts at "/.config".
  if (const char* path = std::getenv("ZEL_DESKTOP_REGISTRY"); path && *path) return path;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/zel/desktop.reg";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/zel/desktop.reg";
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::string current;
  bool inArg = false, quoted = false;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) args.push_back(std::move(current));
      current.clear();
      inArg = false;
      ++i;
      continue;
    }
    // This is set before the character is read, so a bare "" still yields an empty argument.
    inArg = true;
    if (c == '\\') {
      std::size_t n = 0;
      while (i < line.size() && line[i] == '\\') ++n, ++i;
      if (i < line.size() && line[i] == '"') {
        // Before a quote, three backslashes give one backslash and a literal quote. Two give one
        // backslash and leave the quote to open or close quoting.
        current.append(n / 2, '\\');
        if (n % 2) current += '"', ++i;
      } else {
        current.append(n, '\\');
      }
    } else if (c == '"') {
      // Inside quotes, "" gives one literal quote and quoting stays on.
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        current += '"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else {
      current += c;
      ++i;
    }
  }
  if (inArg) args.push_back(std::move(current));
  return args;
}

}  // namespace desktop
