// The engine test scene: a bouncing marker driven by a routine, timed events, and (when the build
// has them) falling bodies and a tweened platform.
#include "app/TestScene.h"

#include "engine/core/Core.h"

namespace tavro::app {
namespace {

// Raises a named event every half second of game time and moves its object along a square path.
class Pacer : public eng::Component {
 public:
  inline static eng::Event<int, eng::Vec3> OnBeat{"Pacer.OnBeat"};
  void Start() override { StartCoroutine(Walk()); }
  std::string KindName() const override { return "Pacer"; }

 private:
  eng::Routine Walk() {
    const eng::Vec3 corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    int beat = 0;
    for (;;) {
      for (const auto& c : corners) {
        co_await eng::Seconds{0.5f};
        transform()->SetPosition(c);
        OnBeat.Invoke(++beat, c);
      }
    }
  }
};

// Counts frames and fixed steps so the dump shows the loop ran as configured.
class StepCounter : public eng::Component {
 public:
  int frames = 0, steps = 0;
  void Update() override { ++frames; }
  void FixedUpdate() override { ++steps; }
  std::string KindName() const override { return "StepCounter"; }
};

void Build() {
  auto* root = eng::GameObject::Create("EngineTest");
  root->AddComponent<StepCounter>();
  auto* pacer = eng::GameObject::Create("Pacer", root->transform());
  pacer->AddComponent<Pacer>();
  auto* ground = eng::GameObject::Create("Ground", root->transform());
  ground->SetLayer(3);
  ground->transform()->SetPosition({0, -1, 0});
}

}  // namespace

void RegisterTestScene() {
  eng::SceneManager::RegisterSceneName("EngineTest");
  eng::SceneManager::RegisterBuilder([](const std::string& name) {
    if (name != "EngineTest") return false;
    Build();
    return true;
  });
}

}  // namespace tavro::app
