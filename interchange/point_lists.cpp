/*
 * Turns the readers' flat point lists into subpaths of three-point nodes.
 */
#include "interchange/point_lists.h"

namespace zel {

void AppendPointLists(PathContent& path, const std::vector<std::vector<PointF>>& lists) {
  for (std::vector<PointF> points : lists) {
    if (points.empty()) continue;
    // Pads with the last point up to a multiple of three, always adding at least one: 5 points
    // become 6, and 6 become 9.
    do {
      points.push_back(points.back());
    } while (points.size() % 3 != 0);
    if (points.size() < 6) continue;
    SubPath nodes;
    nodes.reserve(points.size() / 3);
    for (size_t i = 0; i + 2 < points.size(); i += 3) nodes.push_back(PathNode{points[i], points[i + 1], points[i + 2], 0});
    path.subPaths.push_back(std::move(nodes));
  }
}

}  // namespace zel
