// Animator controllers: any text either parses (and plays on an animator for a few frames, its
// parameters set and triggered) or is refused with an AssetError naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/res/AssetError.h"
#include "tests/fuzz/FuzzSupport.h"

// Feeds the input bytes to the controller parser and, when they parse, plays the result on an
// Animator in a fresh World. A refusal must carry the name handed to the parser, or the process
// aborts so that the fuzzer reports the input. Other exception types are not caught here, so they
// end the run as well.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::RegisterGameKinds();
  std::shared_ptr<const eng::AnimatorController> controller;
  try {
    controller = eng::AnimatorController::Parse(Fuzz::Text(data, size), "fuzz.json");
  } catch (const eng::AssetError& e) {
    if (e.file() != "fuzz.json") {
      std::fprintf(stderr, "asset error without the file: %s\n", e.what());
      std::abort();
    }
    return 0;
  }
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  auto* animator = eng::GameObject::Create("Animated")->AddComponent<eng::Animator>();
  animator->SetRuntimeAnimatorController(controller);
  for (int frame = 0; frame < 4; ++frame) {
    // Over the four frames floats go 0, 0.5, 1, 1.5, ints go 0 to 3 and bools go true, false,
    // true, false, so each tick sees new values; triggers are set again before every tick.
    for (const auto& parameter : controller->parameters()) {
      switch (parameter.type) {
        case eng::AnimatorParameterType::Float:
          animator->SetFloat(parameter.nameHash, frame * 0.5f);
          break;
        case eng::AnimatorParameterType::Int:
          animator->SetInteger(parameter.nameHash, frame);
          break;
        case eng::AnimatorParameterType::Bool:
          animator->SetBool(parameter.nameHash, frame % 2 == 0);
          break;
        case eng::AnimatorParameterType::Trigger:
          animator->SetTrigger(parameter.nameHash);
          break;
      }
    }
    world.Tick();
  }
  return 0;
}
