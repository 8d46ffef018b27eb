// Runs cesetup.exe under Wine as its debugger, for a table of registry
// states: checks the exit code, the pieces written to the debugger channel,
// the message boxes (read and dismissed from here) and what the application
// manager, a stub, received.
//   cesetup_wine CESETUP.EXE APPMGR_STUB.EXE
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Subkey under HKEY_LOCAL_MACHINE, rewritten for every case and deleted at the end.
constexpr const char* kKey = "software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";
// Box texts only: no "Error: " prefix and no newline, because the caption is compared separately.
constexpr const char* kNotFound = "Unable to find Application Manager for PocketPC Applications";
constexpr const char* kNotLaunched = "Unable to Launch Application Manager for PocketPC Applications";
// Each run gets at most 60 s; after that the debuggee is terminated with code 99 and the run
// counts as unfinished.
constexpr DWORD kRunLimitMs = 60000;

struct Box {
  std::string caption, text;
  std::vector<std::string> buttons;
};

struct Transcript {
  // Set only by the exit event, so exitCode is meaningful only when this is true.
  bool finished = false;
  DWORD exitCode = 0;
  std::vector<std::string> debug;  // one entry per debug string
  std::vector<Box> boxes;
};

// The 2 s timeout with SMTO_ABORTIFHUNG keeps an unresponsive window from stalling the debug loop.
// length is the count WM_GETTEXT returns, so no NUL is kept, and "<no answer>" can never match an
// expected text.
std::string WindowText(HWND window) {
  char text[1024];
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                           &length))
    return "<no answer>";
  return std::string(text, length);
}

std::string ClassName(HWND window) {
  char name[64];
  // A failed call returns 0, which gives an empty name.
  const int n = GetClassNameA(window, name, sizeof name);
  return std::string(name, n > 0 ? n : 0);
}

// Finds the debuggee's message boxes, records each once and presses its
// first button.
struct BoxWatch {
  // Only windows owned by the debuggee are examined.
  DWORD processId;
  // A box still showing at the next poll is neither recorded nor pressed again.
  std::set<HWND> seen;
  std::vector<Box>* boxes;

  // Buttons are collected in enumeration order; the static control with ID 0xFFFF is taken as the
  // message text.
  static BOOL CALLBACK Child(HWND child, LPARAM param) {
    Box& box = *reinterpret_cast<Box*>(param);
    const std::string name = ClassName(child);
    if (name == "Button") box.buttons.push_back(WindowText(child));
    if (name == "Static" && GetDlgCtrlID(child) == 0xFFFF) box.text = WindowText(child);
    return TRUE;
  }
  static BOOL CALLBACK Top(HWND window, LPARAM param) {
    BoxWatch& self = *reinterpret_cast<BoxWatch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Returning TRUE keeps the enumeration going past the windows that are skipped.
    if (owner != self.processId || !IsWindowVisible(window) || self.seen.count(window)) return TRUE;
    self.seen.insert(window);
    Box box;
    box.caption = WindowText(window);
    EnumChildWindows(window, Child, reinterpret_cast<LPARAM>(&box));
    self.boxes->push_back(box);
    // Posting instead of sending returns at once, so the loop can go back to continuing the
    // debuggee's events while the box closes.
    if (HWND button = FindWindowExA(window, nullptr, "Button", nullptr))
      PostMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return TRUE;
  }
  // Passes itself through LPARAM so the static callback reaches seen and boxes.
  void Poll() { EnumWindows(Top, reinterpret_cast<LPARAM>(this)); }
};

