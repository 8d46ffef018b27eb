// The node commands of the Shape tool: they reach the tool only while it is
// the current tool and are disabled otherwise.
#include "view/command_ids.h"
#include "view/shape_tool.h"
#include "view/zel_view.h"

namespace zel {

namespace {

bool IsNodeCommand(int id) {
  switch (id) {
    case cmd::kNodeLine:
    case cmd::kNodeCusp:
    case cmd::kNodeSmooth:
    case cmd::kNodeSymmetrical:
    case cmd::kNodeAddPoint:
    case cmd::kNodeDeletePoint:
    case cmd::kNodeSplitCurve:
    case cmd::kNodeCloseCurve:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CZelView::OnNodeCommand(int id) {
  if (!IsNodeCommand(id)) return false;
  if (currentTool_ == kShapeToolId && drawing())
    if (auto* tool = static_cast<ShapeTool*>(GetTool(kShapeToolId))) tool->RunCommand(id);
  return true;
}

bool CZelView::OnUpdateNodeCommand(int id, CommandUi& ui) const {
  if (!IsNodeCommand(id)) return false;
  ui.checked = false;
  ui.enabled = false;
  const size_t slot = static_cast<size_t>(kShapeToolId);
  if (currentTool_ == kShapeToolId && drawing() && slot < tools_.size() && tools_[slot])
    ui.enabled = static_cast<const ShapeTool*>(tools_[slot].get())->CommandEnabled(id);
  return true;
}

}  // namespace zel
