// RecyclingScroller: a horizontal list that shows only the visible items, reusing their cell objects.
#include "engine/ui/RecyclingScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {
// Keeps a start and a width for every item but cell objects only for those overlapping the
// viewport. ReloadData measures all items through the data source and sizes the content; after
// that, content moves reach RefreshVisible, which pools the cells that left and asks the source
// for those that entered. The source normally calls back into GetCellView, which reuses a pooled
// cell of the same template or has the shared factory make one. A flag blocks nested refreshes
// while layout is in progress.
RecyclingScroller::CellFactory& Factory() {
  static RecyclingScroller::CellFactory f;
  return f;
}
}  // namespace

void RecyclingScroller::SetCellFactory(CellFactory factory) { Factory() = std::move(factory); }

// Only stores the source; the list changes at the next ReloadData. The owner reference is checked
// before the source is called, so a destroyed owner counts as having no items.
void RecyclingScroller::SetDataSource(IRecyclingScrollerDataSource* source, Component* owner) {
  _source = source;
  _sourceOwner = owner;
}

// The checked at() throws for an index outside the items of the last reload.
float RecyclingScroller::CellStart(int dataIndex) const { return _starts.at(static_cast<std::size_t>(dataIndex)); }

float RecyclingScroller::ScrollPosition() const {
  Rect v = ViewRect(), c = ContentRectInView();
  return v.x - c.x;
}

void RecyclingScroller::SetScrollPosition(float position) {
  // The content moves opposite to the offset: going from 40 to 100 gives -60, a move to the left.
  float delta = ScrollPosition() - position;
  MoveContent({delta, 0});  // clamping keeps it inside 0 .. content - view
}

void RecyclingScroller::ReloadData(bool keepPosition) {
  RectTransform* c = content.get();
  if (!c) {
    Debug::LogError("RecyclingScroller '" + gameObject()->Path() + "': no content to fill");
    return;
  }
  // The offset is read before the layout below changes the content rect it is computed from.
  float keep = keepPosition ? ScrollPosition() : 0.0f;
  for (Shown& s : _shown) Recycle(s);
  _shown.clear();
  _sizes.clear();
  _starts.clear();
  _jumping = false;
  bool haveSource = _source && _sourceOwner;
  int n = haveSource ? std::max(0, _source->GetNumberOfCells(*this)) : 0;
  // With padding 10, spacing 5 and widths 100 and 50, the starts are 10 and 115 and the content is
  // 175 wide. No spacing follows the last item.
  float x = padding;
  for (int i = 0; i < n; ++i) {
    float w = std::max(0.0f, _source->GetCellViewSize(*this, i));
    _sizes.push_back(w);
    _starts.push_back(x);
    x += w + (i + 1 < n ? spacing : 0.0f);
  }
  float width = x + padding;
  // The content is anchored to its left edge so that its width grows to the right.
  _refreshing = true;
  Vec2 ap = c->anchoredPosition();
  c->SetAnchors({0, c->anchorMin().y}, {0, c->anchorMax().y});
  c->SetPivot({0, c->pivot().y});
  c->SetSizeWithCurrentAnchors(0, width);
  c->SetAnchoredPosition({ap.x, ap.y});
  _refreshing = false;
  Rect v = ViewRect();
  float maxPos = std::max(0.0f, width - v.width);
  // Put the content's left edge at the view's left edge, then scroll to the kept offset.
  Rect cr = ContentRectInView();
  _refreshing = true;
  MoveContent({v.x - cr.x, 0});
  _refreshing = false;
  SetScrollPosition(std::clamp(keep, 0.0f, maxPos));
  // Called directly so that the cells are rebuilt even if the scroll offset did not change.
  RefreshVisible(true);
}

GameObject* RecyclingScroller::GetCellView(GameObject* cellTemplate) {
  for (auto it = _pool.begin(); it != _pool.end(); ++it) {
    if (it->cellTemplate != cellTemplate || !it->cell) continue;
    // The pointer is taken out first because erasing the entry destroys the reference that held
    // it.
    GameObject* cell = it->cell.get();
    _pool.erase(it);
    cell->SetActive(true);
    return cell;
  }
  std::erase_if(_pool, [](const Pooled& p) { return p.cell == nullptr; });
  if (!Factory()) {
    Debug::LogError("RecyclingScroller '" + gameObject()->Path() +
                    "': no cell factory set (RecyclingScroller::SetCellFactory), cannot make a cell");
    return nullptr;
  }
  RectTransform* c = content.get();
  GameObject* cell = Factory()(cellTemplate, c ? c->transform() : transform());
  if (cell) {
    std::erase_if(_cellTemplates, [](const auto& e) { return e.first == nullptr; });
    // Recycle looks up this pair to file the cell under its template.
    _cellTemplates.emplace_back(cell, cellTemplate);
    cell->SetActive(true);
  }
  return cell;
}

// The cell stays a child of the content, only inactive. One that did not come from the factory is
// pooled with a null template, so requests for a real template skip it. The caller has to drop the
// Shown entry.
void RecyclingScroller::Recycle(Shown& s) {
  GameObject* cell = s.cell.get();
  if (!cell) return;
  GameObject* tmpl = nullptr;
  for (auto& e : _cellTemplates)
    if (e.first.get() == cell) tmpl = e.second;
  cell->SetActive(false);
  _pool.push_back(Pooled{tmpl, cell});
}

