// "Smooth display": on unless stored off, switched by its View command, kept
// in the settings, and the page it paints antialiased or sharp.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "model/drawing.h"
#include "model/shape.h"
#include "view/command_ids.h"
#include "view/fake_view_host.h"
#include "view/setting_names.h"
#include "view/zel_view.h"

namespace zel {
namespace {

using testing::FakeDocument;
using testing::FakeViewHost;
using testing::MemorySettings;
using testing::PixelAt;

// The colours painted over a black disc outlined in black, on the page.
std::set<ColorRef> ColoursOfDisc(MemorySettings& store, bool toggle) {
  FakeViewHost host;
  int32_t unit = kUnitMm;
  FakeDocument doc;
  auto disc = MakeEllipse(RectF{-400, 400, -400, 400});
  disc->fillColor = 0x000000;
  disc->UpdateBounds();
  doc.drawing().Add(std::move(disc));
  CZelView view(host, store, unit);
  host.OpenView(view, doc);
  if (toggle) {
    host.invalidations = 0;
    view.OnCommand(cmd::kSmoothDisplay);
    EXPECT_EQ(host.invalidations, 1);
    host.PaintUntilSettled(view);
  }
  const IntPoint a = view.viewport().toScreen({-400, -400}), b = view.viewport().toScreen({400, 400});
  std::set<ColorRef> colours;
  for (int y = a.y - 2; y <= b.y + 2; ++y) {
    for (int x = a.x - 2; x <= b.x + 2; ++x) colours.insert(PixelAt(host.screen, x, y));
  }
  return colours;
}

TEST(SmoothDisplay, OnByDefaultSwitchedByItsCommandAndStored) {
  MemorySettings store;
  FakeViewHost host;
  int32_t unit = kUnitMm;
  {
    CZelView view(host, store, unit);
    CommandUi ui;
    ASSERT_TRUE(view.OnUpdateCommand(cmd::kSmoothDisplay, ui));
    EXPECT_TRUE(ui.enabled);
    EXPECT_TRUE(ui.checked);
    EXPECT_TRUE(view.OnCommand(cmd::kSmoothDisplay));
    ASSERT_TRUE(view.OnUpdateCommand(cmd::kSmoothDisplay, ui));
    EXPECT_FALSE(ui.checked);
  }
  EXPECT_EQ(store.dwords[std::string(setting::kSmoothDisplay)], 0u);
  {
    CZelView view(host, store, unit);
    EXPECT_FALSE(view.preferences().smoothDisplay);
  }
}

TEST(SmoothDisplay, PaintsThePageAntialiasedOrSharp) {
  MemorySettings store;
  // Smooth: the disc's rim mixes black into the white page.
  const std::set<ColorRef> smooth = ColoursOfDisc(store, false);
  EXPECT_GT(smooth.size(), 10u);
  // Switched off: black on white only, as drawn before.
  const std::set<ColorRef> sharp = ColoursOfDisc(store, true);
  EXPECT_EQ(sharp, (std::set<ColorRef>{0x000000, 0xFFFFFF}));
}

}  // namespace
}  // namespace zel
