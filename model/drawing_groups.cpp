// Groups of a Drawing: compact renumbering and the flat group list.
#include <algorithm>
#include <utility>
#include <unordered_map>

#include "model/drawing.h"

namespace zel {

namespace {

// Gives each distinct non-zero id the next number above *next in order of
// first appearance; 0 stays 0.
class GroupRenumberer {
 public:
  explicit GroupRenumberer(int base) : next_(base) {}
  void Apply(Shape& shape) { shape.groupId = Map(shape.groupId); }
  int32_t Map(int32_t id) {
    if (id == 0) return 0;
    auto [it, fresh] = map_.try_emplace(id, 0);
    if (fresh) it->second = ++next_;
    return it->second;
  }
  int last() const { return next_; }

 private:
  std::unordered_map<int32_t, int32_t> map_;
  int next_;
};

void AppendGroups(const std::vector<std::vector<int32_t>>& members, std::vector<int32_t>* out) {
  out->clear();
  for (const auto& list : members) {
    out->push_back(static_cast<int32_t>(list.size()));
    out->insert(out->end(), list.begin(), list.end());
  }
}

}  // namespace

int Drawing::RenumberGroups() { return RenumberGroupsFrom(0, 0); }

int Drawing::RenumberGroupsFrom(int first, int base) {
  GroupRenumberer renumber(base);
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < shapes_.size(); ++i) {
    if (shapes_[i]) renumber.Apply(*shapes_[i]);
  }
  return renumber.last();
}

int Drawing::RenumberGroupsOnPage(int p) {
  if (p < 0 || p >= pageCount_) return 0;
  // Renumbering the page alone could hand a page's group an id that another
  // page's group still carries and so merge the two; the other pages'
  // groups therefore follow above the page's own.
  GroupRenumberer renumber(0);
  for (auto& shape : shapes_) {
    if (shape && shape->pageIndex == p) renumber.Apply(*shape);
  }
  const int groups = renumber.last();
  // The renumberer maps original ids, so a group spanning pages keeps one id.
  for (auto& shape : shapes_) {
    if (shape && shape->pageIndex != p) renumber.Apply(*shape);
  }
  return groups;
}

int Drawing::HighestGroupId() const {
  int32_t highest = 0;
  for (const auto& shape : shapes_) {
    if (shape) highest = std::max(highest, shape->groupId);
  }
  return highest;
}

void Drawing::BuildGroupList(std::vector<int32_t>* out) {
  RenumberGroups();
  GroupList(out);
}

void Drawing::GroupList(std::vector<int32_t>* out) const {
  // The numbers RenumberGroups would give, without giving them.
  GroupRenumberer renumber(0);
  std::vector<int32_t> id(shapes_.size(), 0);
  for (size_t i = 0; i < shapes_.size(); ++i) {
    if (shapes_[i]) id[i] = renumber.Map(shapes_[i]->groupId);
  }
  const int groups = renumber.last();
  // Page-major order: page 0 first, list order within a page. A stable sort
  // of the indices by page keeps it linear in memory whatever the page count.
  // Keys are gathered first, and a list already in page order (as read from
  // a file) is not sorted at all.
  std::vector<std::pair<int, int>> keyed;  // page, shape
  keyed.reserve(shapes_.size());
  for (int i = 0; i < Count(); ++i) {
    const Shape* s = GetShape(i);
    if (s && s->pageIndex >= 0 && s->pageIndex < pageCount_) keyed.emplace_back(s->pageIndex, i);
  }
  auto byPage = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; };
  if (!std::is_sorted(keyed.begin(), keyed.end(), byPage)) std::stable_sort(keyed.begin(), keyed.end(), byPage);
  std::vector<int> order(keyed.size());
  for (size_t k = 0; k < keyed.size(); ++k) order[k] = keyed[k].second;
  std::vector<std::pair<int, int>>().swap(keyed);
  std::vector<std::vector<int32_t>> members(static_cast<size_t>(groups));
  for (size_t pos = 0; pos < order.size(); ++pos) {
    const int32_t g = id[size_t(order[pos])];
    if (g > 0 && g <= groups) members[static_cast<size_t>(g - 1)].push_back(static_cast<int32_t>(pos));
  }
  AppendGroups(members, out);
}

void Drawing::BuildPageGroupList(int p, std::vector<int32_t>* out) {
  if (p < 0 || p >= pageCount_) return;
  const int groups = RenumberGroupsOnPage(p);
  std::vector<std::vector<int32_t>> members(static_cast<size_t>(groups));
  int32_t pos = 0;
  for (const auto& shape : shapes_) {
    if (!shape || shape->pageIndex != p) continue;
    const int32_t g = shape->groupId;
    if (g > 0 && g <= groups) members[static_cast<size_t>(g - 1)].push_back(pos);
    ++pos;
  }
  AppendGroups(members, out);
}

bool Drawing::ApplyGroupList(std::span<const int32_t> list) {
  for (auto& shape : shapes_) {
    if (shape) shape->groupId = 0;
  }
  size_t i = 0;
  int32_t g = 1;
  while (i < list.size()) {
    const int32_t c = list[i];
    // The list may come from a file: a negative count would never advance
    // and a huge one would run past the end.
    if (c < 0 || static_cast<size_t>(c) > list.size() - i - 1) return false;
    for (size_t k = i + 1; k <= i + static_cast<size_t>(c); ++k) {
      if (Shape* s = GetShape(list[k])) s->groupId = g;
    }
    i += 1 + static_cast<size_t>(c);
    ++g;
  }
  return true;
}

}  // namespace zel
