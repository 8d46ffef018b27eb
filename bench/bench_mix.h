// The rendering benchmark's mix of shapes on a 2000 x 1500 page: filled
// curved paths with holes, outlines of several widths, dotted fills, some
// text. Shape i of a stream drawn from one generator; the same seed gives the
// same shapes, so the page benchmarks and the large-drawing files agree.
#pragma once

#include <memory>
#include <random>

#include "model/shape.h"

namespace zel::bench {

inline zel::ColorRef RandomColour(std::mt19937& rng) { return rng() & 0xFFFFFF; }

inline std::unique_ptr<zel::Shape> MakeMixShape(int i, std::mt19937& rng) {
  std::uniform_real_distribution<float> px(-1000.0f, 1000.0f), py(-750.0f, 750.0f), size(20.0f, 150.0f);
  const float x = px(rng), y = py(rng), w = size(rng), h = size(rng);
  const zel::RectF box{x, x + w, y, y + h};
  const int kind = i % 50;
  if (kind == 0) {  // text, every other one turned
    auto s = std::make_unique<zel::Shape>(zel::KindText);
    s->text()->text = u"Sample text";
    s->text()->size = 40.0f + float(i % 7) * 10.0f;
    s->text()->anchor = {x, y};
    s->text()->angle = (i / 50) % 2 ? 30.0f : 0.0f;
    s->fillColor = RandomColour(rng);
    s->UpdateBounds();
    return s;
  }
  std::unique_ptr<zel::Shape> s = (kind % 2) ? zel::MakeEllipse(box) : zel::MakeRectangle(box);
  zel::PathContent* p = s->path();
  s->fillColor = RandomColour(rng);
  p->penColor = RandomColour(rng);
  p->lineWidth = zel::kLineFine;
  if (kind < 18) {  // a ring: curved path with a hole
    auto inner = zel::MakeEllipse({x + w * 0.25f, x + w * 0.75f, y + h * 0.25f, y + h * 0.75f});
    p->subPaths.push_back(inner->path()->subPaths[0]);
  } else if (kind < 31) {  // outlines of several widths
    p->brushStyle = zel::kBrushNull;
    const int widths[] = {zel::kLineFine, zel::kLineNormal, zel::kLineBold, zel::kLineThick};
    p->lineWidth = widths[i % 4];
  } else if (kind < 36) {
    p->brushStyle = zel::kBrushDotted;
  } else if (kind < 42) {
    p->lineWidth = zel::kLineNormal;  // filled and outlined
  } else {
    p->penStyle = zel::kPenNull;  // filled only
  }
  s->UpdateBounds();
  return s;
}

}  // namespace zel::bench
