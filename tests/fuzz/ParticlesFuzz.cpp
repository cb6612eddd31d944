// Particle definitions: any file under FX/ either loads through the resource loader (and a system
// using it emits and simulates a second) or is refused, logged, as no definition.
#include <cstddef>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleDefinition.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::RegisterGameKinds();
  const std::string root = Fuzz::ScratchDir() + "/resources";
  Fuzz::WriteFile(root + "/FX/Fuzz.json", Fuzz::Text(data, size));
  static const bool rooted = (eng::Resources::SetRoots({root}), true);
  (void)rooted;
  eng::Resources::ClearCache();
  auto definition = eng::ParticleDefinitions::Load("FX/Fuzz");
  if (!definition) return 0;
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  auto* system = eng::GameObject::Create("Particles")->AddComponent<eng::ParticleSystem>();
  system->SetDefinition(definition);
  system->Play();
  system->Emit(8);
  for (int step = 0; step < 30; ++step) system->Simulate(1.0f / 30.0f);
  world.Tick();
  return 0;
}
