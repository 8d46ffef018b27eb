/*
 * Turns a selection into a library item file with a bitmap thumbnail, and reads item files back
 * into a drawing. StoreItem builds a scratch Drawing with CopySelectionToItem, writes it through
 * ExportFile, then renders and writes the thumbnail. ReadItem imports through ImportFile and puts
 * every shape on page 0 in a single group. Errors reach the caller through the optional message,
 * taken from the drawing's LastError when it has one.
 */
#include "library/library_store.h"

#include <unistd.h>

#include "interchange/file_dispatch.h"
#include "interchange/picture/bmp_writer.h"
#include "interchange/picture/picture_paths.h"
#include "library/library_messages.h"
#include "model/shape.h"
#include "render/page_bitmap.h"

namespace zel {

namespace {

bool Fail(std::u16string* message, std::u16string_view text) {
  if (message) message->assign(text);
  return false;
}

}  // namespace

std::string ThumbnailPathOf(const std::string& itemPath) { return ReplaceExtension(itemPath, "bmp"); }

void CopySelectionToItem(const Drawing& source, const Selection& selection, Drawing& item) {
  // RemoveAll drops the shapes and Reset brings the page count back to one; page size and
  // background are set from the source next.
  item.RemoveAll();
  item.Reset();
  const PageSize page = source.GetPageSize();
  item.SetPageSize(page.width, page.height);
  item.SetBackgroundColor(source.BackgroundColor());
  for (int i : ValidSelection(source, selection)) {
    std::unique_ptr<Shape> copy = source.GetShape(i)->Clone();
    copy->pageIndex = 0;
    item.Add(std::move(copy));
  }
  // Copied group ids keep the source's numbers, and renumbering makes them 1..G within the item.
  item.RenumberGroups();
}

std::unique_ptr<DibImage> RenderThumbnail(const Drawing& item, bool antialias) {
  return RenderPageToBitmap(item, kThumbnailSize, kThumbnailSize, antialias, 0);
}

bool StoreItem(const Drawing& source, const Selection& selection, const std::string& itemPath, bool antialias,
               std::u16string* message) {
  Drawing item;
  CopySelectionToItem(source, selection, item);
  // When no shape was copied, nothing is written.
  if (item.Count() == 0) return Fail(message, kLibraryNothingSelected);
  if (!ExportFile(item, itemPath, 0, -1, -1)) {
    return Fail(message, item.LastError().empty() ? kFailedToSave : std::u16string_view(item.LastError()));
  }
  const std::string thumbnailPath = ThumbnailPathOf(itemPath);
  const std::unique_ptr<DibImage> thumbnail = RenderThumbnail(item, antialias);
  PictureError error;
  // A thumbnail that could not be drawn or written is unlinked, so an older picture of the same
  // name cannot stay beside the new item; the store still succeeds.
  if (!thumbnail || !WriteBmp(thumbnailPath, *thumbnail, &error)) ::unlink(thumbnailPath.c_str());
  return true;
}

bool ReadItem(const std::string& itemPath, Drawing& item, std::u16string* message) {
  if (!ImportFile(item, itemPath)) {
    return Fail(message, item.LastError().empty() ? kFailedToOpen : std::u16string_view(item.LastError()));
  }
  if (item.Count() == 0) return Fail(message, kLibraryItemEmpty);
  // Group id 1 joins all the shapes into one group; a lone shape gets 0 and stays ungrouped.
  const int group = item.Count() >= 2 ? 1 : 0;
  for (int i = 0; i < item.Count(); ++i) {
    Shape* s = item.GetShape(i);
    s->groupId = group;
    s->pageIndex = 0;
  }
  return true;
}

}  // namespace zel
