// PagedScrollView: a row of pages with snapping after drags and next/previous operations.
#include "engine/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {
// Treats the scroll offset as a page number times the viewport width, with offset 0 showing the
// first page. StartingPage has to run first, because the page count is 0 until then and navigation
// does nothing. Drags and the next/previous calls end in GoToScreen, which clamps the page,
// announces it, and then either moves the content at once or leaves the animation to Update.
float ScrollX(const ScrollRect& s) { return s.ViewRect().x - s.ContentRectInView().x; }
}  // namespace

float PagedScrollView::PageWidth() const { return ViewRect().width; }

void PagedScrollView::StartingPage(int pageCount, int firstPage) {
  RectTransform* c = content.get();
  if (!c) return;
  float w = PageWidth();
  std::vector<RectTransform*> pages;
  for (Transform* t : c->transform()->children())
    if (t->gameObject()->activeSelf())
      if (auto* rt = RectTransform::Of(t->gameObject())) pages.push_back(rt);
  // A positive count sets the content width even if it differs from the number of active children,
  // which are all laid out regardless.
  _pageCount = pageCount > 0 ? pageCount : static_cast<int>(pages.size());
  c->SetAnchors({0, c->anchorMin().y}, {0, c->anchorMax().y});
  c->SetPivot({0, c->pivot().y});
  c->SetSizeWithCurrentAnchors(0, w * static_cast<float>(_pageCount));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    RectTransform* p = pages[i];
    p->SetAnchors({0, p->anchorMin().y}, {0, p->anchorMax().y});
    p->SetPivot({0, p->pivot().y});
    p->SetSizeWithCurrentAnchors(0, w);
    p->SetAnchoredPosition({w * static_cast<float>(i), p->anchoredPosition().y});
  }
  Rect cr = ContentRectInView();
  MoveContent({ViewRect().x - cr.x, 0});
  // -1 matches no page, so SetPage sees a change and raises the event even when the first page is
  // 0.
  _currentPage = -1;
  GoToScreen(firstPage, true);
}

void PagedScrollView::SetPage(int page) {
  if (page == _currentPage) return;
  _currentPage = page;
  onPageChanged.Invoke(page);
}

void PagedScrollView::GoToScreen(int page, bool immediate) {
  if (_pageCount <= 0) return;
  page = std::clamp(page, 0, _pageCount - 1);
  SetPage(page);
  StopMovement();
  float target = PageWidth() * static_cast<float>(page);
  if (immediate) {
    _snapping = false;
    MoveContent({ScrollX(*this) - target, 0});
    return;
  }
  _snapping = true;
  _snapFrom = ScrollX(*this);
  _snapTo = target;
  _snapElapsed = 0;
}

void PagedScrollView::NextScreen() {
  if (_currentPage + 1 < _pageCount) GoToScreen(_currentPage + 1);
}

void PagedScrollView::PreviousScreen() {
  if (_currentPage > 0) GoToScreen(_currentPage - 1);
}

void PagedScrollView::OnDragBegan(const PointerEventData& /*data*/) {
  _snapping = false;
  _dragStartPos = {ScrollX(*this), 0};
}

void PagedScrollView::OnDragEnded(const PointerEventData& /*data*/) {
  float w = PageWidth();
  if (w <= 0 || _pageCount <= 0) return;
  float pos = ScrollX(*this);
  float moved = pos - _dragStartPos.x;
  // The content moves opposite to the scroll position: a leftward fling (negative velocity) turns forward.
  float speed = -velocity().x;
  int target = static_cast<int>(std::lround(pos / w));
  // With pages 800 wide and swipeFraction 0.2, a drag from 800 to 1000 covers 200, more than 160,
  // and turns to page 2, although rounding 1.25 gives page 1. A fast release takes its direction
  // from the speed, even against the distance moved.
  if (std::fabs(moved) > swipeFraction * w || std::fabs(speed) > swipeVelocity) {
    int dir = (std::fabs(speed) > swipeVelocity ? speed : moved) > 0 ? 1 : -1;
    target = _currentPage + dir;
  }
  SetVelocity({});
  GoToScreen(target);
}

void PagedScrollView::Update() {
  if (!_snapping) return;
  if (snapTime <= 0) {
    _snapElapsed = 1;
  } else {
    // Progress is a fraction of snapTime, not seconds: 0.05 s of a 0.25 s snap adds 0.2, which
    // eases to 1 - 0.8 * 0.8 = 0.36 of the way.
    _snapElapsed += Time::unscaledDeltaTime() / snapTime;
  }
  float t = std::min(1.0f, _snapElapsed);
  float eased = 1.0f - (1.0f - t) * (1.0f - t);
  float want = _snapFrom + (_snapTo - _snapFrom) * eased;
  MoveContent({ScrollX(*this) - want, 0});
  if (t >= 1.0f) _snapping = false;
}

}  // namespace eng
