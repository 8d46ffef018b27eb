// Touch gestures on the view: a pinch keeps the drawing point under the
// fingers there while the scale changes; two fingers pan.
#include <limits>

#include <gtest/gtest.h>

#include "view/fake_view_host.h"
#include "view/tool_id.h"
#include "view/zel_view.h"

namespace zel {
namespace {

using testing::FakeDocument;
using testing::FakeViewHost;
using testing::MemorySettings;

class GesturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_.SetDocument(&doc_);
    view_.OnInitialUpdate();
    host_.RunPosted(view_);
    view_.ActivateTool(kRectangleToolId);
  }
  PointF Under(IntPoint p) const {
    const Viewport& vp = view_.viewport();
    return {vp.originX() + float(p.x - vp.anchorX()) / vp.getScale(),
            vp.originY() + float(p.y - vp.anchorY()) / vp.getScale()};
  }

  FakeDocument doc_;
  FakeViewHost host_;
  MemorySettings store_;
  int32_t unit_ = kUnitMm;
  CZelView view_{host_, store_, unit_};
};

TEST_F(GesturesTest, PinchZoomsAboutTheFingersAndFollowsThem) {
  const float scale0 = view_.viewport().getScale();
  const IntPoint start{60, 200};
  const PointF held = Under(start);
  view_.OnPinch(GesturePhase::kStart, 1.0f, start);
  // The factor is the gesture's total so far, not a step: 1.5 then 2.5
  // gives 2.5 times the start scale.
  view_.OnPinch(GesturePhase::kUpdate, 1.5f, start);
  view_.OnPinch(GesturePhase::kUpdate, 2.5f, start);
  EXPECT_NEAR(view_.viewport().getScale(), scale0 * 2.5f, scale0 * 1e-4f);
  EXPECT_NEAR(Under(start).x, held.x, 0.01f);
  EXPECT_NEAR(Under(start).y, held.y, 0.01f);
  // The fingers move while pinching: the point goes with them.
  const IntPoint moved{100, 150};
  view_.OnPinch(GesturePhase::kEnd, 0.5f, moved);
  EXPECT_NEAR(view_.viewport().getScale(), scale0 * 0.5f, scale0 * 1e-4f);
  EXPECT_NEAR(Under(moved).x, held.x, 0.05f);
  EXPECT_NEAR(Under(moved).y, held.y, 0.05f);
  // A gesture changes the view only, never the tool in use.
  EXPECT_EQ(view_.currentTool(), kRectangleToolId);
  // A new pinch starts from the scale the last one left.
  view_.OnPinch(GesturePhase::kStart, 1.0f, moved);
  view_.OnPinch(GesturePhase::kEnd, 2.0f, moved);
  EXPECT_NEAR(view_.viewport().getScale(), scale0, scale0 * 1e-4f);
}

TEST_F(GesturesTest, BadFactorsAreIgnoredAndTheScaleStaysInItsLimits) {
  const float scale0 = view_.viewport().getScale();
  const IntPoint c{120, 134};
  view_.OnPinch(GesturePhase::kStart, 1.0f, c);
  for (const float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    view_.OnPinch(GesturePhase::kUpdate, bad, c);
    EXPECT_FLOAT_EQ(view_.viewport().getScale(), scale0);
  }
  view_.OnPinch(GesturePhase::kEnd, 1e30f, c);
  EXPECT_LE(view_.viewport().getScale(), view_.viewport().maxScale());
}

TEST_F(GesturesTest, TwoFingerPanMovesTheDrawingWithTheFingersExceptDuringAPinch) {
  const IntPoint p{50, 50};
  const PointF before = Under(p);
  view_.OnTwoFingerPan(IntPoint{30, -20});
  const PointF after = Under(IntPoint{p.x + 30, p.y - 20});
  EXPECT_NEAR(after.x, before.x, 0.01f);
  EXPECT_NEAR(after.y, before.y, 0.01f);
  view_.OnPinch(GesturePhase::kStart, 1.0f, p);
  const PointF held = Under(p);
  view_.OnTwoFingerPan(IntPoint{40, 40});
  EXPECT_NEAR(Under(p).x, held.x, 0.01f);
}

}  // namespace
}  // namespace zel
