// PagedScrollView: a horizontal scroll view whose content is a row of pages that it snaps to one by one.
// Depends on ScrollRect.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/ScrollRect.h"

namespace eng {

/// A paging view. The active children of `content` are the pages; StartingPage lays them out left to
/// right, each as wide as the viewport. After a drag the view snaps to the nearest page, or to the next
/// or previous one when the drag was a swipe (faster than `swipeVelocity` or longer than
/// `swipeFraction` of a page). Snapping animates over `snapTime` seconds of unscaled time with an
/// out-quad ease. Main thread only.
class PagedScrollView : public ScrollRect {
 public:
  std::string KindName() const override { return "PagedScrollView"; }

  /// Seconds a snap takes.
  float snapTime = 0.25f;
  /// Screen-independent swipe speed (canvas units per second) that turns a page.
  float swipeVelocity = 800.0f;
  /// Fraction of a page a drag must cover to turn it.
  float swipeFraction = 0.2f;
  /// Raised with the new page index when the current page changes.
  Event<int> onPageChanged;

  /// Lays the pages out and shows `firstPage` at once. `pageCount` <= 0 counts the active children.
  void StartingPage(int pageCount, int firstPage);
  /// Snaps to a page (clamped to the pages); at once when `immediate`.
  void GoToScreen(int page, bool immediate = false);
  /// Snaps to the next / previous page (nothing at the last / first one).
  void NextScreen();
  void PreviousScreen();
  /// The page shown (or being snapped to).
  int CurrentPage() const { return _currentPage; }
  int PageCount() const { return _pageCount; }

  void Update() override;

 protected:
  void OnDragBegan(const PointerEventData& data) override;
  void OnDragEnded(const PointerEventData& data) override;

 private:
  float PageWidth() const;
  void SetPage(int page);
  int _pageCount = 0;
  int _currentPage = 0;
  bool _snapping = false;
  float _snapFrom = 0, _snapTo = 0, _snapElapsed = 0;
  Vec2 _dragStartPos{};
};

}  // namespace eng
