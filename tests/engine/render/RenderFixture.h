// A world with a main camera at the origin and a small in-memory atlas.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

// Gives each rendering test its own world, a camera and two atlases with identical frames, "chars"
// and "chars_skin2". SetUp fills the atlas registry and makes the camera; a test then adds objects
// through Sprite or its own code and reads the draw list that Build returns. The registry is
// reached through static calls and outlives the fixture, so it is cleared both before and after a
// test.
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SpriteAtlases::Clear();
    eng::SpriteAtlas a;
    a.name = "chars";
    a.width = a.height = 256;
    a.pixelsPerUnit = 64;
    // The three frames start at x 0, 64 and 128 on the page, so a drawn item's srcX alone tells
    // which one it shows.
    a.frames["hero"] = {"hero", 0, 0, 64, 128, 0.5f, 1.0f, {0, 0, 0, 0}};
    a.frames["block"] = {"block", 64, 0, 64, 64, 0.5f, 0.5f, {0, 0, 0, 0}};
    a.frames["panel"] = {"panel", 128, 0, 48, 48, 0.5f, 0.5f, {16, 16, 16, 16}};
    eng::SpriteAtlases::Add(a);
    a.name = "chars_skin2";  // a skin variant: same frames, another page
    eng::SpriteAtlases::Add(a);
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camera = camGo->AddComponent<eng::Camera>();
    render = world.GetOrAddSystem<eng::RenderSystem>();
  }
  void TearDown() override { eng::SpriteAtlases::Clear(); }

  eng::SpriteRenderer* Sprite(const std::string& name, const std::string& frame, eng::Vec3 pos,
                              eng::Transform* parent = nullptr) {
    auto* go = eng::GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    auto* s = go->AddComponent<eng::SpriteRenderer>();
    s->sprite = frame;
    return s;
  }
  const eng::DrawList& Build() {
    render->Build();
    return render->drawList();
  }

  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  eng::Camera* camera = nullptr;
  eng::RenderSystem* render = nullptr;
};
