// cesetup: starts the desktop's Pocket PC application manager with the setup
// description file of the drawing program, which must be in the current
// folder. No window of its own: it launches and exits, or shows one error box
// and exits with a code.
#include <string>
#include <vector>

#include "setup/win32.h"

namespace {

enum ExitCode : int { kLaunched = 0, kNoKey = 1, kNoPath = 2, kLaunchRefused = 3 };

constexpr const char* kAppManagerKey = "software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";
constexpr const char* kNotFound = "Unable to find Application Manager for PocketPC Applications";
constexpr const char* kNotLaunched = "Unable to Launch Application Manager for PocketPC Applications";
#ifdef _WIN32
constexpr const char* kSetupFile = "\\OVDrawPPCSetup.ini";
#else
constexpr const char* kSetupFile = "/OVDrawPPCSetup.ini";
#endif
// The longest application manager path accepted: what a MAX_PATH buffer
// holds, and all the shell can start anyway.
constexpr std::size_t kMaxPathLength = 260;

int Fail(const char* message, int code) {
  MessageBoxA(nullptr, message, "Error", MB_OK);
  return code;
}

class KeyCloser {
 public:
  explicit KeyCloser(HKEY key) : key_(key) {}
  ~KeyCloser() { RegCloseKey(key_); }
  KeyCloser(const KeyCloser&) = delete;
  KeyCloser& operator=(const KeyCloser&) = delete;

 private:
  HKEY key_;
};

// The key's default value as a string. The buffer is sized from the length
// the registry reports, with room for a NUL the stored value may lack.
bool ReadDefaultString(HKEY key, std::string& value) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  std::vector<char> buffer;
  for (;;) {
    buffer.assign(size + 1, '\0');
    DWORD got = size;
    const LONG status = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return false;
    const bool grew = status == ERROR_MORE_DATA;  // since it was measured: measure again
    size = got;
    if (!grew) break;
  }
  if (type != REG_SZ) return false;
  value = buffer.data();  // up to the first NUL; buffer[size] is one
  return value.size() <= kMaxPathLength;
}

// The current folder, with a buffer sized from the length the system reports.
bool ReadCurrentDirectory(std::string& folder) {
  for (;;) {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return false;
    std::vector<char> buffer(needed + 1, '\0');
    const DWORD got = GetCurrentDirectoryA(needed + 1, buffer.data());
    if (got == 0) return false;
    if (got <= needed) {
      folder.assign(buffer.data(), got);
      return true;
    }
    // The current folder changed to a longer one in between: ask again.
  }
}

int RunLauncher() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppManagerKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return Fail(kNotFound, kNoKey);
  std::string appManager;
  {
    const KeyCloser closer(key);
    if (!ReadDefaultString(key, appManager)) return Fail(kNotFound, kNoPath);
  }
  std::string folder;
  if (!ReadCurrentDirectory(folder)) return Fail(kNotFound, kNoPath);

  // Quoted, so that a folder with blanks reaches the application manager as
  // one argument.
  const std::string parameter = "\"" + folder + kSetupFile + "\"";
  OutputDebugStringA("Launching ");
  OutputDebugStringA(appManager.c_str());
  OutputDebugStringA(" ");
  OutputDebugStringA(parameter.c_str());
  OutputDebugStringA("\n");

  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // Without this flag the shell shows an error box of its own before ours.
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpFile = appManager.c_str();
  info.lpParameters = parameter.c_str();
  info.nShow = SW_SHOWDEFAULT;
  if (ShellExecuteExA(&info)) return kLaunched;
  return Fail(kNotLaunched, kLaunchRefused);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunLauncher(); }
