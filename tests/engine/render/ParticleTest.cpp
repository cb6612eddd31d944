/*
 * Checks how a ParticleSystem spawns, moves and retires particles as the world ticks, and how a
 * ParticleDefinition is read from JSON. The simulation tests hand a definition parsed by Def to a
 * component, start it, then count fixed steps of 1/60 s against its lifetime and duration. The
 * definition tests need no world: they sample a colour, expect errors that name the key, and load
 * effects from disk by path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Resources.h"

using namespace eng;
using nlohmann::json;

namespace {
std::shared_ptr<const ParticleDefinition> Def(const json& j) {
  return std::make_shared<const ParticleDefinition>(ParticleDefinition::FromJson(j, "test.json"));
}
}  // namespace

TEST(ParticleSystem, BurstLivesItsLifetimeAndTheEffectEndsAfterDurationPlusLife) {
  World world{WorldSettings{1.0 / 60.0}};
  auto* go = GameObject::Create("Fx");
  // The object stays inactive until its definition and position are set, so the activation below
  // starts a complete effect in the right place.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->SetDefinition(Def({{"duration", 0.5},
                         {"bursts", {{{"time", 0}, {"count", 12}}}},
                         {"lifetime", 0.3},
                         {"speed", json::array({2, 2})},
                         {"angle", 90},
                         {"gravity", 0}}));
  go->transform()->SetPosition({4, 1, 0});
  go->SetActive(true);  // activation plays it from the start
  world.Tick();
  ASSERT_EQ(ps->particleCount(), 12u);
  EXPECT_FLOAT_EQ(ps->duration(), 0.5f);
  // Ten ticks are 0.167 s, or 0.33 units at speed 2; the tolerance of 0.05 leaves room for one
  // frame's travel, 0.033.
  for (int i = 0; i < 10; ++i) world.Tick();
  // Straight up at 2 units/s for about 10 frames.
  EXPECT_NEAR(ps->particles()[0].position.y, 1 + 2 * 10 / 60.0, 0.05);
  EXPECT_NEAR(ps->particles()[0].position.x, 4, 1e-4);
  // This makes 21 ticks, 0.35 s: past the lifetime but still inside the 0.5 s duration.
  for (int i = 0; i < 10; ++i) world.Tick();
  EXPECT_EQ(ps->particleCount(), 0u);  // 0.3 s lifetime is over
  EXPECT_TRUE(ps->isEmitting());       // the duration is not
  // Now 33 ticks, 0.55 s: the duration has passed too and no particle is left.
  for (int i = 0; i < 12; ++i) world.Tick();
  EXPECT_FALSE(ps->isPlaying());

  // A pooled copy taken again replays.
  go->SetActive(false);
  go->SetActive(true);
  world.Tick();
  EXPECT_EQ(ps->particleCount(), 12u);
}

TEST(ParticleSystem, RateEmitsEvenlyUpToTheCapAndLoopsRestart) {
  World world{WorldSettings{1.0 / 60.0}};
  auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
  ps->SetDefinition(Def({{"duration", 1.0}, {"rate", 60}, {"lifetime", 10}, {"maxParticles", 45}, {"looping", true}}));
  ps->Play();
  // At 60 per second, 30 ticks give about 30 particles, and with a 10 s lifetime none expire
  // during the test.
  for (int i = 0; i < 30; ++i) world.Tick();
  EXPECT_NEAR(static_cast<double>(ps->particleCount()), 30.0, 1.0);
  // After 90 ticks the rate alone would give 90 particles, so the cap decides the count; at 1.5 s
  // the 1 s duration is over and looping keeps it emitting.
  for (int i = 0; i < 60; ++i) world.Tick();
  EXPECT_EQ(ps->particleCount(), 45u);
  EXPECT_TRUE(ps->isEmitting());
}

TEST(ParticleDefinition, ColourOverLifeAndBadFilesNameTheKey) {
  auto d = Def({{"duration", 1}, {"rate", 1}, {"colors", {"#FF0000FF", "#0000FF00"}}});
  Color mid = d->ColorAt(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-3);
  EXPECT_NEAR(mid.b, 0.5f, 1e-3);
  EXPECT_NEAR(mid.a, 0.5f, 1e-3);

  struct Case {
    json j;
    const char* key;
  };
  // A definition with neither rate nor bursts is reported under rate; bursts alone were enough in
  // the first test. 1e39 fits a double but not a float, whose maximum is about 3.4e38, so it has
  // to be refused as out of range.
  const Case cases[] = {
      {json{{"rate", 1}}, "duration"},
      {json{{"duration", -1}, {"rate", 1}}, "duration"},
      {json{{"duration", 1}}, "rate"},
      {json{{"duration", 1}, {"rate", 1}, {"lifetime", json::array({2, 1})}}, "lifetime"},
      {json{{"duration", 1}, {"rate", 1}, {"colors", json::array({"red"})}}, "colors[0]"},
      {json{{"duration", 1}, {"rate", 1}, {"shape", {{"type", "cone"}}}}, "shape.type"},
      {json{{"duration", 1}, {"rate", 1}, {"sped", 2}}, "sped"},
      {json{{"duration", 1}, {"rate", 1e39}}, "rate"},
      {json{{"duration", 1}, {"rate", 1}, {"speed", json::array({0, 1e39})}}, "speed"},
      {json{{"duration", 1}, {"rate", 1}, {"shape", {{"type", "box"}, {"size", json::array({1, -1e39})}}}},
       "shape.size"},
  };
  for (const Case& c : cases) {
    try {
      ParticleDefinition::FromJson(c.j, "FX/x.json");
      ADD_FAILURE() << "accepted " << c.j.dump();
    } catch (const ParticleError& e) {
      std::string msg = e.what();
      // The colons on both sides pin the whole key, so an error reported at shape does not pass
      // for one at shape.type.
      EXPECT_NE(msg.find("FX/x.json: " + std::string(c.key) + ":"), std::string::npos) << msg;
    }
  }
}

TEST(ParticleDefinition, EveryShippedEffectLoads) {
  Resources::SetRoots({std::string(TAVRO_SOURCE_DIR) + "/assets/resources"});
  const char* effects[] = {"FX/FX_Actions_JumpMainCharacter",
                           "FX/FX_Actions_BoxImpact",
                           "FX/FX_Actions_FireBall_Impact",
                           "FX/FX_Actions_JumpHeadEnemy",
                           "FX/FX_Actions_PickUp_Items_Coins",
                           "FX/FX_Actions_PickUp_Items_Stars",
                           "FX/BigSplash",
                           "FX/FX_Actions_BreakBrick",
                           "FX/FX_Actions_PickUp_Mushrooms",
                           "FX/FX_Actions_PickUp_Flowers",
                           "FX/FX_Actions_PickUp_GodLike",
                           "FX/FX_Actions_PickUp_Magnet",
                           "FX/FX_Actions_PickUp_Hand"};
  for (const char* e : effects) {
    auto d = ParticleDefinitions::Load(e);
    ASSERT_NE(d, nullptr) << e;
    EXPECT_GT(d->duration, 0.0f) << e;
    EXPECT_EQ(d->path, e);
  }
  // An effect that does not exist gives null, not a ParticleError.
  EXPECT_EQ(ParticleDefinitions::Load("FX/NoSuchEffect"), nullptr);
}
