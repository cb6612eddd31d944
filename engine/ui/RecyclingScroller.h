// RecyclingScroller: a horizontal list that creates cells only for the visible items and reuses them.
// Depends on ScrollRect.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollRect.h"

namespace eng {

class RecyclingScroller;

/// Supplies the list's items. Implemented by a component (the screen that owns the list). The calls
/// run on the main thread during ReloadData or scrolling; they must not destroy the list.
class IRecyclingScrollerDataSource {
 public:
  virtual ~IRecyclingScrollerDataSource() = default;
  /// Number of items.
  virtual int GetNumberOfCells(RecyclingScroller& scroller) = 0;
  /// Width of item `dataIndex`, canvas units.
  virtual float GetCellViewSize(RecyclingScroller& scroller, int dataIndex) = 0;
  /// The cell object showing item `dataIndex` (usually from scroller.GetCellView(template)); `cellIndex`
  /// is the position among the cells currently shown.
  virtual GameObject* GetCellView(RecyclingScroller& scroller, int dataIndex, int cellIndex) = 0;
};

/// A horizontal recycling list. Items are laid out left to right in `content` with `spacing` between
/// them and `padding` before the first and after the last; only the cells overlapping the viewport
/// exist, cells scrolled out go back to a pool and are handed out again by GetCellView. Main thread only.
class RecyclingScroller : public ScrollRect {
 public:
  std::string KindName() const override { return "RecyclingScroller"; }

  /// Makes a new cell from a template under `parent` (the object copy of the resource layer);
  /// set once by the program at start-up. Without one, GetCellView cannot create new cells.
  using CellFactory = std::function<GameObject*(GameObject* cellTemplate, Transform* parent)>;
  static void SetCellFactory(CellFactory factory);

  /// Canvas units between cells.
  float spacing = 0.0f;
  /// Canvas units before the first cell and after the last.
  float padding = 0.0f;

  /// The data source (a component; it is forgotten when that component is destroyed).
  void SetDataSource(IRecyclingScrollerDataSource* source, Component* owner);
  /// Rebuilds every shown cell from the data source. `keepPosition` keeps the scroll offset (clamped to
  /// the new length); otherwise the list goes back to the start.
  void ReloadData(bool keepPosition = true);
  /// A pooled cell made from `cellTemplate` (activated), or a new one from the cell factory.
  GameObject* GetCellView(GameObject* cellTemplate);
  /// Scrolls so that the point `cellOffset` (0..1) of item `dataIndex` sits at the point
  /// `scrollerOffset` (0..1) of the viewport, over `tweenTime` seconds of game time with an out-quad
  /// ease (at once when 0). `useSpacing` counts half the spacing on each side as part of the cell.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f, bool useSpacing = true,
                       float tweenTime = 0.0f);
  /// Scroll offset of the content's left edge from the viewport's left edge, canvas units (>= 0).
  float ScrollPosition() const;
  void SetScrollPosition(float position);
  /// Number of items at the last reload.
  int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
  /// The data indices of the cells shown now, left to right.
  std::vector<int> ShownDataIndices() const;
  /// The shown cell of item `dataIndex`, or nullptr.
  GameObject* GetShownCell(int dataIndex) const;

  void Update() override;

 protected:
  void OnDragBegan(const PointerEventData& data) override;
  void OnContentMoved() override;

 private:
  struct Shown {
    int dataIndex;
    Ref<GameObject> cell;
  };
  struct Pooled {
    GameObject* cellTemplate;
    Ref<GameObject> cell;
  };
  void RefreshVisible(bool rebuildAll);
  void Recycle(Shown& s);
  float CellStart(int dataIndex) const;

  IRecyclingScrollerDataSource* _source = nullptr;
  Ref<Component> _sourceOwner;
  std::vector<float> _sizes;
  std::vector<float> _starts;
  std::vector<Shown> _shown;
  std::vector<Pooled> _pool;
  std::vector<std::pair<Ref<GameObject>, GameObject*>> _cellTemplates;  // cell -> its template
  bool _refreshing = false;
  // Animated jump.
  bool _jumping = false;
  float _jumpFrom = 0, _jumpTo = 0, _jumpTime = 0, _jumpElapsed = 0;
};

}  // namespace eng
