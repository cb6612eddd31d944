// Shared fixture for the physics tests: a World stepping one 0.02 s fixed step per frame, object
// builders, and a component that logs every physics callback it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace Testing {

/// Logs "<receiver> <event> <other object>" lines into a shared list.
class Recorder : public eng::Component {
 public:
  explicit Recorder(std::vector<std::string>* log) : _log(log) {}
  void OnTriggerEnter2D(eng::Collider2D* other) override { Add("enter", other); }
  void OnTriggerExit2D(eng::Collider2D* other) override { Add("exit", other); }
  void OnCollisionEnter2D(const eng::Collision2D& c) override {
    Add("hit", c.collider);
    collisions.push_back(c);
  }
  void OnCollisionExit2D(const eng::Collision2D& c) override {
    Add("unhit", c.collider);
    collisions.push_back(c);
  }
  std::vector<eng::Collision2D> collisions;

 private:
  void Add(const char* what, eng::Collider2D* other) {
    _log->push_back(gameObject()->name + " " + what + " " + other->gameObject()->name);
  }
  std::vector<std::string>* _log;
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world(eng::WorldSettings{0.02}) {}

  /// A body-less (static) box collider at `pos` of `size`.
  eng::BoxCollider2D* Box(const std::string& name, eng::Vec2 pos, eng::Vec2 size, int layer = 0, bool trigger = false,
                          eng::Transform* parent = nullptr) {
    auto* go = eng::GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->transform()->SetPosition({pos.x, pos.y, 0});
    auto* box = go->AddComponent<eng::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  /// A box with a body of the given type.
  eng::Rigidbody2D* Body(const std::string& name, eng::Vec2 pos, eng::Vec2 size, eng::RigidbodyType2D type,
                         int layer = 0, bool trigger = false) {
    eng::BoxCollider2D* box = Box(name, pos, size, layer, trigger);
    auto* rb = box->gameObject()->AddComponent<eng::Rigidbody2D>();
    rb->SetBodyType(type);
    return rb;
  }
  Recorder* Record(eng::Component* on) { return on->gameObject()->AddComponent<Recorder>(&log); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Tick();
  }
  static void Move(eng::Component* c, eng::Vec2 p) { c->transform()->SetPosition({p.x, p.y, 0}); }
  /// Takes the log so far and clears it.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  // Declared before the World: objects destroyed with the World still log their exits.
  std::vector<std::string> log;
  eng::World world;
};

using Lines = std::vector<std::string>;

}  // namespace Testing
