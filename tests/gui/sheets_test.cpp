// The properties and settings sheets in the real window on an X server
// (Xvfb), used as a keyboard and mouse user would: a double tap on a
// rectangle opens Properties, where a new fill is typed and a rotation of
// 30 degrees set; the Text command opens the sheet, the typed text is
// placed and saved; Settings changes the page size and stores it as the
// default. The saved file (`zel --info`, the document reader), a picture
// exported by `zel --export` and the screen show each change.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "interchange/file_dispatch.h"
#include "model/drawing.h"
#include "model/shape.h"
#include "render/page_paint.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::ReadPpm;
using testing::Screen;
using testing::Spawn;
using testing::Spawned;

class SheetsTest : public testing::XServerTest {
 protected:
  SheetsTest() : XServerTest("/tmp/zel-sheets-XXXXXX") {}

  // Waits until no window matches the title (the sheet closed).
  bool WaitGone(const std::string& title) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(100ms)) {
      if (Tool({"xdotool", "search", "--name", title}).empty()) return true;
    }
    return false;
  }
  // `zel --info` of the file once it holds needle (the editor saves it
  // asynchronously); empty after 20 s.
  std::string InfoWith(const std::string& file, const std::string& needle) {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(200ms)) {
      const std::string json = Tool({ZEL_PROGRAM, "--info", file});
      if (json.find(needle) != std::string::npos) return json;
    }
    return std::string();
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"xdotool", "key", "--clearmodifiers", "--delay", "60"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    Tool(argv);
  }
  void Type(const std::string& text) { Tool({"xdotool", "type", "--delay", "30", text}); }
  // The colour of screen pixel (x, y) now.
  ColorRef ScreenAt(int x, int y) {
    const std::string shot = dir_ + "/screen.ppm";
    Screenshot(shot);
    Screen screen;
    if (!ReadPpm(shot, screen) || x >= screen.width || y >= screen.height) return 0xFFFFFFFF;
    return screen.At(x, y);
  }
};

