// cesetup on Linux, run as a program: the registry file, the current folder
// and a stub application manager that records its arguments.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Section header naming the key cesetup looks up; the cases append "@=" default-value lines below
// it. The doubled backslashes are C++ escapes, so the file itself holds single ones.
constexpr const char* kSection =
    "[HKEY_LOCAL_MACHINE\\software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe]\n";
// Whole expected stderr texts, each ending in a newline; the cases compare stderr exactly against
// these, alone or after a Launching line.
const std::string kNotFound = "Error: Unable to find Application Manager for PocketPC Applications\n";
const std::string kNotLaunched = "Error: Unable to Launch Application Manager for PocketPC Applications\n";

// Reads in binary so "\r\n" and exact bytes are compared; a file that cannot be opened yields an
// empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Binary mode keeps the "\r\n" line ends of the registry texts unchanged in the file.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Result {
  // Stays -1 when the child did not exit normally, for example when it was killed by a signal.
  int exitCode = -1;
  std::string errors;  // stderr: the debugger channel and the message boxes
};

class CesetupTest : public testing::Test {
 protected:
  // Each test gets its own mkdtemp root, and the folder names contain blanks to exercise quoting.
  // The stub writes its arguments to "$STUB_RECORD.part" and then renames it, so the record file
  // only ever appears complete.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "cesetup-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so root_ takes the changed pattern.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ / "set up folder";
    appManager_ = root_ / "app manager" / "CEAppMgr";
    record_ = root_ / "record";
    fs::create_directories(folder_);
    fs::create_directories(appManager_.parent_path());
    WriteFile(appManager_,
              "#!/bin/sh\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$STUB_RECORD.part\"\n"
              "mv \"$STUB_RECORD.part\" \"$STUB_RECORD\"\n");
    // Execute permission makes the stub runnable; desktop.reg lacks it, which the "not a program"
    // case relies on.
    fs::permissions(appManager_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Always the same path, so each call overwrites the previous registry text.
  fs::path Registry(const std::string& text) {
    const fs::path path = root_ / "desktop.reg";
    WriteFile(path, text);
    return path;
  }

  // Runs cesetup in `folder`; with `removeFolder` the folder is gone by the
  // time the launcher asks for it.
  Result Run(const fs::path& registry, const fs::path& folder, bool removeFolder = false) {
    // The child first changes into the folder; with removeFolder it then removes it, leaving the
    // process in a deleted current folder. Codes 100 to 103 mark failures of this setup, kept
    // apart from cesetup's own codes 0 to 3.
    const fs::path errors = root_ / "stderr";
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) _exit(100);
      if (removeFolder && rmdir(folder.c_str()) != 0) _exit(101);
      // Points the registry layer at this test's file instead of the user's, and tells the stub
      // where to record.
      setenv("ZEL_DESKTOP_REGISTRY", registry.c_str(), 1);
      setenv("STUB_RECORD", record_.c_str(), 1);
      // stderr is redirected to a file that survives the exec and that the parent reads
      // afterwards.
      if (!freopen(errors.c_str(), "w", stderr)) _exit(102);
      execl(CESETUP_PROGRAM, "cesetup", "ignored argument", static_cast<char*>(nullptr));
      _exit(103);
    }
    int status = 0;
    // Waiting for the child first means the stderr file is complete when it is read.
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(errors)};
  }

  // The arguments the stub application manager received, one a line.
  std::string Recorded() {
    // Polls for up to 200 × 50 ms = 10 s, since the stub may still be running after cesetup has
    // exited.
    for (int i = 0; i < 200 && !fs::exists(record_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ReadAll(record_);
  }

  // Expected stderr line: program unquoted, then the setup file inside the current folder in
  // double quotes.
  static std::string Launching(const std::string& program, const fs::path& folder) {
    return "Launching " + program + " \"" + folder.string() + "/OVDrawPPCSetup.ini\"\n";
  }

  fs::path root_, folder_, appManager_, record_;
};

TEST_F(CesetupTest, RegistryFailuresShowOneBoxAndExitWithTheirCode) {
  // "/" plus 259 characters gives 260. That length is still accepted (exit 3, launch attempted),
  // while 261 is refused (exit 2).
  const std::string longest = "/" + std::string(259, 'a');  // 260 characters
  struct Case {
    const char* name;
    std::string registry;  // the file's text, or empty for no file
    int exitCode;
    std::string errors;
  };
  // Exit 1 when the key is absent, 2 when the key exists but has no usable default value, 3 when
  // the launch fails after the Launching line.
  const Case cases[] = {
      {"no registry file", "", 1, kNotFound},
      {"another key only",
       "[HKEY_LOCAL_MACHINE\\software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Other.exe]\n@=/bin/true\n", 1,
       kNotFound},
      {"the key under another root",
       "[HKEY_CURRENT_USER\\software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe]\n@=/bin/true\n", 1,
       kNotFound},
      {"no default value", std::string(kSection) + "Path=/bin/true\n", 2, kNotFound},
      {"value of 261 characters", std::string(kSection) + "@=" + longest + "a\n", 2, kNotFound},
      {"value of 260 characters, nothing there", std::string(kSection) + "@=" + longest + "\n", 3,
       Launching(longest, folder_) + kNotLaunched},
      {"not a program", std::string(kSection) + "@=" + (root_ / "desktop.reg").string() + "\n", 3,
       Launching((root_ / "desktop.reg").string(), folder_) + kNotLaunched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For an empty text nothing is written, so none.reg does not exist.
    const fs::path registry = c.registry.empty() ? root_ / "none.reg" : Registry(c.registry);
    const Result r = Run(registry, folder_);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.errors, c.errors);
  }
}

// The CRLF line ends and the ";" comment line check that the parser accepts them; the path with
// blanks must arrive as a single argument.
TEST_F(CesetupTest, StartsTheApplicationManagerWithTheSetupFileAsOneArgument) {
  // The setup file is not there: that is the application manager's concern.
  const Result r = Run(Registry(std::string("; desktop\r\n") + kSection + "@=" + appManager_.string() + "\r\n"), folder_);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.errors, Launching(appManager_.string(), folder_));
  EXPECT_EQ(Recorded(), (folder_ / "OVDrawPPCSetup.ini").string() + "\n");
}

TEST_F(CesetupTest, CurrentFolderLongerThanAnyFixedBuffer) {
  // Four 100-character components push the path past 400 characters.
  fs::path deep = folder_;
  for (int i = 0; i < 4; ++i) deep /= std::string(100, 'd');
  fs::create_directories(deep);
  const Result r = Run(Registry(std::string(kSection) + "@=" + appManager_.string() + "\n"), deep);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.errors, Launching(appManager_.string(), deep));
  EXPECT_EQ(Recorded(), (deep / "OVDrawPPCSetup.ini").string() + "\n");
}

TEST_F(CesetupTest, UnreadableCurrentFolderExitsWithTwo) {
  // A removed current folder counts as a lookup failure: exit 2, no Launching line, and the stub
  // never runs.
  const Result r = Run(Registry(std::string(kSection) + "@=" + appManager_.string() + "\n"), folder_, true);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.errors, kNotFound);
  EXPECT_FALSE(fs::exists(record_));
}

}  // namespace
