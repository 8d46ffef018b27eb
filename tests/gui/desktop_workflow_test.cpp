// The editor as a new user works with it, on a real X server (Xvfb) with
// xdotool: draw with the toolbar's tools, open the colour drop-down, Save
// As PDF, save a template and start a drawing from it, import one file of
// each readable format, export a picture, switch the three toolbars and
// leave through the save question. Each toolbar's pictures are found on the
// screen (rendered by librsvg from the same SVG sources) before the test
// clicks them, and the screenshots are kept in the build folder.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "gui/x_server_fixture.h"
#include "render/page_paint.h"
#include "shell/toolbar_icons.h"
#include "view/command_ids.h"
#include "view/current_style.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::ReadPpm;
using testing::Screen;
using testing::Spawn;
using testing::Spawned;
namespace fs = std::filesystem;

constexpr int kIcon = kToolbarIconSize;

struct Found {
  int x = -1, y = -1;    // top-left corner of the picture on the screen
  double diff = 1e9;     // mean difference a channel, 0..255
  IntPoint centre() const { return {x + kIcon / 2, y + kIcon / 2}; }
};

// A toolbar picture and which of its pixels are opaque (the same drawn over
// black and over white): only those are compared, so a pressed button's
// shading does not matter.
struct Picture {
  Screen image;
  std::vector<uint8_t> opaque;
};

// The best place of the picture inside area of the screen.
Found Locate(const Screen& screen, const Picture& icon, const IntRect& area) {
  Found best;
  const int w = icon.image.width, h = icon.image.height;
  double count = 0;
  for (uint8_t o : icon.opaque) count += o;
  const double limit = std::max(1.0, count * 3);
  for (int y = std::max(0, area.top); y + h <= std::min(area.bottom, screen.height); ++y) {
    for (int x = std::max(0, area.left); x + w <= std::min(area.right, screen.width); ++x) {
      double sum = 0;
      for (int j = 0; j < h && sum < best.diff * limit; ++j) {
        const uint8_t* a = screen.rgb.data() + (size_t(y + j) * size_t(screen.width) + size_t(x)) * 3;
        const uint8_t* b = icon.image.rgb.data() + size_t(j) * size_t(w) * 3;
        const uint8_t* o = icon.opaque.data() + size_t(j) * size_t(w);
        for (int i = 0; i < w; ++i) {
          if (!o[i]) continue;
          for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i * 3 + c]) - int(b[i * 3 + c]));
        }
      }
      if (sum / limit < best.diff) best = {x, y, sum / limit};
    }
  }
  return best;
}

class DesktopWorkflowTest : public testing::XServerTest {
 protected:
  DesktopWorkflowTest() : XServerTest("/tmp/zel-desktop-XXXXXX") {}

