/*
 * On release, the tool first ends the base press, then runs the text dialog. If there is a drawing
 * and the dialog is confirmed, it builds a text shape from the current style at the tapped point,
 * adds it through the editor, repaints and marks the view modified.
 */
#include "view/text_tool.h"

#include <cmath>
#include <memory>

#include "model/shape.h"
#include "model/text_layout.h"
#include "view/command_ids.h"

namespace zel {

void TextTool::StylusUp(const StylusEvent& e) {
  IntPoint p = e.point;
  // The base handler releases capture before the modal dialog, whatever the dialog's outcome.
  Tool::StylusUp(e.At(p));
  Drawing* d = context_->drawing();
  // The properties sheet edits the view's text settings for the new text.
  if (!d || !context_->RunDialog(cmd::kToolText)) return;
  const CurrentStyle& style = context_->style();
  auto shape = std::make_unique<Shape>(KindText);
  TextContent* text = shape->text();
  shape->fillColor = style.textColor;
  shape->pageIndex = context_->currentPage();
  text->text = style.text;
  text->anchor = context_->viewport().fromScreen(p);
  text->faceName = style.faceName;
  text->size = style.textSize;
  text->styleBits = style.styleBits;
  text->alignment = style.alignment;
  text->textType = style.textType;
  if (text->paragraph()) {
    text->angle = 0.0f;
    // The box starts at the size the text takes at design size.
    TextExtent extent{};
    // Without a font the extent stays zero, and the corner equals the anchor. With an extent of
    // 300 by 120 at anchor (1000, 500), the corner is (1300, 620).
    if (auto font = TextFont(*text)) extent = TextBlockExtent(*text, *font);
    text->corner = PointF{text->anchor.x + std::abs(float(extent.cx)),
                          text->anchor.y + std::abs(float(extent.cy))};
  } else {
    text->angle = style.angle;
    text->corner = text->anchor;
  }
  // If adding fails, nothing is repainted or marked.
  if (!context_->editor().AddShape(std::move(shape))) return;
  context_->Repaint();
  context_->MarkModified();
}

}  // namespace zel
