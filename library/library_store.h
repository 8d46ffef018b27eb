// Storing a selection as a library item ("Send to Library...") and reading
// an item back for insertion ("Library").
#pragma once

#include <memory>
#include <string>

#include "model/dib.h"
#include "model/drawing.h"
#include "model/edit_ops.h"

namespace zel {

// Thumbnails are 32 x 32 pixel pictures.
inline constexpr int kThumbnailSize = 32;

// The thumbnail path of an item: its path with the extension replaced by
// ".bmp".
std::string ThumbnailPathOf(const std::string& itemPath);

// Copies of the selected shapes, in selection order, all on page 0 of a
// one-page drawing of the source's page size; groups renumbered among them.
void CopySelectionToItem(const Drawing& source, const Selection& selection, Drawing& item);

// Writes the selected shapes as an AI item at itemPath and its thumbnail
// beside it, drawn by the page renderer (smoothed when antialias is set).
// False with message set (the writer's last-error text) when the item
// could not be written; an existing item then stays as it was. A
// thumbnail that cannot be written is not a failure of the store, but an
// old thumbnail of the replaced item is removed so it cannot mislead.
bool StoreItem(const Drawing& source, const Selection& selection, const std::string& itemPath, bool antialias,
               std::u16string* message);

// The page's thumbnail picture: 24-bit, kThumbnailSize square. Null when
// it cannot be drawn.
std::unique_ptr<DibImage> RenderThumbnail(const Drawing& item, bool antialias);

// Reads an item (".ai" or ".emf", chosen by extension) into item, which it
// replaces. When there are two or more shapes they become one group, so
// the inserted symbol moves as one. False with message set when the file
// cannot be read or holds no shapes; read into a scratch drawing so that a
// failure costs the caller nothing.
bool ReadItem(const std::string& itemPath, Drawing& item, std::u16string* message);

}  // namespace zel
