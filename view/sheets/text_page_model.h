// The text page's logic: the content and type (artistic or paragraph) of
// the selected texts, or of the style for new text.
#pragma once

#include <string>

#include "view/sheets/sheet_target.h"

namespace zel {

struct TextFields {
  // As the edit shows it: lines separated by "\n". Empty: left as it is.
  std::u16string text;
  int32_t type = kTextArtistic;  // 0 when the texts disagree (no type shown)
};

TextFields LoadTextFields(const SheetTarget& target);
// Writes what differs from loaded: one undo step for the selected texts
// (none when nothing would change), or the style. A text made a paragraph
// loses its angle and gets a box to the corner of its bounds; without a
// type chosen each text keeps its own. True when shapes changed.
bool ApplyTextFields(const SheetTarget& target, const TextFields& loaded, const TextFields& f);

// "\r\n" (the model's line break) to "\n" and back; a lone "\r" is a break.
std::u16string EditTextFromModel(std::u16string_view text);
std::u16string ModelTextFromEdit(std::u16string_view text);

}  // namespace zel
