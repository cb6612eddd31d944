// The frame-time overlay.
#include "game/ui/menus/FPSDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tavro {

// Shows a smoothed frame time and frame rate on a canvas above the game. Show creates the single
// overlay object or returns the existing one, Layout builds its label a frame after Start, and
// Update feeds the label. The text comes from this function: 0.02 seconds gives "20.0 ms (50
// fps)", and a time of zero or less gives an empty string, which avoids dividing by zero.
std::string FPSDisplay::Format(float dt) {
  if (dt <= 0.0f) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", dt * 1000.0f, 1.0f / dt);
  return text;
}

FPSDisplay* FPSDisplay::Show() {
  if (FPSDisplay* shown = TryInstance()) return shown;
  auto* go = eng::GameObject::Create("FPSDisplay");
  auto* canvas = go->AddComponent<eng::Canvas>();
  canvas->sortingOrder = 1000;  // above every screen
  return go->AddComponent<FPSDisplay>();
}

void FPSDisplay::Start() { StartCoroutine(Layout()); }

eng::Routine FPSDisplay::Layout() {
  co_await eng::NextFrame{};
  const eng::PlatformFacts& facts = eng::Application::platform();
  const int w = facts.screenWidth, h = facts.screenHeight;
  auto* rt = eng::GameObject::Create("Label", transform())->AddComponent<eng::RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  // Sizes follow the screen in whole pixels: 1080 x 1920 gives a box 360 wide and 38 high.
  rt->SetSizeDelta({static_cast<float>(w / 3), static_cast<float>(h / 50)});
  // The anchor is the top left corner, so the negative y moves the label down into the screen.
  rt->SetAnchoredPosition({static_cast<float>(w / 8), -static_cast<float>(h / 50)});
  eng::Text* text = rt->gameObject()->AddComponent<eng::Text>();
  text->alignment = eng::TextAlignment::LowerLeft;
  text->fontSize = static_cast<float>(h / 50);
  text->color = eng::Color(1, 1, 1, 1);
  // Keeps the label from catching taps meant for the screens below it.
  text->raycastTarget = false;
  text->wordWrap = false;
  _label = text;
}

void FPSDisplay::Update() {
  // Each frame moves the average a tenth of the way to the new time: 0.020 with a frame of 0.030
  // becomes 0.021. Unscaled time keeps it working while the game is paused.
  deltaTime += (eng::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  if (_label) _label->SetText(Format(deltaTime));
}

void FPSDisplay::RegisterStartHook() {
  // Guards against a second registration, which would run the hook twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  eng::Application::RegisterStartHook(eng::StartStage::AfterSceneLoad, [] {
    const char* flag = std::getenv("TAVRO_FPS");
    // Only the exact value "1" turns the overlay on.
    if (flag && std::strcmp(flag, "1") == 0) Show();
  });
}

}  // namespace Tavro
