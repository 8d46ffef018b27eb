// A window test on its own X server (Xvfb) with a scratch directory for the
// editor's home and settings, kept for inspection when the test fails; and
// the reading of what the server shows (window geometry, screenshots).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gui/process_runner.h"
#include "model/color.h"
#include "model/geometry.h"
#include "render/page_paint.h"

namespace zel::testing {

// A screenshot: 8-bit RGB rows from the top.
struct Screen {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  ColorRef At(int x, int y) const {
    const uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
    return ColorRef(p[0]) | (ColorRef(p[1]) << 8) | (ColorRef(p[2]) << 16);
  }
};

// Binary PPM (P6) of 8 or 16 bits a sample, as ImageMagick writes it.
inline bool ReadPpm(const std::string& path, Screen& s) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> s.width >> s.height >> maxval) || magic != "P6" || (maxval != 255 && maxval != 65535))
    return false;
  in.get();
  const size_t samples = size_t(s.width) * size_t(s.height) * 3;
  const size_t bytesPerSample = maxval == 255 ? 1 : 2;
  std::vector<uint8_t> raw(samples * bytesPerSample);
  if (!in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()))) return false;
  s.rgb.resize(samples);
  for (size_t i = 0; i < samples; ++i) s.rgb[i] = raw[i * bytesPerSample];  // the high byte comes first
  return true;
}

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The output of `xdotool getwindowgeometry --shell`.
inline WindowGeometry ParseWindowGeometry(const std::string& shell) {
  WindowGeometry g;
  std::istringstream in(shell);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int v = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = v;
    if (key == "Y") g.y = v;
    if (key == "WIDTH") g.width = v;
    if (key == "HEIGHT") g.height = v;
  }
  return g;
}

// The first row below the editor's view in a screenshot: the bar along the
// frame's bottom, when one shows, fills the frame's bottom-left corner with
// its own colour, which is skipped (the view's corner must show another).
inline int ViewBottom(const Screen& screen, const WindowGeometry& frame) {
  const int column = frame.x + 1;
  int bottom = std::min(frame.y + frame.height, screen.height);
  if (column < 0 || column >= screen.width || bottom <= frame.y) return bottom;
  const ColorRef bar = screen.At(column, bottom - 1);
  if (bar == kViewBackground) return bottom;
  while (bottom > frame.y && screen.At(column, bottom - 1) == bar) --bottom;
  return bottom;
}

// The editor's view in a screenshot: the frame's width, and the rows above
// ViewBottom whose left column shows the view's background (a fitted page
// leaves it down the view's whole left edge; the bars above are another
// colour). Empty (top == bottom) while the background does not show there.
inline IntRect FindView(const Screen& screen, const WindowGeometry& frame) {
  const int column = frame.x + 1;
  const int bottom = ViewBottom(screen, frame);
  int top = bottom;
  if (column >= 0 && column < screen.width) {
    while (top > frame.y && screen.At(column, top - 1) == kViewBackground) --top;
  }
  return {frame.x, top, std::min(frame.x + frame.width, screen.width), bottom};
}

// The number after "key": in `zel --info`'s JSON object of shape index i;
// NaN when absent.
inline double ShapeField(const std::string& json, int index, const std::string& key) {
  const size_t at = json.find("{\"index\":" + std::to_string(index) + ",");
  if (at == std::string::npos) return std::nan("");
  const size_t end = json.find("\"group\"", at);
  const size_t k = json.find("\"" + key + "\":", at);
  if (k == std::string::npos || k > end) return std::nan("");
  return std::strtod(json.c_str() + k + key.size() + 3, nullptr);
}

class XServerTest : public ::testing::Test {
 protected:
  // dirPattern: the scratch directory's template for mkdtemp.
  explicit XServerTest(std::string dirPattern) : dirPattern_(std::move(dirPattern)) {}

  void SetUp() override {
    std::vector<char> pattern(dirPattern_.begin(), dirPattern_.end());
    pattern.push_back('\0');
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern.data();
    StartServer();
  }
  void TearDown() override {
    if (zel_ > 0) Stop(zel_);
    if (server_ > 0) Stop(server_);
    if (!HasFailure()) std::filesystem::remove_all(dir_);
    else std::fprintf(stderr, "kept for inspection: %s\n", dir_.c_str());
  }

