/*
 * Puts copied shapes on the desktop clipboard and takes shapes back from it. OfferToDesktop writes
 * one composite entry holding three formats: a marker, the SVG text as the preferred format and,
 * when one could be made, a PNG. TakeFromDesktop and OffersPasteable check which of the three
 * formats are present and let ChoosePasteSource pick. The marker's presence identifies an entry
 * this program wrote; its bytes are never read. The clipboard is opened through a
 * wxClipboardLocker that holds it for the rest of the call.
 */
#include "shell/desktop_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <string>
#include <vector>

namespace zel {

namespace {

const wxDataFormat& SvgFormat() {
  // Built on first call and reused afterwards, so each format object is constructed once.
  static const wxDataFormat f("image/svg+xml");
  return f;
}

const wxDataFormat& PngFormat() {
  static const wxDataFormat f("image/png");
  return f;
}

// Present only while the desktop clipboard holds what this program put there.
const wxDataFormat& OwnMarkerFormat() {
  static const wxDataFormat f("application/x-zel-shapes");
  return f;
}

// The returned object is handed to a wxDataObjectComposite, which takes ownership of it.
wxCustomDataObject* Custom(const wxDataFormat& format, const void* data, size_t size) {
  auto* object = new wxCustomDataObject(format);
  object->SetData(size, data);
  return object;
}

// The caller must hold the clipboard open. out is replaced only when the format could be read.
bool ReadCustom(const wxDataFormat& format, std::vector<uint8_t>* out) {
  wxCustomDataObject object(format);
  if (!wxTheClipboard->GetData(object)) return false;
  const auto* p = static_cast<const uint8_t*>(object.GetData());
  out->assign(p, p + object.GetSize());
  return true;
}

}  // namespace

bool OfferToDesktop(const Drawing& copied) {
  std::string svg;
  std::vector<uint8_t> png;
  // Without SVG nothing is offered; a failed PNG only drops that one format.
  if (!CopiedShapesToSvg(copied, &svg)) return false;
  const bool picture = CopiedShapesToPng(copied, &png);
  wxClipboardLocker locker;
  if (!locker) return false;
  auto* all = new wxDataObjectComposite;
  // Four bytes, counting the terminating zero.
  static const char kMarker[] = "zel";
  all->Add(Custom(OwnMarkerFormat(), kMarker, sizeof kMarker));
  // Passing true makes SVG the composite's preferred format.
  all->Add(Custom(SvgFormat(), svg.data(), svg.size()), true);
  if (picture) all->Add(Custom(PngFormat(), png.data(), png.size()));
  // The clipboard takes ownership of the composite.
  return wxTheClipboard->SetData(all);
}

bool OffersPasteable(const wxClipboardEvent& formats) {
  // ownHasShapes is passed as false, so only what is on the desktop clipboard counts toward the
  // answer.
  const PasteSource source = ChoosePasteSource(false, formats.SupportsFormat(OwnMarkerFormat()),
                                               formats.SupportsFormat(SvgFormat()), formats.SupportsFormat(PngFormat()));
  return source == PasteSource::kSvg || source == PasteSource::kPicture;
}

PasteSource TakeFromDesktop(bool ownHasShapes, Drawing& out, ImportReport& report) {
  wxClipboardLocker locker;
  // A clipboard that cannot be opened falls back to the program's own copy, if there is one.
  if (!locker) return ownHasShapes ? PasteSource::kOwn : PasteSource::kNothing;
  const bool ours = wxTheClipboard->IsSupported(OwnMarkerFormat());
  const bool svg = wxTheClipboard->IsSupported(SvgFormat());
  const bool png = wxTheClipboard->IsSupported(PngFormat());
  const PasteSource source = ChoosePasteSource(ownHasShapes, ours, svg, png);
  std::vector<uint8_t> bytes;
  if (source == PasteSource::kSvg && ReadCustom(SvgFormat(), &bytes) &&
      ShapesFromClipboardSvg({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, out, report)) {
    return source;
  }
  if (source == PasteSource::kPicture && ReadCustom(PngFormat(), &bytes) && ShapesFromClipboardPicture(bytes, out)) {
    return source;
  }
  // A desktop entry that cannot be read or turned into shapes falls back the same way as a
  // clipboard that could not be opened.
  if (source == PasteSource::kSvg || source == PasteSource::kPicture) {
    return ownHasShapes ? PasteSource::kOwn : PasteSource::kNothing;
  }
  return source;
}

}  // namespace zel