std::vector<int> RecyclingScroller::ShownDataIndices() const {
  std::vector<int> out;
  for (const Shown& s : _shown)
    if (s.cell) out.push_back(s.dataIndex);
  return out;
}

GameObject* RecyclingScroller::GetShownCell(int dataIndex) const {
  for (const Shown& s : _shown)
    if (s.dataIndex == dataIndex) return s.cell.get();
  return nullptr;
}

void RecyclingScroller::RefreshVisible(bool rebuildAll) {
  RectTransform* c = content.get();
  if (!c || _refreshing) return;
  _refreshing = true;
  float pos = ScrollPosition();
  float viewW = ViewRect().width;
  auto visible = [&](int i) {
    float s = _starts[static_cast<std::size_t>(i)], w = _sizes[static_cast<std::size_t>(i)];
    // Both comparisons are strict, so an item that only touches a viewport edge is hidden: at
    // offset 100, one spanning 0 to 100 is not shown.
    return s < pos + viewW && s + w > pos;
  };
  for (Shown& s : _shown)
    if (rebuildAll || !s.cell || s.dataIndex >= NumberOfCells() || !visible(s.dataIndex)) {
      Recycle(s);
      s.cell.reset();
    }
  std::erase_if(_shown, [](const Shown& s) { return s.cell == nullptr; });

  // Items are sorted by position, so the visible ones form one run.
  auto first = std::upper_bound(_starts.begin(), _starts.end(), pos) - _starts.begin();
  // upper_bound finds the first item starting after the offset, so the one before it may still
  // reach into view. With starts 10, 115 and 170 and offset 120 it finds index 2, and the loop
  // begins at 1. The max covers an offset within the leading padding.
  int i = std::max(0, static_cast<int>(first) - 1);
  for (; i < NumberOfCells() && _starts[static_cast<std::size_t>(i)] < pos + viewW; ++i) {
    if (!visible(i) || GetShownCell(i)) continue;
    // Checked again for each item, as the previous call into the source may have changed it or
    // destroyed its owner.
    if (!_source || !_sourceOwner) break;
    int cellIndex = static_cast<int>(_shown.size());
    GameObject* cell = _source->GetCellView(*this, i, cellIndex);
    // An item without a cell is not recorded, so the next refresh asks for it again.
    if (!cell) continue;
    if (cell->transform()->parent() != c->transform()) cell->transform()->SetParent(c->transform(), false);
    if (auto* rt = RectTransform::Of(cell)) {
      rt->SetAnchors({0, rt->anchorMin().y}, {0, rt->anchorMax().y});
      rt->SetPivot({0, rt->pivot().y});
      rt->SetSizeWithCurrentAnchors(0, _sizes[static_cast<std::size_t>(i)]);
      rt->SetAnchoredPosition({_starts[static_cast<std::size_t>(i)], rt->anchoredPosition().y});
    }
    _shown.push_back(Shown{i, cell});
  }
  // Cells entering on the left were appended at the end; sorting restores the left-to-right order
  // that ShownDataIndices returns.
  std::sort(_shown.begin(), _shown.end(), [](const Shown& a, const Shown& b) { return a.dataIndex < b.dataIndex; });
  _refreshing = false;
}

void RecyclingScroller::OnContentMoved() {
  if (!_refreshing) RefreshVisible(false);
}

void RecyclingScroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                        float tweenTime) {
  if (dataIndex < 0 || dataIndex >= NumberOfCells()) return;
  float half = useSpacing ? spacing * 0.5f : 0.0f;
  float size = _sizes[static_cast<std::size_t>(dataIndex)] + 2.0f * half;
  // For an item at 110 with width 100, spacing 10, both offsets 0.5 and a view 300 wide, this is
  // 110 - 5 + 55 - 150 = 10, which centres the item.
  float target = CellStart(dataIndex) - half + cellOffset * size - scrollerOffset * ViewRect().width;
  float contentW = ContentRectInView().width;
  target = std::clamp(target, 0.0f, std::max(0.0f, contentW - ViewRect().width));
  StopMovement();
  if (tweenTime <= 0.0f) {
    _jumping = false;
    SetScrollPosition(target);
    return;
  }
  _jumping = true;
  _jumpFrom = ScrollPosition();
  _jumpTo = target;
  // Always above 0 here, so Update can divide by it.
  _jumpTime = tweenTime;
  _jumpElapsed = 0;
}

// The user's drag takes over; otherwise Update would keep pulling the content towards the jump
// target.
void RecyclingScroller::OnDragBegan(const PointerEventData& /*data*/) { _jumping = false; }

void RecyclingScroller::Update() {
  if (!_jumping) return;
  _jumpElapsed += Time::deltaTime();
  float t = std::min(1.0f, _jumpElapsed / _jumpTime);
  // Halfway through the time the list has covered 1 - 0.5 * 0.5 = 0.75 of the distance, then slows
  // down.
  float eased = 1.0f - (1.0f - t) * (1.0f - t);
  SetScrollPosition(_jumpFrom + (_jumpTo - _jumpFrom) * eased);
  if (t >= 1.0f) _jumping = false;
}

}  // namespace eng
