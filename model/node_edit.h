// The node editor's geometry on one contour: node kinds, the handle rules
// of conversions and drags, inserting, deleting, splitting and closing.
// Pure functions over SubPath values; the Shape tool holds the state and
// draws.
//
// On a closed contour (first and last anchors within kClosedDistance) the
// last node repeats the first: the two are one node to the editor. Its
// in-handle is the closing node's (the one that draws) and its out-handle
// the first node's, and storing the node writes both copies.
#pragma once

#include <vector>

#include "model/geometry.h"
#include "model/path_node.h"

namespace zel {

inline constexpr float kClosedDistance = 1e-5f;
// Handle lengths closer than this count as equal (a symmetrical node).
inline constexpr float kEqualLengths = 0.0001f;
// A dragged handle nearer than this to its anchor snaps onto it.
inline constexpr float kHandleSnap = 0.1f;
// Handles shorter than this collapse onto the anchor when made symmetrical.
inline constexpr float kShortHandle = 0.001f;
// The share of the way to a neighbour a smooth handle reaches.
inline constexpr float kSmoothReach = 0.35f;

bool ContourClosed(const SubPath& nodes);
// The nodes the editor tells apart: a closed contour's last node is its first.
int DistinctNodes(const SubPath& nodes);
// The editor's index of a list index (the closing node is node 0).
int EditorIndex(const SubPath& nodes, int i);
// Neighbours of node i, wrapping round a closed contour; -1 when absent.
int PreviousNode(const SubPath& nodes, int i);
int NextNode(const SubPath& nodes, int i);

PathNode EditedNode(const SubPath& nodes, int i);
void StoreNode(SubPath& nodes, int i, const PathNode& node);

enum class NodeKind { kLine, kCusp, kSmooth, kSymmetrical };
// Cusp: the flag set. Otherwise line (both handles on the anchor),
// smooth (handle lengths differ) or symmetrical (lengths equal).
NodeKind KindOf(const PathNode& node);

// The conversions of node i (the node given is its working copy).
PathNode LineNode(PathNode node);
PathNode CuspNode(PathNode node);
// Handles at 0.35 of the way to the neighbours, turned onto one line
// through the anchor, each keeping its length.
PathNode SmoothNode(const SubPath& nodes, int i, PathNode node);
// Smooth, then both handles as long as their average.
PathNode SymmetricalNode(const SubPath& nodes, int i, PathNode node);

// The handles and their lengths at the press of a drag.
struct SavedHandles {
  PointF in, out;
  float inLength = 0.0f;
  float outLength = 0.0f;
};
SavedHandles SaveHandles(const PathNode& node);
PathNode MoveAnchor(PathNode node, PointF to);
// Drags the in-handle (in = true) or out-handle to `to`. A node that is not
// a cusp turns its other handle with it (smooth: same angle, own length) or
// mirrors it (symmetrical); a cusp's other handle stays.
PathNode DragHandle(PathNode node, const SavedHandles& saved, bool in, PointF to);

// The contour flattened per segment (tolerance 2.0), each point with the
// segment it lies on.
struct FlatContour {
  PolyPoints points;
  std::vector<int> segment;
  float length = 0.0f;
};
FlatContour FlattenContour(const SubPath& nodes);

// Splits segment s (node s to node s + 1) at parameter t by de Casteljau, so
// the curve keeps its shape; returns the new node's index (s + 1).
int InsertNode(SubPath& nodes, int s, float t);
// Open contours keep at least 2 nodes, closed ones at least 3 (4 entries).
bool CanDeleteNode(const SubPath& nodes);
bool DeleteNode(SubPath& nodes, int i);
// The closed contour opened at node k: it starts at k, runs round and ends
// on a copy of k moved by SplitNudge, so that it no longer closes, also
// after the drawing is saved and read back.
SubPath SplitContour(const SubPath& nodes, int k);
float SplitNudge(float v);
// Appends the first node as the closing node, handles on its anchor, and
// puts the first node's in-handle on its anchor: the closing segment is straight.
void CloseContour(SubPath& nodes);

}  // namespace zel
