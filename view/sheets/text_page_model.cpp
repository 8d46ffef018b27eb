/*
 * Converts text between the model's "\r\n" breaks and the edit's "\n" breaks. It loads the text
 * page from the first selected text or from the style, and writes back only the values the user
 * changed. Changes to shapes go through SheetTarget::Change; otherwise the style for new text is
 * updated.
 */
#include "view/sheets/text_page_model.h"

namespace zel {

// For example, "a\r\nb\rc" becomes "a\nb\nc"; a lone "\n" is kept as it is.
std::u16string EditTextFromModel(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out.push_back(u'\n');
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The text is normalised first, so a "\r\n" already in the edit becomes one "\r\n" and not
// "\r\r\n".
std::u16string ModelTextFromEdit(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : EditTextFromModel(text)) {
    if (c == u'\n') out += u"\r\n";
    else out.push_back(c);
  }
  return out;
}

// Text mode reads the style even when shapes are selected. Texts that disagree leave the text
// empty and the type 0.
TextFields LoadTextFields(const SheetTarget& target) {
  TextFields f;
  const Shape* ref = target.mode == kSheetText ? nullptr : target.First(KindText);
  if (!ref) {
    if (target.style) {
      f.text = EditTextFromModel(target.style->text);
      f.type = target.style->textType;
    }
    return f;
  }
  if (target.Agrees(Attribute::kText)) f.text = EditTextFromModel(ref->text()->text);
  f.type = target.Agrees(Attribute::kTextType) ? ref->text()->textType : 0;
  return f;
}

bool ApplyTextFields(const SheetTarget& target, const TextFields& loaded, const TextFields& f) {
  // The text as loaded stands for each text's own: written back it could
  // change line breaks, or replace texts that differ by one they do not.
  const bool writeText = !f.text.empty() && f.text != loaded.text;
  const std::u16string text = writeText ? ModelTextFromEdit(f.text) : std::u16string();
  // No type chosen (the texts disagree) keeps each text's own.
  const bool writeType = (f.type == kTextArtistic || f.type == kTextParagraph) && f.type != loaded.type;
  // Shapes are written only when a text is among the selection; otherwise only the style changes.
  if (target.hasSelection() && target.mode != kSheetText && target.HasKind(KindText)) {
    if (!writeText && !writeType) return false;
    return target.Change([&](Drawing& d) {
      for (int i : target.selection) {
        Shape* s = d.GetShape(i);
        TextContent* t = s ? s->text() : nullptr;
        if (!t) continue;
        // Making a text artistic only sets its type; its angle and corner stay.
        if (writeType && f.type == kTextArtistic) {
          t->textType = kTextArtistic;
        } else if (writeType && f.type == kTextParagraph) {
          t->angle = 0.0f;
          // The corner is set only for a text that was not already a paragraph, so an existing box
          // keeps its size.
          if (!t->paragraph()) t->corner = PointF{s->bounds.xmax, s->bounds.ymax};
          t->textType = kTextParagraph;
        }
        if (writeText) t->text = text;
      }
    });
  }
  // The style branch always returns false, because no shape changed.
  if (!target.style) return false;
  CurrentStyle& s = *target.style;
  if (f.type == kTextArtistic || f.type == kTextParagraph) s.textType = f.type;
  if (f.type == kTextParagraph) s.angle = 0.0f;
  if (writeText) s.text = text;
  return false;
}

}  // namespace zel
