// A drawing with every kind of shape the DXF writer handles, for the
// writer, round-trip and peer tests.
#pragma once

#include <memory>

#include "model/drawing.h"

namespace zel::test {

inline void AddShape(Drawing& d, std::unique_ptr<Shape> s) {
  s->UpdateBounds();
  d.Add(std::move(s));
}

// Outlines, a filled square with a hole, an ellipse, an artistic and a
// paragraph text and a four-colour picture, on page 0 of two pages.
inline void MakeDxfSample(Drawing& d) {
  d.SetPageCount(2);
  auto frame = MakeRectangle({-400, 400, -300, 300});
  frame->path()->brushStyle = kBrushNull;
  frame->path()->penColor = MakeColor(0, 0, 255);
  frame->path()->lineWidth = 3;
  AddShape(d, std::move(frame));

  auto holed = MakeRectangle({-350, -150, -250, -50});
  holed->path()->subPaths.push_back(MakeRectangle({-300, -200, -200, -100})->path()->subPaths[0]);
  holed->path()->penStyle = kPenNull;
  holed->path()->brushStyle = kBrushSolid;
  holed->fillColor = MakeColor(255, 0, 0);
  AddShape(d, std::move(holed));

  auto ellipse = MakeEllipse({0, 300, -250, -50});
  ellipse->path()->brushStyle = kBrushSolid;
  ellipse->fillColor = MakeColor(0, 255, 0);
  ellipse->path()->penColor = 0;
  ellipse->path()->lineWidth = 6;
  AddShape(d, std::move(ellipse));

  auto text = std::make_unique<Shape>(KindText);
  text->text()->text = u"f(x) = {a} \\ b\r\nsecond";
  text->text()->faceName = u"DejaVu Sans";
  text->text()->size = 60.0f;
  text->text()->anchor = {-350, 20};
  text->fillColor = MakeColor(0, 0, 255);
  AddShape(d, std::move(text));

  auto para = std::make_unique<Shape>(KindText);
  para->text()->text = u"A paragraph of text that wraps";
  para->text()->faceName = u"DejaVu Sans";
  para->text()->size = 40.0f;
  para->text()->textType = kTextParagraph;
  para->text()->anchor = {50, 20};
  para->text()->corner = {350, 150};
  AddShape(d, std::move(para));

  auto picture = std::make_unique<Shape>(KindImage);
  DibImage& dib = picture->image()->dib;
  if (dib.Create24(40, 30)) {
    for (int y = 0; y < 30; ++y) {
      uint8_t* row = dib.bits.data() + dib.RowOffsetFromTop(y);
      for (int x = 0; x < 40; ++x) {
        const bool left = x < 20, top = y < 15;
        const ColorRef c = top ? (left ? MakeColor(255, 0, 0) : MakeColor(0, 255, 0))
                               : (left ? MakeColor(0, 0, 255) : MakeColor(255, 255, 0));
        row[3 * x] = uint8_t(BlueOf(c)), row[3 * x + 1] = uint8_t(GreenOf(c)), row[3 * x + 2] = uint8_t(RedOf(c));
      }
    }
  }
  picture->image()->placement = {100, 300, 180, 280};
  AddShape(d, std::move(picture));

  // On the second page: never written.
  auto other = MakeRectangle({0, 10, 0, 10});
  other->pageIndex = 1;
  AddShape(d, std::move(other));
}

}  // namespace zel::test