  // The environment of every program the test starts: the test's display,
  // settings and home, and no accessibility bus to wait for.
  std::vector<std::string> Env() const {
    return EnvironmentWith({{"DISPLAY", display_},
                            {"ZEL_CONFIG", dir_ + "/config/settings"},
                            {"ZEL_HOME", dir_ + "/home"},
                            {"HOME", dir_},
                            {"NO_AT_BRIDGE", "1"},
                            {"GTK_A11Y", "none"}});
  }

  // Runs a tool; a tool that is not installed fails the test.
  std::string Tool(const std::vector<std::string>& argv) {
    const RunResult r = testing::Run(argv, Env());
    if (r.error != 0) ADD_FAILURE() << "cannot run " << argv[0] << " (" << std::strerror(r.error) << ")";
    return r.status == 0 ? r.out : std::string();
  }

  // The first window whose title matches the pattern, waiting up to 30 s
  // for it; empty when none showed or a tool failed.
  std::string WaitForWindow(const std::string& titlePattern) {
    using namespace std::chrono_literals;
    std::string window;
    for (auto end = std::chrono::steady_clock::now() + 30s; window.empty() && std::chrono::steady_clock::now() < end;) {
      window = Tool({"xdotool", "search", "--name", titlePattern});
      if (HasFailure()) return std::string();
      if (window.empty()) std::this_thread::sleep_for(100ms);
    }
    return window.substr(0, window.find('\n'));
  }

  // Starts the program (argv) and waits for its window, titled as the
  // pattern says; empty, with the test failed, when it did not show.
  std::string StartEditor(const std::vector<std::string>& argv, const std::string& titlePattern) {
    const Spawned z = Spawn(argv, Env());
    if (z.pid < 0) {
      ADD_FAILURE() << "cannot start " << argv[0] << " (" << std::strerror(z.error) << ")";
      return std::string();
    }
    zel_ = z.pid;
    const std::string window = WaitForWindow(titlePattern);
    if (window.empty() && !HasFailure()) ADD_FAILURE() << "no window titled " << titlePattern;
    return window;
  }

  WindowGeometry Geometry(const std::string& window) {
    return ParseWindowGeometry(Tool({"xdotool", "getwindowgeometry", "--shell", window}));
  }

  // Waits up to 30 s for the view to show inside frame (see FindView);
  // empty when it never did (the last screenshot stays in dir_).
  IntRect WaitForView(const WindowGeometry& frame) {
    using namespace std::chrono_literals;
    const std::string shot = dir_ + "/screen.ppm";
    for (auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(200ms)) {
      Screenshot(shot);
      if (HasFailure()) return IntRect{};
      Screen screen;
      if (!ReadPpm(shot, screen)) continue;
      const IntRect view = FindView(screen, frame);
      if (view.bottom - view.top > 100) return view;
    }
    return IntRect{};
  }

  // The whole screen into a PPM file of 8 bits a sample.
  void Screenshot(const std::string& path) { Tool({"import", "-window", "root", "-depth", "8", path}); }

  // Ctrl+Q to the focused window; the editor's exit status once it has
  // ended within 20 s, else nullopt (it is stopped on tear-down).
  std::optional<int> QuitWithCtrlQ() {
    using namespace std::chrono_literals;
    Tool({"xdotool", "key", "--clearmodifiers", "ctrl+q"});
    const std::optional<int> status = WaitForExit(zel_, 20s);
    if (status) zel_ = -1;
    return status;
  }

  std::string dir_;
  std::string display_;
  std::string screenSize_ = "1024x768x24";  // a derived test may set another before SetUp
  pid_t server_ = -1;
  pid_t zel_ = -1;

 private:
  void StartServer() {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const Spawned s = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screenSize_,
                             "-nolisten", "tcp", "-noreset"},
                            EnvironmentWith({}));
    ::close(fds[1]);
    if (s.pid < 0) {
      ::close(fds[0]);
      FAIL() << "cannot start Xvfb (" << std::strerror(s.error) << "); tools/install-deps.sh installs it";
    }
    server_ = s.pid;
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not report its display";
    display_ = ":" + number;
  }

  std::string dirPattern_;
};

}  // namespace zel::testing
