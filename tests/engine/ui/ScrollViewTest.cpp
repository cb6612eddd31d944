/*
 * Drives scroll views, paged views and recycling lists with posted pointer events and direct
 * calls, then checks positions, clicks and shown cells. The fixture builds a world and a canvas,
 * and each scrolling test puts one view with the same 1000-unit viewport on it. Pointer events
 * take effect when the world ticks, so tests post, tick and then check. The list test also
 * supplies a data source and a counting cell factory, and the last test clones a small panel to
 * compare its layout with the source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/res/Instantiate.h"
#include "engine/ui/UIComponents.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::InputEvent;
using eng::Vec2;

// Events of one gesture must share a pointer id; the default of 0 keeps a press, its moves and its
// release together.
void Post(InputEvent::Kind k, Vec2 screen, int id = 0) {
  InputEvent e;
  e.kind = k;
  e.position = screen;
  e.pointerId = id;
  eng::Input::Post(e);
}

class ScrollViews : public ::testing::Test {
 protected:
  // A 1000 x 400 viewport at (100, 100) with a content child; the scroll view kind is T.
  template <class T>
  T* MakeView() {
    auto* view = Testing::MakeRect("View", canvas->transform(), 100, 100, 1000, 400);
    view->gameObject()->AddComponent<eng::Image>();
    view->gameObject()->AddComponent<eng::RectMask>();
    auto* content = Testing::MakeRect("Content", view->transform(), 0, 0, 3000, 400);
    auto* s = view->gameObject()->AddComponent<T>();
    // The content is 3000 wide in a viewport of 1000, which leaves 2000 units of travel. With
    // inertia off, a released drag adds no movement of its own, so positions can be checked
    // exactly.
    s->content = content;
    s->vertical = false;
    s->inertia = false;
    return s;
  }
  // Screen point (top-left origin) of a canvas point.
  static Vec2 At(float x, float yUp) { return {x, 1080 - yUp}; }

  // Declaration order matters: the world must exist before the UI system is taken from it and the
  // canvas is created, and it is destroyed after both pointers.
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  eng::UISystem* ui = world.GetOrAddSystem<eng::UISystem>();
  eng::Canvas* canvas = Testing::MakeCanvas("Canvas");
};

TEST_F(ScrollViews, DraggingAListButtonScrollsInsteadOfClicking) {
  auto* scroll = MakeView<eng::ScrollRect>();
  int clicks = 0;
  auto* item = Testing::MakeButton("Item", scroll->content->transform(), 50, 50, 200, 200);
  item->onClick.Add([&] { ++clicks; });

  // The item covers canvas x and y from 150 to 350 (view at 100 plus 50 inside the content), so
  // this press lands on it.
  Post(InputEvent::Kind::PointerDown, At(200, 200));
  world.Tick();
  EXPECT_TRUE(item->isPressed());
  Post(InputEvent::Kind::PointerMove, At(180, 200));
  // The pointer ends at x = -120, 320 left of the press at 200. The content must move by the full
  // 320, so no distance is lost to the start of the drag.
  Post(InputEvent::Kind::PointerMove, At(100 + 80 - 300, 200));
  world.Tick();
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_FALSE(item->isPressed());  // the press became a drag
  EXPECT_NEAR(scroll->content->anchoredPosition().x, -320, 1e-3f);
  Post(InputEvent::Kind::PointerUp, At(-120, 200));
  world.Tick();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(scroll->isDragging());

  // Clamped: the content never leaves the viewport, and the normalised position follows.
  scroll->SetHorizontalNormalizedPosition(1.0f);
  // Position 1 puts the content's right edge on the viewport's: 1000 - 3000 = -2000.
  EXPECT_NEAR(scroll->content->anchoredPosition().x, -2000, 1e-2f);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
  Post(InputEvent::Kind::PointerDown, At(500, 200));
  // Pulling 5000 to the right from the middle far exceeds the 1000 units left on that side, so the
  // position must stop at 0.
  Post(InputEvent::Kind::PointerMove, At(500 + 5000, 200));
  world.Tick();
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
  Post(InputEvent::Kind::PointerUp, At(5500, 200));
  world.Tick();

  // A tap without movement still clicks.
  ui->Tap({scroll->content->WorldRect().x + 100, 1080 - 200});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViews, PagedViewSnapsPageByPage) {
  auto* paged = MakeView<eng::PagedScrollView>();
  for (int i = 0; i < 3; ++i) Testing::MakeRect("Page" + std::to_string(i), paged->content->transform(), 0, 0, 10, 10);
  std::vector<int> pages;
  // The listener is added before StartingPage so that the opening page 0 is recorded too.
  paged->onPageChanged.Add([&](int p) { pages.push_back(p); });
  paged->StartingPage(3, 0);
  EXPECT_EQ(paged->CurrentPage(), 0);
  auto pageX = [&](int i) {
    return eng::RectTransform::Of(paged->content->transform()->GetChild(i)->gameObject())->WorldRect().x;
  };
  // The pages were made 10 x 10, so their places come from the view: page 1 starts at 100 + 1000.
  EXPECT_NEAR(pageX(1), 1100, 1e-2f);  // pages are one viewport wide, side by side

  paged->NextScreen();
  // Thirty ticks of 1/60 s give the page animation half a second to settle.
  for (int i = 0; i < 30; ++i) world.Tick();
  EXPECT_EQ(paged->CurrentPage(), 1);
  EXPECT_NEAR(pageX(1), 100, 1e-2f);
  paged->NextScreen();
  paged->NextScreen();  // already heading for the last page: stays there
  for (int i = 0; i < 30; ++i) world.Tick();
  EXPECT_EQ(paged->CurrentPage(), 2);
  paged->GoToScreen(0, true);
  // Checked without a tick in between: passing true moves the content at once.
  EXPECT_NEAR(pageX(0), 100, 1e-2f);

  // A short slow drag snaps back; a drag past a fifth of a page turns it.
  Post(InputEvent::Kind::PointerDown, At(600, 300));
  Post(InputEvent::Kind::PointerMove, At(580, 300));
  // The drag covers 40 units, 4% of a page, so it must not turn it.
  Post(InputEvent::Kind::PointerMove, At(560, 300));
  world.Tick();
  Post(InputEvent::Kind::PointerUp, At(560, 300));
  for (int i = 0; i < 30; ++i) world.Tick();
  EXPECT_EQ(paged->CurrentPage(), 0);
  EXPECT_NEAR(pageX(0), 100, 1e-2f);
  Post(InputEvent::Kind::PointerDown, At(800, 300));
  // Fifteen moves of 20 units, one per tick, add up to 300, which is 30% of a page and past the
  // 200-unit threshold.
  for (int x = 780; x >= 500; x -= 20) {
    Post(InputEvent::Kind::PointerMove, At(static_cast<float>(x), 300));
    world.Tick();
  }
  Post(InputEvent::Kind::PointerUp, At(500, 300));
  for (int i = 0; i < 30; ++i) world.Tick();
  EXPECT_EQ(paged->CurrentPage(), 1);
  // The drag that snapped back and the extra NextScreen on the last page add no entries.
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 0, 1}));
}

// Fifty items of 200 units with a label "item N"; counts how many cells it had to make.
class Items : public eng::Component, public eng::IRecyclingScrollerDataSource {
 public:
  eng::GameObject* cellTemplate = nullptr;
  int GetNumberOfCells(eng::RecyclingScroller&) override { return 50; }
  float GetCellViewSize(eng::RecyclingScroller&, int) override { return 200; }
  // A cell may come back from earlier use with another item's label, so the text is set on each
  // request. The template must carry a Text component, since the result is used unchecked.
  eng::GameObject* GetCellView(eng::RecyclingScroller& s, int dataIndex, int) override {
    eng::GameObject* cell = s.GetCellView(cellTemplate);
    cell->GetComponent<eng::Text>()->text = "item " + std::to_string(dataIndex);
    return cell;
  }
};

TEST_F(ScrollViews, RecyclingListShowsOnlyVisibleCellsAndReusesThem) {
  eng::RegisterUIComponents();
  int made = 0;
  eng::RecyclingScroller::SetCellFactory([&](eng::GameObject* tmpl, eng::Transform* parent) {
    // Counts only cells really instantiated; reused ones do not pass through the factory.
    ++made;
    return eng::Instantiate(tmpl, parent);
  });
  auto* list = MakeView<eng::RecyclingScroller>();
  list->spacing = 20;
  list->padding = 10;
  auto* tmpl = Testing::MakeRect("Cell", canvas->transform(), 0, 0, 200, 300);
  tmpl->gameObject()->AddComponent<eng::Text>();
  tmpl->gameObject()->SetActive(false);
  auto* items = canvas->gameObject()->AddComponent<Items>();
  items->cellTemplate = tmpl->gameObject();
  list->SetDataSource(items, items);
  list->ReloadData(false);

  // 10 + 200 per item + 20 between: items 0..4 overlap the first 1000 units.
  EXPECT_EQ(list->ShownDataIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
  auto* cell3 = list->GetShownCell(3);
  ASSERT_NE(cell3, nullptr);
  EXPECT_EQ(cell3->GetComponent<eng::Text>()->text, "item 3");
  EXPECT_NEAR(eng::RectTransform::Of(cell3)->WorldRect().x, 100 + 10 + 3 * 220, 1e-2f);
  EXPECT_NEAR(eng::RectTransform::Of(cell3)->WorldRect().height, 300, 1e-2f);  // the template's height stays

  list->SetScrollPosition(2200);  // item 9 ends at 2190, item 14 starts at 3090
  EXPECT_EQ(list->ShownDataIndices(), (std::vector<int>{10, 11, 12, 13, 14}));
  // Steps of 150 are shorter than one item with its spacing (220), so cells enter and leave
  // gradually. A 1000-unit window can touch at most six cells, hence the limit of seven.
  for (float p = 0; p <= 10000; p += 150) list->SetScrollPosition(p);
  EXPECT_LE(made, 7);  // cells scrolled out are reused, never more than fit at once (+1)
  list->SetScrollPosition(1e9f);
  EXPECT_EQ(list->ShownDataIndices().back(), 49);
  // The whole list is 11000 units long, padding included, so the last scroll position is 10000.
  EXPECT_NEAR(list->ScrollPosition(), 10 + 50 * 220 - 20 + 10 - 1000, 1e-2f);  // clamped at the end

  // Centring item 20 (cell and list offsets 0.5, spacing counted), animated over 0.3 s of game time.
  list->JumpToDataIndex(20, 0.5f, 0.5f, true, 0.3f);
  // Twenty-five ticks are about 0.42 s, enough for the 0.3 s animation to finish.
  for (int i = 0; i < 25; ++i) world.Tick();
  // With spacing counted, the item's slot starts half a gap before the cell: 4400 to 4620, centre
  // 4510. That is also the centre of the cell itself (4410 to 4610), and the list scrolls to 4010.
  float centre = 10 + 20 * 220 - 10 + 0.5f * 220;
  EXPECT_NEAR(list->ScrollPosition(), centre - 500, 1e-2f);
  auto* cell20 = list->GetShownCell(20);
  ASSERT_NE(cell20, nullptr);
  eng::Rect r = eng::RectTransform::Of(cell20)->WorldRect();
  EXPECT_NEAR(r.x + r.width / 2, 100 + 500, 1e-2f);

  // Reloading keeps the position and rebinds every shown cell.
  list->ReloadData(true);
  EXPECT_NEAR(list->ScrollPosition(), centre - 500, 1e-2f);
  EXPECT_EQ(list->GetShownCell(20)->GetComponent<eng::Text>()->text, "item 20");
  // The factory is set on the class, not on this list, and refers to the local `made`, so it is
  // cleared before that variable goes away.
  eng::RecyclingScroller::SetCellFactory(nullptr);
}

TEST_F(ScrollViews, ClonedUIKeepsItsLayout) {
  eng::RegisterUIComponents();
  auto* panel = Testing::MakeRect("Panel", canvas->transform(), 100, 100, 400, 300);
  auto* close = eng::GameObject::Create("Close", panel->transform())->AddComponent<eng::RectTransform>();
  // Anchors and pivot at the upper right make the position an inset from that corner: the button
  // spans x 455 to 495 in a panel ending at 500. A clone that lost any of these values would land
  // elsewhere.
  close->SetAnchors({1, 1}, {1, 1});
  close->SetPivot({1, 1});
  close->SetSizeDelta({40, 40});
  close->SetAnchoredPosition({-5, -5});
  close->gameObject()->AddComponent<eng::Button>()->interactable = false;

  eng::GameObject* copy = eng::Instantiate(panel->gameObject(), canvas->transform());
  ASSERT_NE(copy, nullptr);
  auto* copyClose = eng::RectTransform::Of(copy->transform()->Find("Close")->gameObject());
  ASSERT_NE(copyClose, nullptr);
  // The copy has the same canvas as parent, so equal world rects show that the panel's and the
  // child's layout both survived.
  eng::Rect a = close->WorldRect(), b = copyClose->WorldRect();
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(b.width, 40, 1e-3f);
  EXPECT_FALSE(copyClose->GetComponent<eng::Button>()->interactable);
}

}  // namespace
