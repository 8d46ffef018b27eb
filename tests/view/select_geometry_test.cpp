// The selection tool's geometry as tables: the pixel frame, the handles,
// what a press on each handle starts, and the transform of each drag.
#include "view/select_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zel {
namespace {

// A 100 by 50 frame with its top-left at (0, 0) and its centre at (50, 25).
const SelectionFrame kFrame{0, 0, 100, 50};

PointF Apply(const Transform& t, PointF p) { return t.Apply(p); }

// At scale 1 each frame is inflated by one pixel, and a flat side is widened instead. For example,
// y from 20 to 20 gives rows 16 to 25, and the point (5, 5) gives 1..10 both ways. Swapped corners
// are put in order first.
TEST(SelectGeometry, PixelFrameIsInflatedAndWidenedToNinePixels) {
  struct Case {
    SelectionFrame frame;
    IntRect expected;
  };
  const Case cases[] = {
      {{0, 0, 100, 50}, {-1, -1, 101, 51}},
      {{0, 20, 100, 20}, {-1, 16, 101, 25}},  // a horizontal line: rows 16 to 25, 10 pixels
      {{5, 5, 5, 5}, {1, 1, 10, 10}},
      {{100, 50, 0, 0}, {-1, -1, 101, 51}},  // normalised
  };
  const Viewport vp(1.0f);
  for (const Case& c : cases) {
    const IntRect f = PixelFrame(vp, c.frame);
    EXPECT_EQ(f.left, c.expected.left);
    EXPECT_EQ(f.top, c.expected.top);
    EXPECT_EQ(f.right, c.expected.right);
    EXPECT_EQ(f.bottom, c.expected.bottom);
  }
}

// Handles run clockwise from the top-left, 0 to 7, with 8 at the centre. The frame -1..101 by
// -1..51, inflated by 4, puts the corners at -5 and 105 or 55 and the midpoints at 50 and 25.
// HandleAt's radius is inclusive: (110, -5) is exactly 5 from handle 2 and hits, while (110, -4)
// is about 5.1 away and misses.
TEST(SelectGeometry, HandlesLieOnTheFrameInflatedByFour) {
  IntPoint h[kHandleCount];
  HandlePoints(IntRect{-1, -1, 101, 51}, h);
  const IntPoint expected[kHandleCount] = {{-5, -5}, {50, -5}, {105, -5}, {105, 25}, {105, 55},
                                           {50, 55}, {-5, 55},  {-5, 25},  {50, 25}};
  for (int i = 0; i < kHandleCount; ++i) EXPECT_EQ(h[i], expected[i]) << i;
  EXPECT_EQ(HandleAt(h, {110, -5}, 5.0f), 2);   // 5 pixels away
  EXPECT_EQ(HandleAt(h, {110, -4}, 5.0f), -1);  // 5.1 pixels away
  EXPECT_EQ(HandleAt(h, {50, 24}, 5.0f), 8);
}

TEST(SelectGeometry, WhatAPressOnEachHandleStarts) {
  const HandleRules all;
  const HandleRules text{false, true, false, false};       // artistic text
  const HandleRules picture{false, true, true, false};     // an image
  const HandleRules nothing{false, false, false, false};
  struct Case {
    HandleRules rules;
    DragMode modes[kHandleCount];
    bool visible[kHandleCount];
  };
  // With all rules, corners 2 and 6 rotate and the others scale. For text, the edge midpoints are
  // hidden and start a band. With no rules only the centre shows. The centre handle moves in every
  // row.
  const DragMode S = kDragScale, R = kDragRotate, B = kDragBand, M = kDragMove;
  const Case cases[] = {
      {all, {S, S, R, S, S, S, R, S, M}, {true, true, true, true, true, true, true, true, true}},
      {text, {S, B, S, B, S, B, S, B, M}, {true, false, true, false, true, false, true, false, true}},
      {picture, {S, S, S, S, S, S, S, S, M}, {true, true, true, true, true, true, true, true, true}},
      {nothing, {B, B, B, B, B, B, B, B, M}, {false, false, false, false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < kHandleCount; ++i) {
      EXPECT_EQ(HandleDragMode(c.rules, i), c.modes[i]) << i;
      EXPECT_EQ(HandleVisible(c.rules, i), c.visible[i]) << i;
    }
  }
}

TEST(SelectGeometry, MoveFollowsTheDragAndShiftKeepsTheLargerAxis) {
  struct Case {
    PointF current;
    bool shift;
    PointF moved;  // where (0, 0) goes
  };
  // Shift keeps the axis of larger magnitude, so (30, 10) keeps only x.
  const Case cases[] = {
      {{30, 10}, false, {30, 10}}, {{30, 10}, true, {30, 0}}, {{10, -30}, true, {0, -30}},
      {{20, 20}, true, {20, 0}},  // equal magnitudes keep the vertical at 0
  };
  for (const Case& c : cases) {
    DragInput in;
    in.mode = kDragMove;
    in.current = c.current;
    in.shift = c.shift;
    const PointF p = Apply(DragTransform(in), {0, 0});
    EXPECT_NEAR(p.x, c.moved.x, 1e-4f);
    EXPECT_NEAR(p.y, c.moved.y, 1e-4f);
  }
}

TEST(SelectGeometry, ScaleAboutTheAnchorOppositeTheHandle) {
  struct Case {
    int handle;
    PointF down;
    PointF current;
    bool freeScaling;
    PointF corner;  // where (100, 50) goes
  };
  // The anchor is the handle opposite the grabbed one, and the factor is current over down,
  // measured from it. Handle 3 at x 100 dragged to 150 gives 1.5 in x only. Without free scaling,
  // (2, 1) gives 0.02, which is raised to 0.1, so (100, 50) lands at (10, 5).
  const Case cases[] = {
      {4, {100, 50}, {200, 100}, true, {200, 100}},   // corner: k = 2 about (0, 0)
      {4, {100, 50}, {-100, -50}, true, {-100, -50}},  // past the anchor in both axes: -k, -k
      {3, {100, 25}, {150, 25}, true, {150, 50}},      // right edge: x only
      {5, {50, 50}, {50, 100}, true, {100, 100}},      // bottom edge: y only
      {0, {0, 0}, {-100, -50}, true, {100, 50}},       // the anchor itself stays
      {4, {100, 50}, {2, 1}, false, {10, 5}},          // text: no smaller than 0.1 ...
      {4, {100, 50}, {-100, -50}, false, {10, 5}},     // ... and never mirrored
  };
  for (const Case& c : cases) {
    DragInput in;
    in.mode = kDragScale;
    in.grabbed = c.handle;
    in.down = c.down;
    in.current = c.current;
    in.frame = kFrame;
    in.rules.freeScaling = c.freeScaling;
    in.scale = 0.01f;
    const PointF p = Apply(DragTransform(in), {100, 50});
    EXPECT_NEAR(p.x, c.corner.x, 1e-3f) << c.handle;
    EXPECT_NEAR(p.y, c.corner.y, 1e-3f) << c.handle;
  }
}

TEST(SelectGeometry, RotateTurnsAboutTheCentre) {
  struct Case {
    PointF down;
    PointF current;
    double degrees;
  };
  // The y axis points down, so a move from right of the centre to below it is +90. A half turn may
  // come out with either sign, so it is compared by magnitude only.
  const Case cases[] = {
      {{100, 25}, {50, 75}, 90},    // from right of the centre to below it
      {{100, 25}, {50, -25}, -90},
      {{100, 25}, {0, 25.0001f}, 180},
      {{50, 25}, {80, 40}, 0},       // pressed on the centre: no turn
  };
  for (const Case& c : cases) {
    DragInput in;
    in.mode = kDragRotate;
    in.down = c.down;
    in.current = c.current;
    in.frame = kFrame;
    const Transform t = DragTransform(in);
    // The centre must map to itself in every case.
    const PointF centre = Apply(t, {50, 25});
    EXPECT_NEAR(centre.x, 50, 1e-3f);
    EXPECT_NEAR(centre.y, 25, 1e-3f);
    const PointF p = Apply(t, {60, 25});
    const double a = std::atan2(p.y - 25.0, p.x - 50.0) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(std::abs(a), std::abs(c.degrees), 0.01) << c.degrees;
    if (std::abs(c.degrees) != 180) {
      EXPECT_NEAR(a, c.degrees, 0.01);
    }
  }
}

}  // namespace
}  // namespace zel