// The pixel at the centre of a page exported as a 24-bit BMP.
ColorRef CentrePixel(const std::string& bmp) {
  std::ifstream in(bmp, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 54) return 0xFFFFFFFF;
  const auto u32 = [&](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
  const uint32_t offset = u32(10);
  const int width = int(u32(18)), height = int(u32(22));
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  const size_t at = offset + size_t(height / 2) * stride + size_t(width / 2) * 3;
  if (at + 3 > b.size()) return 0xFFFFFFFF;
  return MakeColor(b[at + 2], b[at + 1], b[at]);
}

TEST_F(SheetsTest, TextPropertiesAndSettingsThroughTheSheets) {
  if (server_ <= 0) return;
  const std::string file = dir_ + "/drawing.pdf";
  constexpr ColorRef kOldFill = 0x14B4DF;
  {
    Drawing d;
    d.SetPageSize(1480, 2100);
    auto r = MakeRectangle(RectF{-300, 300, -200, 200});
    r->fillColor = kOldFill;
    r->UpdateBounds();
    d.Add(std::move(r));
    ASSERT_TRUE(SavePdf(file, d));
  }
  const std::string window = StartEditor({ZEL_PROGRAM, file}, "^drawing\\.pdf - Orvane Draw 3$");
  ASSERT_FALSE(window.empty());
  const testing::WindowGeometry frame = Geometry(window);
  // The view opens fitted to the rectangle, which covers its centre.
  const int cx = frame.x + frame.width / 2, cy = frame.y + frame.height / 2 + 30;
  for (auto end = std::chrono::steady_clock::now() + 20s;
       ScreenAt(cx, cy) != kOldFill && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(200ms);
  ASSERT_EQ(ScreenAt(cx, cy), kOldFill) << "the rectangle never showed";

  // Properties (before the new text covers the centre): a tap selects the rectangle, a double tap opens the sheet.
  Tool({"xdotool", "windowfocus", "--sync", window});
  Keys({"alt+t", "s"});
  const std::string x = std::to_string(cx), y = std::to_string(cy);
  Tool({"xdotool", "mousemove", "--sync", x, y, "click", "1", "sleep", "0.4", "click", "--repeat", "2", "--delay",
        "80", "1"});
  const std::string sheet = WaitForWindow("^Properties$");
  ASSERT_FALSE(sheet.empty()) << "a double tap opened no sheet";
  std::this_thread::sleep_for(300ms);
  // The sheet fits a small touch screen.
  const testing::WindowGeometry box =
      testing::ParseWindowGeometry(Tool({"xdotool", "getwindowgeometry", "--shell", sheet}));
  EXPECT_GT(box.width, 100);
  EXPECT_LE(box.width, 480);
  EXPECT_LE(box.height, 640);
  // Colour page: the model, then R, G and B.
  Keys({"Tab", "ctrl+a"});
  Type("0");
  Keys({"Tab", "ctrl+a"});
  Type("160");
  Keys({"Tab", "ctrl+a"});
  Type("80");
  Keys({"Tab"});
  // Size page: width, its percentage, height, its percentage, aspect, rotation.
  Keys({"ctrl+Next", "Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+a"});
  Type("30");
  Keys({"ctrl+Return"});
  ASSERT_TRUE(WaitGone("^Properties$"));
  Keys({"ctrl+s"});
  // Turned by 30 degrees: 600 x 400 spans 600 cos 30 + 400 sin 30 across.
  std::string json = InfoWith(file, "\"xmax\":359.8");
  ASSERT_FALSE(json.empty()) << "the rotation was not saved: " << Tool({ZEL_PROGRAM, "--info", file});
  {
    Drawing saved;
    ASSERT_TRUE(ImportFile(saved, file));
    const Shape* rect = saved.GetShape(0);
    ASSERT_TRUE(rect && rect->path());
    EXPECT_EQ(rect->fillColor, MakeColor(0, 160, 80));
    EXPECT_NEAR(rect->bounds.xmax - rect->bounds.xmin, 600 * std::cos(0.5236) + 400 * std::sin(0.5236), 1.0);
    EXPECT_NEAR(rect->bounds.ymax - rect->bounds.ymin, 600 * std::sin(0.5236) + 400 * std::cos(0.5236), 1.0);
  }
  const std::string bmp = dir_ + "/page.bmp";
  Tool({ZEL_PROGRAM, "--export", bmp, "--size", "300", file});
  EXPECT_EQ(CentrePixel(bmp), MakeColor(0, 160, 80));
  EXPECT_EQ(ScreenAt(cx, cy), MakeColor(0, 160, 80));

  // Text: the command opens the sheet on the text, which is typed and confirmed.
  Tool({"xdotool", "windowfocus", "--sync", window});
  Keys({"alt+t", "t"});
  ASSERT_FALSE(WaitForWindow("^Properties$").empty()) << "the Text command opened no sheet";
  std::this_thread::sleep_for(300ms);
  Type("f(x) = 2 (draft)");
  Keys({"ctrl+Return"});
  ASSERT_TRUE(WaitGone("^Properties$"));
  Keys({"ctrl+s"});
  json = InfoWith(file, "\"text\":\"f(x) = 2 (draft)\"");
  ASSERT_FALSE(json.empty()) << "the text was not saved: " << Tool({ZEL_PROGRAM, "--info", file});

  // Settings: a page of 50 x 40 mm, set as the default; the view's
  // bottom-left corner (above the toolbar along the frame's bottom) then
  // lies outside the page.
  int left = frame.x + 2, bottom = -1;
  {
    const std::string shot = dir_ + "/screen.ppm";
    Screenshot(shot);
    Screen screen;
    ASSERT_TRUE(ReadPpm(shot, screen));
    bottom = testing::ViewBottom(screen, frame) - 15;
    ASSERT_GT(bottom, frame.y + frame.height / 2) << "no view above the toolbar; screenshot in " << shot;
    EXPECT_NE(screen.At(left, bottom), kViewBackground) << "the page does not cover the view's corner";
  }
  Tool({"xdotool", "windowfocus", "--sync", window});
  Keys({"alt+t", "g"});  // Tools > Settings...
  ASSERT_FALSE(WaitForWindow("^Settings$").empty()) << "no settings sheet";
  std::this_thread::sleep_for(300ms);
  // Page page: orientation, paper, width, height, "Show page", "Set as default".
  Keys({"ctrl+Next", "Tab", "Tab", "ctrl+a"});
  Type("50");
  Keys({"Tab", "ctrl+a"});
  Type("40");
  Keys({"Tab", "Tab", "space", "ctrl+Return"});
  ASSERT_TRUE(WaitGone("^Settings$"));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(ScreenAt(left, bottom), kViewBackground) << "the page frame did not follow";
  Keys({"ctrl+s"});
  json = InfoWith(file, "\"pageSize\":{\"width\":500");
  EXPECT_NE(json.find("\"height\":400"), std::string::npos) << Tool({ZEL_PROGRAM, "--info", file});
  std::ifstream settings(dir_ + "/config/settings");
  const std::string stored((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  EXPECT_NE(stored.find("PageWidth=dword:0000c350"), std::string::npos) << stored;
  EXPECT_NE(stored.find("PageHeight=dword:00009c40"), std::string::npos) << stored;

  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value()) << "zel did not end after Ctrl+Q";
  EXPECT_EQ(*status, 0);
}

// Shapes that disagree on every attribute the sheet shows: the Fill and Line
// toggles touched, then OK, must leave each shape's colours, width and text
// type (a radio group always has one button on) as they were.
TEST_F(SheetsTest, OkOnAMixedSelectionKeepsEveryShapesAttributes) {
  if (server_ <= 0) return;
  const std::string file = dir_ + "/mixed.pdf";
  constexpr ColorRef kRed = 0x0000FF, kBlue = 0xFF0000;
  Drawing original;
  {
    original.SetPageSize(1480, 2100);
    const auto rect = [&](float x, ColorRef pen, int32_t width, ColorRef fill) {
      auto r = MakeRectangle(RectF{x, x + 300, -400, -100});
      r->path()->penColor = pen;
      r->path()->lineWidth = width;
      r->fillColor = fill;
      r->UpdateBounds();
      original.Add(std::move(r));
    };
    rect(-500, kRed, kLineNormal, 0x00FF00);
    rect(100, kBlue, kLineThick, 0x00FFFF);
    const auto text = [&](int32_t type, float y, float angle) {
      auto t = std::make_unique<Shape>(KindText);
      TextContent& c = *t->text();
      c.text = type == kTextParagraph ? u"paragraph" : u"artistic";
      c.faceName = u"Liberation Sans";
      c.textType = type;
      c.size = type == kTextParagraph ? 50.0f : 10.57f * 3.52777f;
      c.angle = angle;
      c.anchor = {-400, y};
      c.corner = type == kTextParagraph ? PointF{300, y + 200} : c.anchor;
      t->fillColor = type == kTextParagraph ? kBlue : kRed;
      t->UpdateBounds();
      original.Add(std::move(t));
    };
    text(kTextArtistic, 200, 12.5f);
    text(kTextParagraph, 500, 0.0f);
    ASSERT_TRUE(SavePdf(file, original));
  }
  Drawing before;
  ASSERT_TRUE(ImportFile(before, file));
  ASSERT_EQ(before.Count(), 4);
  const std::string window = StartEditor({ZEL_PROGRAM, file}, "^mixed\\.pdf - Orvane Draw 3$");
  ASSERT_FALSE(window.empty());
  // The editor holds the drawing; the file comes back only when saved.
  std::remove(file.c_str());
  Tool({"xdotool", "windowfocus", "--sync", window});
  Keys({"alt+t", "s"});
  Keys({"ctrl+a"});
  Keys({"alt+e", "i"});  // Edit > Properties...
  const std::string sheet = WaitForWindow("^Properties$");
  ASSERT_FALSE(sheet.empty()) << "no properties sheet";
  std::this_thread::sleep_for(500ms);
  // Colour page: the model, R, G, B, then the Fill and Line toggles.
  Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "space", "shift+Tab", "space"});
  std::this_thread::sleep_for(300ms);
  Keys({"ctrl+Return"});
  ASSERT_TRUE(WaitGone("^Properties$"));
  Keys({"ctrl+s"});
  ASSERT_FALSE(InfoWith(file, "\"pageSize\"").empty()) << "the drawing was not saved";
  Drawing after;
  ASSERT_TRUE(ImportFile(after, file));
  ASSERT_EQ(after.Count(), before.Count());
  for (int i = 0; i < before.Count(); ++i) {
    SCOPED_TRACE("shape " + std::to_string(i));
    const Shape& a = *before.GetShape(i);
    const Shape& b = *after.GetShape(i);
    EXPECT_EQ(b.fillColor, a.fillColor);
    if (a.path()) {
      ASSERT_TRUE(b.path());
      EXPECT_EQ(b.path()->penColor, a.path()->penColor);
      EXPECT_EQ(b.path()->lineWidth, a.path()->lineWidth);
      EXPECT_EQ(b.path()->brushStyle, a.path()->brushStyle);
    } else {
      ASSERT_TRUE(b.text());
      EXPECT_EQ(b.text()->textType, a.text()->textType);
      EXPECT_NEAR(b.text()->size, a.text()->size, 0.01);
      EXPECT_NEAR(b.text()->angle, a.text()->angle, 0.01);
    }
  }
  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value()) << "zel did not end after Ctrl+Q";
}

}  // namespace
}  // namespace zel
