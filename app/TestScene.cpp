// The engine test scene: a bouncing marker driven by a routine, timed events, falling bodies and a
// tweened platform.
#include "app/TestScene.h"

#include "engine/core/Core.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/StoredSettings.h"
#include "engine/tween/Tweens.h"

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

// Counts frames and fixed steps; like a game's progress holder, it stores its counts when it is
// destroyed (at the end of a run), so a later run shows them in its settings.
class StepCounter : public eng::Component {
 public:
  int frames = 0, steps = 0;
  void Update() override { ++frames; }
  void FixedUpdate() override { ++steps; }
  void OnDestroy() override {
    eng::StoredSettings::SetInt("EngineTest.frames", frames);
    eng::StoredSettings::SetInt("EngineTest.steps", steps);
  }
  std::string KindName() const override { return "StepCounter"; }
};

// A trigger volume that reports every body entering it.
class TriggerZone : public eng::Component {
 public:
  inline static eng::Event<std::string> OnEnter{"TriggerZone.OnEnter"};
  void OnTriggerEnter2D(eng::Collider2D* other) override { OnEnter.Invoke(other->gameObject()->name); }
  std::string KindName() const override { return "TriggerZone"; }
};

// Casts a ray down every step and raises an event when it first sees the ground below.
class GroundProbe : public eng::Component {
 public:
  inline static eng::Event<std::string, float> OnLanded{"GroundProbe.OnLanded"};
  void FixedUpdate() override {
    const eng::Vec3 p = transform()->position();
    auto hit = eng::Physics2D::Raycast({p.x, p.y}, {0, -1}, 0.6f, 1 << 3);
    if (hit && !_grounded) OnLanded.Invoke(name(), hit.distance);
    _grounded = static_cast<bool>(hit);
  }
  std::string KindName() const override { return "GroundProbe"; }

 private:
  bool _grounded = false;
};

void BuildPhysics(eng::Transform* root) {
  auto* ground = eng::GameObject::Create("Floor", root);
  ground->SetLayer(3);
  ground->transform()->SetPosition({0, -2, 0});
  ground->AddComponent<eng::BoxCollider2D>()->SetSize({24, 1});

  auto* zone = eng::GameObject::Create("Zone", root);
  zone->transform()->SetPosition({2, 0, 0});
  auto* zoneBox = zone->AddComponent<eng::BoxCollider2D>();
  zoneBox->SetSize({2, 2});
  zoneBox->SetIsTrigger(true);
  zone->AddComponent<TriggerZone>();

  for (int i = 0; i < 5; ++i) {
    auto* ball = eng::GameObject::Create("Ball" + std::to_string(i), root);
    ball->transform()->SetPosition({eng::Random::Range(-4.0f, 4.0f), 3.0f + static_cast<float>(i), 0});
    ball->AddComponent<eng::Rigidbody2D>();
    ball->AddComponent<eng::CircleCollider2D>()->SetRadius(0.4f);
    ball->AddComponent<GroundProbe>();
  }

  // A kinematic platform moved by its transform: the trigger pass must still see it.
  auto* platform = eng::GameObject::Create("Platform", root);
  platform->transform()->SetPosition({-3, 0, 0});
  auto* body = platform->AddComponent<eng::Rigidbody2D>();
  body->SetBodyType(eng::RigidbodyType2D::Kinematic);
  platform->AddComponent<eng::BoxCollider2D>()->SetSize({1.5f, 0.3f});
  eng::Tweens::MoveX(platform->transform(), 3.0f, 2.0f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
}

void Build() {
  auto* root = eng::GameObject::Create("EngineTest");
  root->AddComponent<StepCounter>();
  auto* pacer = eng::GameObject::Create("Pacer", root->transform());
  pacer->AddComponent<Pacer>();
  BuildPhysics(root->transform());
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
