// The POSIX layer under cesetup: the registry file with the Win32 size
// protocol, the current folder, and splitting a command line as Windows does.
#include "setup/posix/win32_posix.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Writes a small registry file to a per-process temp path and points ZEL_DESKTOP_REGISTRY at it;
// TearDown undoes both.
class RegistryFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test runs from sharing one file.
    path_ = fs::temp_directory_path() / ("cesetup-registry-" + std::to_string(getpid()));
    // Mixes CRLF and LF line ends, "#" and ";" comments, a value whose text holds "=" (split at
    // the first one, giving "3=4"), and a last key with no values.
    std::ofstream(path_, std::ios::binary) << "# a comment\r\n"
                                              "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Tool]\r\n"
                                              "@=/opt/tool/bin/tool\r\n"
                                              "Version=3=4\r\n"
                                              "; another comment\n"
                                              "[HKEY_LOCAL_MACHINE\\Software\\Vendor\\Empty]\n";
    setenv("ZEL_DESKTOP_REGISTRY", path_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZEL_DESKTOP_REGISTRY");
    fs::remove(path_);
  }

  // Maps any error code to nullptr, so tests only check whether the open succeeded.
  static HKEY Open(const char* subKey) {
    HKEY key = nullptr;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) == ERROR_SUCCESS ? key : nullptr;
  }

  fs::path path_;
};

// Names match without regard to case, and ancestors of a listed key open even though they are not
// listed. Partial components ("Too", "Vend") and children below the deepest key fail.
TEST_F(RegistryFileTest, OpensKeysWithoutRegardToCaseAndParentsOfKeys) {
  for (const char* name : {"Software\\Vendor\\Tool", "SOFTWARE\\vendor\\tOOL", "Software\\Vendor", "Software"}) {
    SCOPED_TRACE(name);
    HKEY key = Open(name);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  }
  for (const char* name : {"Software\\Vendor\\Too", "Software\\Vendor\\Tool\\Sub", "Software\\Vend"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Open(name), nullptr);
  }
  // With the file missing every open fails; TearDown still unsets the override.
  setenv("ZEL_DESKTOP_REGISTRY", (path_.string() + ".missing").c_str(), 1);
  EXPECT_EQ(Open("Software\\Vendor\\Tool"), nullptr);
}

TEST_F(RegistryFileTest, ReadsValuesWithTheSizeProtocol) {
  HKEY key = Open("software\\vendor\\tool");
  ASSERT_NE(key, nullptr);
  const std::string value = "/opt/tool/bin/tool";
  // 18 characters plus the NUL gives 19.
  const DWORD needed = static_cast<DWORD>(value.size() + 1);

  DWORD type = 0, size = 0;
  // With no data buffer the call only reports the type and the size it needs.
  ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, needed);

  // The 'x' padding past the needed size makes a missing NUL show up in the string compare.
  std::vector<char> buffer(needed + 4, 'x');
  // One byte short gives ERROR_MORE_DATA and writes back the full 19.
  size = needed - 1;
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, needed);

  // Reset before each call, because every call overwrites size with the byte count.
  size = static_cast<DWORD>(buffer.size());
  // An empty name selects the default value, just as nullptr does.
  ASSERT_EQ(RegQueryValueExA(key, "", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, needed);
  EXPECT_EQ(std::string(buffer.data()), value);

  size = static_cast<DWORD>(buffer.size());
  // Value names also match without regard to case.
  ASSERT_EQ(RegQueryValueExA(key, "VERSION", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(buffer.data()), "3=4");
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);

  // A key of its own, with no values: its default value does not exist, nor
  // do the values of the key before it.
  key = Open("Software\\Vendor\\Empty");
  ASSERT_NE(key, nullptr);
  // Values belong only to their own section: Empty follows Tool in the file but inherits none of
  // its values.
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExA(key, "Version", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// ZEL_DESKTOP_REGISTRY wins; otherwise XDG_CONFIG_HOME/zel/desktop.reg is used; otherwise
// HOME/.config/zel/desktop.reg. The saved values are put back at the end.
TEST(RegistryFilePathTest, OverrideThenConfigFolderThenHome) {
  const auto saved = [](const char* name) { const char* v = std::getenv(name); return v ? std::string(v) : ""; };
  const std::string config = saved("XDG_CONFIG_HOME"), home = saved("HOME");
  setenv("HOME", "/home/user", 1);
  setenv("XDG_CONFIG_HOME", "/config", 1);
  EXPECT_EQ(desktop::RegistryFilePath(), "/config/zel/desktop.reg");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(desktop::RegistryFilePath(), "/home/user/.config/zel/desktop.reg");
  setenv("ZEL_DESKTOP_REGISTRY", "/elsewhere.reg", 1);
  EXPECT_EQ(desktop::RegistryFilePath(), "/elsewhere.reg");
  unsetenv("ZEL_DESKTOP_REGISTRY");
  if (!config.empty()) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

// Win32 size protocol. If the buffer cannot hold the path plus its NUL, the call returns the size
// needed including the NUL; otherwise it returns the length without it. For "/tmp": a size of 0 or
// 4 returns 5, and a size of 5 returns 4.
TEST(CurrentDirectoryTest, ReportsTheSizeItNeedsThenTheLength) {
  const std::string cwd = fs::current_path().string();
  const DWORD length = static_cast<DWORD>(cwd.size());
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
  std::vector<char> buffer(length + 1, 'x');
  EXPECT_EQ(GetCurrentDirectoryA(length, buffer.data()), length + 1);
  ASSERT_EQ(GetCurrentDirectoryA(length + 1, buffer.data()), length);
  EXPECT_EQ(std::string(buffer.data()), cwd);
}

// Blanks and tabs separate arguments. Quotes toggle and are dropped, so pieces join together ("a\"
// b \"c d" gives "a b c" and "d"). Backslashes are literal unless a quote follows: 2n backslashes
// then a quote give n backslashes and a toggle, while 2n+1 give n backslashes and a literal quote.
// A doubled quote inside quotes yields one quote, and an unclosed quote runs to the end.
TEST(SplitCommandLineTest, FollowsTheWindowsRules) {
  using Args = std::vector<std::string>;
  const struct {
    const char* line;
    Args args;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"one two\tthree", {"one", "two", "three"}},
      {"\"C:\\set up\\OVDrawPPCSetup.ini\"", {"C:\\set up\\OVDrawPPCSetup.ini"}},
      {"\"/tmp/set up/OVDrawPPCSetup.ini\"", {"/tmp/set up/OVDrawPPCSetup.ini"}},
      {"a\" b \"c d", {"a b c", "d"}},
      {"\"\" x", {"", "x"}},
      {"a\\\\b \\c", {"a\\\\b", "\\c"}},
      {"a\\\"b", {"a\"b"}},
      {"\"a\\\\\" b", {"a\\", "b"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"open ended", {"open ended"}},
  };
  // The input line is printed on failure to identify the case.
  for (const auto& c : cases) EXPECT_EQ(desktop::SplitCommandLine(c.line), c.args) << c.line;
}

}  // namespace
