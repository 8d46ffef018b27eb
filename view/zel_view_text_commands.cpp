// The Text commands: bold, italic and underline, alignment and the text
// type, on the selected texts or, with nothing selected, on the style of
// new text.
#include <algorithm>
#include <functional>

#include "view/command_ids.h"
#include "view/zel_view.h"

namespace zel {

namespace {

uint32_t StyleBitOf(int id) {
  switch (id) {
    case cmd::kBold: return kTextBold;
    case cmd::kItalic: return kTextItalic;
    case cmd::kUnderline: return kTextUnderline;
    default: return 0;
  }
}

int32_t AlignmentOf(int id) {
  switch (id) {
    case cmd::kTextLeft: return kAlignLeft;
    case cmd::kTextCenter: return kAlignCenter;
    case cmd::kTextRight: return kAlignRight;
    default: return 0;
  }
}

// The selected texts in selection order; the first is the reference text.
std::vector<const TextContent*> SelectedTexts(const Drawing* d, const Selection& selection) {
  std::vector<const TextContent*> texts;
  if (!d) return texts;
  for (int i : selection)
    if (const Shape* s = d->GetShape(i); s && s->text()) texts.push_back(s->text());
  return texts;
}

// A reference text exists and every selected text has its value of the
// attribute.
bool Agree(const std::vector<const TextContent*>& texts, const std::function<int64_t(const TextContent&)>& value) {
  if (texts.empty()) return false;
  const int64_t first = value(*texts.front());
  return std::all_of(texts.begin(), texts.end(), [&](const TextContent* t) { return value(*t) == first; });
}

}  // namespace

bool CZelView::OnTextCommand(int id) {
  Drawing* d = drawing();
  const std::vector<const TextContent*> texts = SelectedTexts(d, selection_);
  const bool none = selection_.empty();
  // Changes every selected text as one step; a selection without text is
  // left alone, with no step.
  const auto changeTexts = [&](const std::function<void(TextContent&, const Shape&)>& change) {
    if (texts.empty()) return;
    const bool done = editor_.ChangeShapes(selection_, [&](Drawing& drawing) {
      for (int i : selection_)
        if (Shape* s = drawing.GetShape(i); s && s->text()) change(*s->text(), *s);
    });
    if (done) AfterEdit();
  };
  if (const uint32_t bit = StyleBitOf(id)) {
    if (none) {
      style_.styleBits ^= bit;
    } else if (!texts.empty()) {
      const bool agree = Agree(texts, [&](const TextContent& t) { return t.styleBits & bit; });
      const bool set = !agree || (texts.front()->styleBits & bit) == 0;
      changeTexts([&](TextContent& t, const Shape&) { t.styleBits = set ? (t.styleBits | bit) : (t.styleBits & ~bit); });
    }
    return true;
  }
  if (const int32_t alignment = AlignmentOf(id)) {
    if (none) {
      style_.alignment = alignment;
    } else {
      changeTexts([&](TextContent& t, const Shape&) { t.alignment = alignment; });
    }
    return true;
  }
  switch (id) {
    case cmd::kTextType:
      ShowPopup(id);
      return true;
    case cmd::kArtistic:
    case cmd::kParagraph: {
      const int32_t type = id == cmd::kArtistic ? kTextArtistic : kTextParagraph;
      if (none) {
        style_.textType = type;
        return true;
      }
      changeTexts([&](TextContent& t, const Shape& s) {
        if (type == kTextParagraph) {
          t.angle = 0.0f;
          // The box takes the text's extent as it is laid out now.
          if (!t.paragraph()) t.corner = PointF{s.bounds.xmax, s.bounds.ymax};
        }
        t.textType = type;
      });
      return true;
    }
    default:
      return false;
  }
}

bool CZelView::UpdateTextCommand(int id, CommandUi& ui) const {
  const std::vector<const TextContent*> texts = SelectedTexts(drawing(), selection_);
  const bool none = selection_.empty();
  if (const uint32_t bit = StyleBitOf(id)) {
    ui.enabled = true;
    ui.checked = none ? (style_.styleBits & bit) != 0
                      : Agree(texts, [&](const TextContent& t) { return t.styleBits & bit; }) &&
                            (texts.front()->styleBits & bit) != 0;
    return true;
  }
  if (const int32_t alignment = AlignmentOf(id)) {
    ui.enabled = true;
    ui.checked = none ? style_.alignment == alignment
                      : Agree(texts, [](const TextContent& t) { return t.alignment; }) &&
                            texts.front()->alignment == alignment;
    return true;
  }
  switch (id) {
    case cmd::kTextType:
      ui.enabled = true;
      ui.checked = false;
      return true;
    case cmd::kArtistic:
    case cmd::kParagraph: {
      // Any type other than artistic shows as paragraph.
      int32_t type = 0;
      if (none) type = style_.textType == kTextArtistic ? kTextArtistic : kTextParagraph;
      else if (Agree(texts, [](const TextContent& t) { return t.textType; }))
        type = texts.front()->textType == kTextArtistic ? kTextArtistic : kTextParagraph;
      ui.enabled = true;
      ui.checked = type == (id == cmd::kArtistic ? kTextArtistic : kTextParagraph);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zel