// DEBUG_ONLY_THIS_PROCESS makes this thread the debugger, receiving the debuggee's debug strings
// and exit code. Each event must be continued or the debuggee stays frozen; between events the
// loop polls for boxes.
Transcript RunUnderDebugger(const std::string& program, const std::string& folder) {
  Transcript t;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessA may write to the command line, so a writable buffer is passed.
  std::string commandLine = "\"" + program + "\"";
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                      folder.c_str(), &startup, &process)) {
    std::printf("cannot start %s: error %lu\n", program.c_str(), GetLastError());
    return t;
  }
  BoxWatch watch{process.dwProcessId, {}, &t.boxes};
  const DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right even if the tick count wraps.
  while (!t.finished && GetTickCount() - start < kRunLimitMs) {
    DEBUG_EVENT event;
    if (!WaitForDebugEvent(&event, 50)) {
      watch.Poll();  // only while the debuggee runs, so that its boxes answer
      continue;
    }
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case OUTPUT_DEBUG_STRING_EVENT: {
        const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
        // The bytes read can be fewer than asked; a trailing NUL is dropped so entries compare as
        // plain text.
        std::string text(info.nDebugStringLength, '\0');
        SIZE_T read = 0;
        ReadProcessMemory(process.hProcess, info.lpDebugStringData, text.data(), text.size(), &read);
        text.resize(read);
        if (!text.empty() && text.back() == '\0') text.pop_back();
        t.debug.push_back(text);
        break;
      }
      case CREATE_PROCESS_DEBUG_EVENT:
        // The file handles in these events are the debugger's to close; otherwise each run would
        // leave them open.
        CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT:
        // Breakpoints are continued as handled; other exceptions go back to the debuggee
        // unhandled, to its own handlers or its end.
        if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) status = DBG_EXCEPTION_NOT_HANDLED;
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        t.exitCode = event.u.ExitProcess.dwExitCode;
        t.finished = true;
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
  if (!t.finished) TerminateProcess(process.hProcess, 99);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return t;
}

// The registry state of one case.
enum class Value { kNoKey, kNoDefault, kString, kUnterminated, kNumber };

