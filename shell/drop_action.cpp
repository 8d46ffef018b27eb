#include "shell/drop_action.h"

#include "interchange/file_dispatch.h"
#include "interchange/file_kind.h"

namespace zel {

DropAction ChooseDropAction(std::string_view path, bool ctrlHeld) {
  const bool picture = IsBitmapPath(path);
  const FileKind kind = DrawingKindOf(path, false);
  if (!picture && kind == FileKind::kNone) return DropAction::kRefuse;
  if (!ctrlHeld) return DropAction::kOpen;
  // Our own documents hold pages of their own: they are opened, not mixed
  // in; a PDF another program wrote is a foreign drawing like any other.
  return picture || IsForeignDrawing(std::string(path)) ? DropAction::kImport : DropAction::kRefuse;
}

}  // namespace zel
