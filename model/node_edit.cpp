/*
 * Geometry for editing the nodes of one Bézier contour, where a closed contour keeps its first
 * node twice: the last stored node lies within kClosedDistance of the first and stands for it.
 * Index helpers map between stored nodes and the nodes an editor shows, and EditedNode and
 * StoreNode read and write the two copies as one node. Other functions derive a node's kind,
 * rebuild its handles as line, cusp, smooth or symmetrical, and move its anchor or one handle with
 * the partner handle following. The rest flattens the contour to points for hit testing, and
 * inserts, deletes, splits and closes nodes.
 */
#include "model/node_edit.h"

#include <algorithm>
#include <cmath>

#include "model/bezier.h"

namespace zel {

namespace {

constexpr double kPiD = 3.14159265358979323846;

// Computed in double so that large coordinates lose no precision in the squares.
double Length(PointF a, PointF b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

PointF Lerp(PointF a, PointF b, float t) { return PointF{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// a + (b - a) * k
PointF Toward(PointF a, PointF b, float k) { return Lerp(a, b, k); }

// Mirrors p through the point: (1, 2) through (3, 3) gives (5, 4).
PointF Reflect(PointF p, PointF through) { return PointF{2.0f * through.x - p.x, 2.0f * through.y - p.y}; }

double Angle(PointF p, PointF at) { return std::atan2(double(p.y) - at.y, double(p.x) - at.x); }

// The signed angle at `at` from the direction of a to that of b, in
// [-pi, pi]; 0 when two of the points coincide.
double Turn(PointF a, PointF at, PointF b) {
  // With coinciding points one angle has no direction, so no turn is reported.
  if (PointsEqual(a, at) || PointsEqual(b, at) || PointsEqual(a, b)) return 0.0;
  // The difference of two atan2 results lies in (-2pi, 2pi); the loops fold it back, so 170 and
  // -170 degrees give 20 degrees rather than -340.
  double turn = Angle(b, at) - Angle(a, at);
  while (turn > kPiD) turn -= 2.0 * kPiD;
  while (turn < -kPiD) turn += 2.0 * kPiD;
  return turn;
}

// p moved along its direction from the anchor to the given length.
PointF WithLength(PointF p, PointF anchor, double length) {
  const double have = Length(p, anchor);
  // A handle lying on its anchor has no direction to stretch along, so it stays collapsed.
  if (have <= 0.0) return anchor;
  const double k = length / have;
  return PointF{float(anchor.x + (double(p.x) - anchor.x) * k), float(anchor.y + (double(p.y) - anchor.y) * k)};
}

}  // namespace

bool ContourClosed(const SubPath& nodes) {
  // A single node is never closed, even though its ends coincide.
  return nodes.size() > 1 && Length(nodes.front().anchor, nodes.back().anchor) < kClosedDistance;
}

int DistinctNodes(const SubPath& nodes) {
  const int n = static_cast<int>(nodes.size());
  // The closing copy is not a node of its own: five stored nodes in a closed contour are four
  // distinct ones.
  return ContourClosed(nodes) ? n - 1 : n;
}

int EditorIndex(const SubPath& nodes, int i) {
  if (i < 0 || i >= static_cast<int>(nodes.size())) return -1;
  // The closing copy is edited as node 0.
  return ContourClosed(nodes) && i == static_cast<int>(nodes.size()) - 1 ? 0 : i;
}

int PreviousNode(const SubPath& nodes, int i) {
  const int d = DistinctNodes(nodes);
  if (i < 0 || i >= d) return -1;
  // Wraps only on a closed contour: with four distinct nodes, node 0's predecessor is 3; on an
  // open contour it is -1. A closed contour of one distinct node would wrap onto itself, hence the
  // final check.
  const int p = i > 0 ? i - 1 : (ContourClosed(nodes) ? d - 1 : -1);
  return p == i ? -1 : p;
}

int NextNode(const SubPath& nodes, int i) {
  const int d = DistinctNodes(nodes);
  if (i < 0 || i >= d) return -1;
  const int n = i + 1 < d ? i + 1 : (ContourClosed(nodes) ? 0 : -1);
  return n == i ? -1 : n;
}

PathNode EditedNode(const SubPath& nodes, int i) {
  PathNode node = nodes[static_cast<size_t>(i)];
  // The closing segment ends at the last stored node, so its incoming handle, not the first node's
  // own, is what shapes the contour.
  if (i == 0 && ContourClosed(nodes)) node.in = nodes.back().in;
  return node;
}

void StoreNode(SubPath& nodes, int i, const PathNode& node) {
  const bool closed = ContourClosed(nodes);
  const int last = static_cast<int>(nodes.size()) - 1;
  nodes[static_cast<size_t>(i)] = node;
  // Both copies of a closed contour's first node take the new value, which keeps the contour
  // closed.
  if (closed && (i == 0 || i == last)) nodes.front() = nodes.back() = node;
}

NodeKind KindOf(const PathNode& node) {
  // The cusp flag outranks the handles; otherwise handles whose lengths differ by kEqualLengths or
  // more make a smooth node.
  if (node.flags & kNodeCusp) return NodeKind::kCusp;
  if (HasNoHandles(node)) return NodeKind::kLine;
  const double d = Length(node.in, node.anchor) - Length(node.out, node.anchor);
  return std::abs(d) >= kEqualLengths ? NodeKind::kSmooth : NodeKind::kSymmetrical;
}

PathNode LineNode(PathNode node) {
  node.in = node.out = node.anchor;
  node.flags &= static_cast<uint16_t>(~kNodeCusp);
  return node;
}

PathNode CuspNode(PathNode node) {
  node.flags |= kNodeCusp;
  return node;
}

PathNode SmoothNode(const SubPath& nodes, int i, PathNode node) {
  const int n = static_cast<int>(nodes.size());
  const PointF a = node.anchor;
  const bool closed = ContourClosed(nodes);
  // For a closed contour, node 0's predecessor is nodes[n - 2], the node before the closing copy.
  const bool hasPrevious = i > 0 || (closed && n >= 2);
  const bool hasNext = i + 1 < n;
  PointF previous = a;
  PointF next = a;
  if (i > 0) previous = nodes[size_t(i - 1)].anchor;
  else if (hasPrevious) previous = nodes[size_t(n - 2)].anchor;
  if (hasNext) next = nodes[size_t(i + 1)].anchor;
  else if (closed) next = nodes[0].anchor;
  // An open end has only one neighbour; mirroring it through the anchor gives the missing
  // direction, so the two handles come out in line.
  if (!hasPrevious && hasNext) previous = Reflect(next, a);
  if (!hasNext && !closed) next = Reflect(previous, a);

  PointF in = Toward(a, previous, kSmoothReach);
  PointF out = Toward(a, next, kSmoothReach);
  // Rotating the in handle by pi/2 - turn/2 and the out handle back by the same amount turns them
  // exactly opposite: a turn of pi/2 moves each by pi/4. Each keeps the length it had toward its
  // own neighbour.
  const double turn = Turn(out, a, in);
  const double s = turn >= 0.0 ? 1.0 : -1.0;
  node.in = RotatePoint(in, a, s * kPiD / 2.0 - turn / 2.0);
  node.out = RotatePoint(out, a, turn / 2.0 - s * kPiD / 2.0);
  node.flags &= static_cast<uint16_t>(~kNodeCusp);
  return node;
}

PathNode SymmetricalNode(const SubPath& nodes, int i, PathNode node) {
  node = SmoothNode(nodes, i, node);
  const double lin = Length(node.in, node.anchor);
  const double lout = Length(node.out, node.anchor);
  // The handles end with the average length: 10 and 30 both become 20. A handle shorter than
  // kShortHandle stays on the anchor.
  const double average = (lin + lout) / 2.0;
  node.in = lin >= kShortHandle ? WithLength(node.in, node.anchor, average) : node.anchor;
  node.out = lout >= kShortHandle ? WithLength(node.out, node.anchor, average) : node.anchor;
  return node;
}

SavedHandles SaveHandles(const PathNode& node) {
  // The lengths are taken when the drag starts, so the rule for the partner handle uses the
  // lengths from before the drag.
  return SavedHandles{node.in, node.out, float(Length(node.in, node.anchor)), float(Length(node.out, node.anchor))};
}

PathNode MoveAnchor(PathNode node, PointF to) {
  const float dx = to.x - node.anchor.x;
  const float dy = to.y - node.anchor.y;
  node.anchor = to;
  // The handles move with the anchor, keeping the curve's shape around it.
  node.in = PointF{node.in.x + dx, node.in.y + dy};
  node.out = PointF{node.out.x + dx, node.out.y + dy};
  return node;
}

PathNode DragHandle(PathNode node, const SavedHandles& saved, bool in, PointF to) {
  const PointF a = node.anchor;
  // Dropped within kHandleSnap of the anchor, the handle snaps onto it.
  const PointF dragged = Length(to, a) < kHandleSnap ? a : to;
  const PointF savedDragged = in ? saved.in : saved.out;
  const PointF savedOther = in ? saved.out : saved.in;
  const float draggedLength = in ? saved.inLength : saved.outLength;
  const float otherLength = in ? saved.outLength : saved.inLength;
  PointF other = in ? node.out : node.in;
  if (!(node.flags & kNodeCusp)) {
    // Unequal lengths turn the partner by the angle the dragged handle turned, keeping its length.
    // Equal lengths mirror the displacement scaled by the length ratio: at ratio 1, moving the
    // dragged handle 5 right moves the partner 5 left.
    if (std::abs(otherLength - draggedLength) >= kEqualLengths) {
      other = RotatePoint(savedOther, a, Turn(savedDragged, a, dragged));
    } else if (draggedLength > 1e-6f) {
      const float k = otherLength / draggedLength;
      other = PointF{savedOther.x + (savedDragged.x - dragged.x) * k, savedOther.y + (savedDragged.y - dragged.y) * k};
    }
  }
  (in ? node.in : node.out) = dragged;
  (in ? node.out : node.in) = other;
  return node;
}

FlatContour FlattenContour(const SubPath& nodes) {
  FlatContour flat;
  // segment records, for each point, which segment it ends, so a hit on the flat points maps back
  // to a node pair.
  if (nodes.empty()) return flat;
  flat.points.push_back(nodes.front().anchor);
  flat.segment.push_back(0);
  for (size_t i = 1; i < nodes.size(); ++i) {
    BezierSegment s = BezierSegment::FromNodes(nodes[i - 1], nodes[i]);
    s.tolerance = kCacheFlattenTolerance;
    // Each piece starts at the previous anchor, which is already the last point, so copying starts
    // at k = 1.
    PolyPoints piece{nodes[i - 1].anchor};
    BezierFlatten(s, piece);
    for (size_t k = 1; k < piece.size(); ++k) {
      flat.length += float(Length(flat.points.back(), piece[k]));
      flat.points.push_back(piece[k]);
      flat.segment.push_back(static_cast<int>(i - 1));
    }
  }
  return flat;
}

int InsertNode(SubPath& nodes, int s, float t) {
  const bool closed = ContourClosed(nodes);
  PathNode& p = nodes[size_t(s)];
  PathNode& q = nodes[size_t(s + 1)];
  const PointF p1 = p.out;
  const PointF p2 = q.in;
  // A de Casteljau split at t: the outer handles shrink toward their anchors and the new node sits
  // on the curve, so the shape is unchanged. With t = 0.5 the new anchor is the curve's midpoint.
  // s + 1 must be a stored index.
  p.out = Lerp(p.anchor, p1, t);
  q.in = Lerp(p2, q.anchor, t);
  const PointF middle = Lerp(p1, p2, t);
  PathNode added;
  added.in = Lerp(p.out, middle, t);
  added.out = Lerp(middle, q.in, t);
  added.anchor = Lerp(added.in, added.out, t);
  added.flags = 0;
  // The two copies of a closed contour's first node stay one node.
  const int last = static_cast<int>(nodes.size()) - 1;
  // Splitting the first segment changed the front's out handle, and splitting the last changed the
  // back's in handle; each is copied to its twin.
  if (closed && s == 0) nodes.back().out = nodes.front().out;
  if (closed && s + 1 == last) nodes.front().in = nodes.back().in;
  nodes.insert(nodes.begin() + s + 1, added);
  return s + 1;
}

// Keeps at least two distinct nodes: a closed contour needs more than three stored nodes, an open
// one more than two.
bool CanDeleteNode(const SubPath& nodes) { return nodes.size() > (ContourClosed(nodes) ? 3u : 2u); }

bool DeleteNode(SubPath& nodes, int i) {
  if (!CanDeleteNode(nodes) || i < 0 || i >= static_cast<int>(nodes.size())) return false;
  const bool closed = ContourClosed(nodes);
  const int last = static_cast<int>(nodes.size()) - 1;
  // When the first node is deleted, both copies go; the next node becomes the first, its in handle
  // and its new closing copy collapsed onto its anchor.
  if (closed && (i == 0 || i == last)) {
    // The first node goes with its copy; the contour closes on the next one.
    nodes.pop_back();
    nodes.erase(nodes.begin());
    PathNode& first = nodes.front();
    const PointF a = first.anchor;
    first.in = a;
    nodes.push_back(PathNode{a, a, a, first.flags});
    return true;
  }
  nodes.erase(nodes.begin() + i);
  return true;
}

float SplitNudge(float v) {
  // A fixed step vanishes in single precision once coordinates reach a few
  // thousand, and the file stores points, not tenths of a millimetre; this
  // one is many units in the last place at any size and stays far below
  // anything visible (a micrometre on the page).
  return v + std::max(0.01f, std::abs(v) * 1e-5f);
}

SubPath SplitContour(const SubPath& nodes, int k) {
  const int d = DistinctNodes(nodes);
  SubPath out;
  // A k that names no distinct node returns the contour unchanged.
  if (k < 0 || k >= d) return nodes;
  out.reserve(size_t(d) + 1);
  // Starts the contour at node k: four distinct nodes with k = 2 give the order 2, 3, 0, 1, then
  // the end copy of node 2.
  for (int j = 0; j < d; ++j) out.push_back(EditedNode(nodes, (k + j) % d));
  PathNode end = EditedNode(nodes, k);
  // The end copy is nudged, so the contour finishes next to its start rather than exactly on it.
  for (PointF* p : {&end.in, &end.anchor, &end.out}) *p = PointF{SplitNudge(p->x), SplitNudge(p->y)};
  out.push_back(end);
  return out;
}

void CloseContour(SubPath& nodes) {
  if (nodes.empty()) return;
  PathNode& first = nodes.front();
  const PointF a = first.anchor;
  // The closing segment arrives as a straight line: the first node's in handle and the new copy's
  // handles are all on the anchor.
  first.in = a;
  nodes.push_back(PathNode{a, a, a, first.flags});
}

}  // namespace zel