// The tree is deleted first so no value from the previous case remains. The string is stored with
// its NUL counted, or without it for kUnterminated; kNumber stores a REG_DWORD 7. Returns false if
// creating the key or writing the value fails.
bool SetAppManager(Value kind, const std::string& value) {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey);
  if (kind == Value::kNoKey) return true;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  LONG status = ERROR_SUCCESS;
  const BYTE* data = reinterpret_cast<const BYTE*>(value.c_str());
  const DWORD number = 7;
  switch (kind) {
    case Value::kNoDefault:  // a named value does not stand in for the default
      status = RegSetValueExA(key, "Path", 0, REG_SZ, data, static_cast<DWORD>(value.size() + 1));
      break;
    case Value::kString:
      status = RegSetValueExA(key, nullptr, 0, REG_SZ, data, static_cast<DWORD>(value.size() + 1));
      break;
    case Value::kUnterminated:
      status = RegSetValueExA(key, nullptr, 0, REG_SZ, data, static_cast<DWORD>(value.size()));
      break;
    case Value::kNumber:
      status = RegSetValueExA(key, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
      break;
    case Value::kNoKey:
      break;
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// The stub's record: its arguments, once it has written them.
bool WaitForRecord(const fs::path& record, std::vector<std::string>& args) {
  // Waits up to 300 × 100 ms = 30 s; the stub's rename means the file only appears complete.
  for (int i = 0; i < 300 && !fs::exists(record); ++i) Sleep(100);
  std::ifstream in(record);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return true;
}

// Brackets make empty and blank items visible: {"a", ""} gives "[a][]".
std::string Quoted(const std::vector<std::string>& items) {
  std::ostringstream out;
  for (const std::string& s : items) out << "[" << s << "]";
  return out.str();
}

struct Case {
  const char* name;
  Value kind;
  std::string value;
  DWORD exitCode;
  const char* message;  // the one box's text, or none
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: cesetup_wine CESETUP.EXE APPMGR_STUB.EXE\n");
    return 2;
  }
  const std::string launcher = argv[1];
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const fs::path root = fs::path(temp) / "cesetup wine";
  std::error_code ignored;
  // Clearing leftovers from an earlier run lets copy_file succeed; the error_code overload keeps
  // an absent root from throwing.
  fs::remove_all(root, ignored);
  const fs::path folder = root / "set up folder";  // blanks, and no setup file in it
  const fs::path appManager = root / "app manager" / "CEAppMgr.exe";
  const fs::path record = root / "stub record.txt";
  fs::create_directories(folder);
  fs::create_directories(appManager.parent_path());
  fs::copy_file(argv[2], appManager);
  // Inherited by cesetup and in turn by the stub it starts.
  SetEnvironmentVariableA("CESETUP_STUB_RECORD", record.string().c_str());

  const std::string setupFile = folder.string() + "\\OVDrawPPCSetup.ini";
  // 3 + 253 + 4 = 260 characters.
  const std::string longest = "C:\\" + std::string(253, 'a') + ".exe";  // 260 characters
  // Exit 1 with no key; 2 when the key exists but the default is absent, not a string, or too
  // long; 3 when the launch fails; 0 when started, even for a value stored without its NUL.
  const Case cases[] = {
      {"key absent", Value::kNoKey, "", 1, kNotFound},
      {"key without default value", Value::kNoDefault, appManager.string(), 2, kNotFound},
      {"default value not a string", Value::kNumber, "", 2, kNotFound},
      {"value of 261 characters", Value::kString, longest + "x", 2, kNotFound},
      {"value of 260 characters, nothing there", Value::kString, longest, 3, kNotLaunched},
      {"application manager missing", Value::kString, (root / "none" / "CEAppMgr.exe").string(), 3, kNotLaunched},
      {"application manager started", Value::kString, appManager.string(), 0, nullptr},
      {"value stored without NUL", Value::kUnterminated, appManager.string(), 0, nullptr},
  };

  int failures = 0;
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    auto expect = [&](bool ok, const std::string& what) {
      if (!ok) problems.push_back(what);
    };
    // Removed before each case so a record left by an earlier case cannot pass.
    fs::remove(record, ignored);
    if (!SetAppManager(c.kind, c.value)) {
      std::printf("FAIL %s: cannot set the registry\n", c.name);
      ++failures;
      continue;
    }
    const Transcript t = RunUnderDebugger(launcher, folder.string());
    expect(t.finished, "did not finish");
    expect(t.exitCode == c.exitCode, "exit code " + std::to_string(t.exitCode));

    std::vector<std::string> debug;
    // A launch attempt (exit 0 or 3) must produce exactly these five debug strings, in order;
    // other exits expect none.
    if (c.exitCode == 0 || c.exitCode == 3) debug = {"Launching ", c.value, " ", "\"" + setupFile + "\"", "\n"};
    expect(t.debug == debug, "debugger output " + Quoted(t.debug));

    std::string boxes;
    for (const Box& b : t.boxes) boxes += "{" + b.caption + "|" + b.text + "|" + Quoted(b.buttons) + "}";
    // All boxes are concatenated in order, so an extra or repeated box fails the compare; the
    // expected box has caption "Error" and a single OK button.
    const std::string expected = c.message ? "{Error|" + std::string(c.message) + "|[OK]}" : "";
    expect(boxes == expected, "message boxes " + boxes);

    if (c.exitCode == 0) {
      std::vector<std::string> args;
      expect(WaitForRecord(record, args), "the application manager did not run");
      // The setup file path, blanks included, must arrive as a single argument.
      expect(args == std::vector<std::string>{setupFile}, "application manager arguments " + Quoted(args));
    }

    std::printf("%s %s\n", problems.empty() ? "ok  " : "FAIL", c.name);
    for (const std::string& p : problems) std::printf("     %s\n", p.c_str());
    // Counts failed cases, not individual problems.
    failures += !problems.empty();
  }
  // Leaves no key behind from the last case.
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey);
  std::printf("%d of %zu cases failed\n", failures, std::size(cases));
  return failures ? 1 : 0;
}