  // The toolbar picture of a command as librsvg draws it; the Color
  // button shows the view's starting style.
  Picture Icon(int command) {
    const std::string svg = dir_ + "/icon.svg";
    std::ofstream(svg) << (command == cmd::kColor ? ColorIndicatorSvg(kDefaultPenColor, false, kDefaultBrushColor, false)
                                                  : std::string(ToolbarIconSvg(command)));
    Screen over[2];
    const char* backgrounds[2] = {"#000000", "#ffffff"};
    for (int i = 0; i < 2; ++i) {
      const std::string png = dir_ + "/icon.png", ppm = dir_ + "/icon.ppm";
      Tool({"rsvg-convert", "-w", std::to_string(kIcon), "-h", std::to_string(kIcon), "-b", backgrounds[i], svg, "-o",
            png});
      Tool({"convert", png, "-depth", "8", ppm});
      EXPECT_TRUE(ReadPpm(ppm, over[i])) << "cannot render the picture of command " << command;
    }
    Picture p{over[0], std::vector<uint8_t>(size_t(kIcon) * kIcon, 0)};
    if (over[0].rgb.size() != size_t(kIcon) * kIcon * 3 || over[1].rgb.size() != over[0].rgb.size()) return p;
    for (size_t i = 0; i < p.opaque.size(); ++i) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(over[0].rgb[i * 3 + c]) - int(over[1].rgb[i * 3 + c])));
      p.opaque[i] = d < 8;
    }
    return p;
  }

  // A disabled button's picture as the toolkit draws it: at half opacity
  // over the bar.
  static Picture Greyed(Picture p, ColorRef bar) {
    for (size_t i = 0; i < p.image.rgb.size(); ++i) {
      const int under = int((bar >> (8 * (i % 3))) & 0xFF);
      p.image.rgb[i] = uint8_t((p.image.rgb[i] + under) / 2);
    }
    return p;
  }

  Screen Shot(const std::string& keepAs = {}) {
    const std::string shot = dir_ + "/screen.ppm";
    Screenshot(shot);
    Screen screen;
    EXPECT_TRUE(ReadPpm(shot, screen));
    if (!keepAs.empty()) {
      fs::create_directories(ZEL_ARTEFACT_DIR);
      Tool({"convert", shot, std::string(ZEL_ARTEFACT_DIR) + "/" + keepAs});
    }
    return screen;
  }

  // Every picture of a bar, in order, inside area; each must be found
  // closely, left of the next, and on its own place. The commands in
  // disabled must show greyed, all others as they are.
  std::vector<Found> FindBar(const Screen& screen, const std::vector<int>& commands, const IntRect& area,
                             const char* bar, const std::set<int>& disabled = {}) {
    // The bar's own colour fills its left end, beside the first button.
    const ColorRef barColor = screen.At(area.left + 1, std::min(area.bottom, screen.height) - 1);
    std::vector<Found> found;
    IntRect rest = area;
    for (int command : commands) {
      // Each picture is looked for right of the one before: a picture that
      // is part of another (a triangle of "First Page") is not taken for it.
      const bool greyed = disabled.count(command) > 0;
      const Found f = Locate(screen, greyed ? Greyed(Icon(command), barColor) : Icon(command), rest);
      rest.left = std::max(rest.left, f.x + kIcon);
      EXPECT_LT(f.diff, 12.0) << bar << ": the " << (greyed ? "greyed " : "") << "picture of command " << command
                              << " is not on the screen";
      if (!found.empty()) {
        EXPECT_GE(f.x, found.back().x + kIcon) << bar << ": command " << command << " is out of order";
      }
      found.push_back(f);
    }
    return found;
  }

  // The frame and, inside it, where the view and the bars are.
  void Measure(const Screen& screen) { view_ = testing::FindView(screen, frame_); }

  IntRect BottomStrip() const { return {frame_.x, view_.bottom, frame_.x + frame_.width, frame_.y + frame_.height}; }
  IntRect TopStrip() const { return {frame_.x, frame_.y, frame_.x + frame_.width, view_.top}; }

  void Click(IntPoint p) {
    Tool({"xdotool", "mousemove", "--sync", std::to_string(p.x), std::to_string(p.y), "click", "1", "sleep", "0.3"});
  }
  void Drag(IntPoint from, IntPoint to) {
    const auto s = [](int v) { return std::to_string(v); };
    Tool({"xdotool", "mousemove", "--sync", s(from.x), s(from.y), "mousedown", "1", "sleep", "0.1", "mousemove",
          s((from.x + to.x) / 2), s((from.y + to.y) / 2), "sleep", "0.1", "mousemove", s(to.x), s(to.y), "sleep",
          "0.1", "mouseup", "1", "sleep", "0.3"});
  }
  void Keys(const std::vector<std::string>& keys) {
    Tool({"xdotool", "windowfocus", "--sync", window_});
    std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers"};
    for (const std::string& k : keys) {
      argv.push_back(k);
      argv.insert(argv.end(), {"sleep", "0.4", "key", "--clearmodifiers"});
    }
    argv.resize(argv.size() - 2);
    Tool(argv);
  }
  // A file dialog titled title: the path typed in, then Return.
  void AnswerFileDialog(const std::string& title, const std::string& path) {
    const std::string dialog = WaitForWindow(title);
    ASSERT_FALSE(dialog.empty()) << "no window " << title;
    Tool({"xdotool", "windowfocus", "--sync", dialog, "sleep", "0.5", "key", "--clearmodifiers", "ctrl+a", "sleep",
          "0.2", "type", "--delay", "15", path});
    Tool({"xdotool", "sleep", "0.5", "key", "Return", "sleep", "1"});
  }
  bool WaitForFile(const std::string& path) {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      if (fs::exists(path) && fs::file_size(path) > 0) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  std::string Info(const std::string& path) {
    const testing::RunResult r = testing::Run({ZEL_PROGRAM, "--info", path}, Env());
    return r.status == 0 ? r.out : std::string();
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  void StartEditor() {
    const Spawned z = Spawn({ZEL_PROGRAM}, Env());
    ASSERT_GE(z.pid, 0) << std::strerror(z.error);
    zel_ = z.pid;
    window_ = WaitForWindow("^Untitled - Orvane Draw 3$");
    ASSERT_FALSE(window_.empty()) << "no editor window";
    frame_ = testing::ParseWindowGeometry(Tool({"xdotool", "getwindowgeometry", "--shell", window_}));
    for (auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;) {
      Measure(Shot());
      if (view_.bottom - view_.top >= 100) return;
      std::this_thread::sleep_for(200ms);
    }
    FAIL() << "the view does not show";
  }

  std::string window_;
  testing::WindowGeometry frame_;
  IntRect view_;
};

const std::vector<int> kCommandBar = {cmd::kToolSelect, cmd::kToolShape, cmd::kToolPan, cmd::kToolZoom};
const std::vector<int> kDrawingBar = {cmd::kUndo,      cmd::kToolDraw,    cmd::kToolBezier,
                                      cmd::kToolLine,      cmd::kToolRectangle, cmd::kToolEllipse,
                                      cmd::kLibrary,       cmd::kToolText,    cmd::kColor};
const std::vector<int> kTextBar = {cmd::kBold,        cmd::kItalic,       cmd::kUnderline,
                                   cmd::kTextLeft,   cmd::kTextCenter,  cmd::kTextRight,
                                   cmd::kTextType,        cmd::kToolText,         cmd::kColor};
const std::vector<int> kPagesBar = {cmd::kPagePopup, cmd::kFirstPage, cmd::kPreviousPage, cmd::kNextPage,
                                    cmd::kLastPage};

TEST_F(DesktopWorkflowTest, ANewUserDrawsSavesUsesTemplatesImportsExportsAndQuits) {
  if (server_ <= 0) return;
  StartEditor();
  if (HasFailure()) return;

  // The bars, each picture where the test is going to click.
  Screen screen = Shot("main-window-drawing-toolbar.png");
  FindBar(screen, kCommandBar, TopStrip(), "command bar");
  // Nothing to undo yet: Undo is greyed.
  const std::vector<Found> drawing = FindBar(screen, kDrawingBar, BottomStrip(), "Drawing toolbar", {cmd::kUndo});
  if (HasFailure()) return;

  // Draw a rectangle and an ellipse with the toolbar's tools.
  const int cx = (view_.left + view_.right) / 2, cy = (view_.top + view_.bottom) / 2;
  Click(drawing[4].centre());
  Drag({cx - 120, cy - 100}, {cx - 20, cy - 20});
  Click(drawing[5].centre());
  Drag({cx + 10, cy + 10}, {cx + 110, cy + 90});

  // The Color button's arrow opens the colour drop-down.
  const Found color = drawing[8];
  IntPoint arrow{-1, -1};
  for (int x = color.x + kIcon + 2; x < color.x + kIcon + 40 && arrow.x < 0; ++x) {
    if ((screen.At(x, color.centre().y) & 0xFF) < 0x80) arrow = {x + 1, color.centre().y};
  }
  ASSERT_GE(arrow.x, 0) << "no drop-down arrow beside the Color button";
  const Screen before = Shot();
  Click(arrow);
  std::this_thread::sleep_for(500ms);
  const Screen menu = Shot("colour-drop-down.png");
  // The menu shows beside the button, nowhere else.
  int changed = 0, away = 0;
  for (int y = 0; y < menu.height; ++y) {
    for (int x = 0; x < menu.width; ++x) {
      if (menu.At(x, y) == before.At(x, y)) continue;
      const bool near = x >= color.x - 20 && x < color.x + 250 && std::abs(y - color.y) < 300;
      ++(near ? changed : away);
    }
  }
  EXPECT_GT(changed, 2000) << "the colour drop-down did not open at the button";
  EXPECT_EQ(away, 0);
  // A click outside closes it without doing anything.
  Click({frame_.x + frame_.width - 20, (TopStrip().top + TopStrip().bottom) / 2});
  std::this_thread::sleep_for(300ms);
  const Screen closed = Shot();
  int left = 0;
  for (int y = view_.top; y < view_.bottom; ++y) {
    for (int x = view_.left; x < view_.right; ++x) left += closed.At(x, y) != before.At(x, y);
  }
  EXPECT_EQ(left, 0) << "the colour drop-down stayed open";

  // Save As PDF names the document.
  const std::string pdf = dir_ + "/drawing.pdf";
  Keys({"alt+f", "a"});
  AnswerFileDialog("^Save As$", pdf);
  ASSERT_TRUE(WaitForFile(pdf)) << "Save As wrote nothing";
  EXPECT_FALSE(WaitForWindow("^" + pdf + " - Orvane Draw 3$").empty());
  EXPECT_EQ(Count(Info(pdf), "\"kind\":\"path\""), 2);

  // The drawing as a template, then a new drawing from it.
  Keys({"alt+f", "a"});
  AnswerFileDialog("^Save As$", dir_ + "/Plan.tpl");
  const std::string stored = dir_ + "/home/Templates/Plan.tpl";
  ASSERT_TRUE(WaitForFile(stored)) << "the template is not in the templates folder";
  Keys({"alt+f", "t"});
  const std::string chooser = WaitForWindow("^Template$");
  ASSERT_FALSE(chooser.empty()) << "no Template dialog";
  // The only template is the list's first entry; a double click chooses it.
  const testing::WindowGeometry list =
      testing::ParseWindowGeometry(Tool({"xdotool", "getwindowgeometry", "--shell", chooser}));
  Tool({"xdotool", "mousemove", "--sync", std::to_string(list.x + 30), std::to_string(list.y + 20), "click",
        "--repeat", "2", "--delay", "80", "1", "sleep", "1"});
  ASSERT_FALSE(WaitForWindow("^Untitled - Orvane Draw 3$").empty()) << "no new document from the template";

  // One file of each format imported into the drawing.
  const std::string data = ZEL_TEST_DATA;
  const std::vector<std::string> pictures = {
      data + "/pictures/bmp/bmp3_24bit_quad.bmp", data + "/pictures/jpeg/jpeg_baseline_444_quad.jpg",
      data + "/pictures/gif/gif89a_quad.gif", data + "/pictures/png/png_grey8_photo.png"};
  const std::vector<std::string> vectors = {
      data + "/ai/pdfai_inkscape_shapes.ai", data + "/dxf/inkscape_r14_shapes.dxf",
      data + "/emf/inkscape_curves.emf", data + "/wmf/inkscape_curves.wmf", data + "/hpgl/handmade_basic_square.plt"};
  int vectorShapes = 0;
  for (const std::string& file : vectors) vectorShapes += Count(Info(file), "\"index\":");
  for (const std::vector<std::string>* list : {&pictures, &vectors}) {
    for (const std::string& file : *list) {
      Keys({"alt+f", "i"});
      AnswerFileDialog("^Open$", file);
      if (HasFailure()) return;
    }
  }
  const std::string imported = dir_ + "/imported.pdf";
  Keys({"alt+f", "a"});
  AnswerFileDialog("^Save As$", imported);
  ASSERT_TRUE(WaitForFile(imported));
  const std::string info = Info(imported);
  EXPECT_EQ(Count(info, "\"kind\":\"image\""), int(pictures.size())) << info;
  EXPECT_GE(Count(info, "\"index\":"), 2 + int(pictures.size()) + vectorShapes) << info;

  // The page as a picture: a JPEG beside the document, whose name stays.
  const std::string jpeg = dir_ + "/page.jpg";
  Keys({"alt+f", "a"});
  AnswerFileDialog("^Save As$", jpeg);
  ASSERT_TRUE(WaitForFile(jpeg));
  {
    std::ifstream in(jpeg, std::ios::binary);
    char magic[3] = {};
    in.read(magic, 3);
    EXPECT_EQ(std::string(magic, 3), "\xFF\xD8\xFF");
  }
  EXPECT_FALSE(WaitForWindow("^" + imported + " - Orvane Draw 3$").empty());

  // The three toolbars, switched from the View menu.
  Keys({"alt+v", "e"});
  std::this_thread::sleep_for(500ms);
  FindBar(Shot("main-window-text-toolbar.png"), kTextBar, BottomStrip(), "Text toolbar");
  Keys({"alt+v", "p"});
  std::this_thread::sleep_for(500ms);
  screen = Shot("main-window-pages-toolbar.png");
  const std::vector<Found> pages = FindBar(screen, kPagesBar, BottomStrip(), "Pages toolbar");
  // The page indicator sits between "Previous Page" and "Next Page".
  int ink = 0;
  for (int x = pages[2].x + kIcon; x < pages[3].x; ++x) {
    for (int y = pages[2].y; y < pages[2].y + kIcon; ++y) ink += (screen.At(x, y) & 0xFF) < 0x60;
  }
  EXPECT_GT(ink, 10) << "no page indicator";
  // Hidden, the bar leaves the view the whole height; shown again it is back.
  Keys({"alt+v", "t"});
  std::this_thread::sleep_for(500ms);
  screen = Shot();
  EXPECT_GT(Locate(screen, Icon(cmd::kNextPage), BottomStrip()).diff, 12.0)
      << "the hidden toolbar still shows";
  Keys({"alt+v", "t", "alt+v", "d"});
  std::this_thread::sleep_for(500ms);
  // The imports can be undone now: Undo shows as it is.
  FindBar(Shot(), kDrawingBar, BottomStrip(), "Drawing toolbar shown again");

  // Exit asks about the unsaved change: Cancel keeps the window, No ends.
  Click(drawing[4].centre());
  Drag({cx - 60, cy + 40}, {cx, cy + 100});
  Keys({"ctrl+q"});
  std::string box = WaitForWindow("^Orvane Draw 3$");
  ASSERT_FALSE(box.empty()) << "Exit did not ask about the changes";
  Tool({"xdotool", "windowfocus", "--sync", box, "sleep", "0.3", "key", "Escape", "sleep", "0.5"});
  EXPECT_FALSE(testing::WaitForExit(zel_, 1s).has_value()) << "Cancel ended the program";
  Keys({"ctrl+q"});
  box = WaitForWindow("^Orvane Draw 3$");
  ASSERT_FALSE(box.empty());
  Tool({"xdotool", "windowfocus", "--sync", box, "sleep", "0.3", "key", "--clearmodifiers", "alt+n"});
  const std::optional<int> status = testing::WaitForExit(zel_, 20s);
  ASSERT_TRUE(status.has_value()) << "No did not end the program";
  zel_ = -1;
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(Info(imported), info) << "No must leave the saved file alone";
}

class SmallScreenTest : public DesktopWorkflowTest {
 protected:
  SmallScreenTest() { screenSize_ = "480x640x24"; }
};

TEST_F(SmallScreenTest, TheWindowAndEveryToolbarFitOnA480By640Screen) {
  if (server_ <= 0) return;
  StartEditor();
  if (HasFailure()) return;
  EXPECT_GE(frame_.x, 0);
  EXPECT_GE(frame_.y, 0);
  EXPECT_LE(frame_.x + frame_.width, 480);
  EXPECT_LE(frame_.y + frame_.height, 640);
  const Screen screen = Shot("small-screen-drawing-toolbar.png");
  FindBar(screen, kCommandBar, TopStrip(), "command bar");
  FindBar(screen, kDrawingBar, BottomStrip(), "Drawing toolbar", {cmd::kUndo});
  Keys({"alt+v", "e"});
  std::this_thread::sleep_for(500ms);
  FindBar(Shot("small-screen-text-toolbar.png"), kTextBar, BottomStrip(), "Text toolbar");
  Keys({"alt+v", "p"});
  std::this_thread::sleep_for(500ms);
  FindBar(Shot("small-screen-pages-toolbar.png"), kPagesBar, BottomStrip(), "Pages toolbar");
  EXPECT_GT(view_.bottom - view_.top, 300);
}

}  // namespace
}  // namespace zel
