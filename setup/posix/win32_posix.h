#pragma once
// The few Win32 names cesetup uses, provided over POSIX so that the launcher
// builds and runs on Linux: the registry is a text file, the shell launch is
// posix_spawn, and the debugger channel and message boxes write to stderr.
//
// The registry file ($ZEL_DESKTOP_REGISTRY, default
// $XDG_CONFIG_HOME/zel/desktop.reg) holds keys in brackets, each followed by
// its string values, "@" naming the default value; lines starting with ';'
// or '#' are comments. Names compare without regard to ASCII case, as the
// Windows registry does:
//
//   [HKEY_LOCAL_MACHINE\software\Microsoft\Windows\CurrentVersion\App Paths\CEAppMgr.exe]
//   @=/opt/appmgr/CEAppMgr
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#define WINAPI

using BOOL = int;
using BYTE = unsigned char;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using ULONG = std::uint32_t;
using REGSAM = DWORD;
using LPCSTR = const char*;
using LPSTR = char*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

struct RegistryKey;
using HKEY = RegistryKey*;
struct WindowHandle;
using HWND = WindowHandle*;
struct InstanceHandle;
using HINSTANCE = InstanceHandle*;

extern const HKEY HKEY_LOCAL_MACHINE;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr REGSAM KEY_READ = 0x20019;
constexpr DWORD REG_SZ = 1;
constexpr UINT MB_OK = 0;
constexpr int IDOK = 1;
constexpr int SW_SHOWDEFAULT = 10;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x400;

struct SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
};

LONG RegOpenKeyExA(HKEY parent, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
// A null or empty name reads the default value. Sizes count bytes, the
// terminating NUL included; a null data pointer asks for the size only.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegCloseKey(HKEY key);
// Returns the length without the NUL, or when the buffer is too small the
// size it needs with the NUL; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
void OutputDebugStringA(LPCSTR text);
// Starts lpFile with lpParameters split as a Windows program splits its
// command line; no shell is involved. Only the default and "open" verbs.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The program's entry point, called by the layer's main().
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace desktop {

// Where the registry file is.
std::string RegistryFilePath();

// The arguments of a Windows command line tail: blanks separate them outside
// double quotes; quotes group and vanish; backslashes are literal except
// before a quote, where 2n become n and an odd one escapes the quote; "" in
// quotes is one literal quote.
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace desktop
