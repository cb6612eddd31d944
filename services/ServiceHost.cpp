// ServiceHost: per-frame ticks for the services' stand-ins.
#include "services/ServiceHost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tavro::Services {

// Forwards each frame's unscaled length to the owner's callback, if one is set, from a component
// on an object that is kept across scene loads.
void ServiceHost::Update() {
  if (tick) tick(eng::Time::unscaledDeltaTime());
}

ServiceHost* ServiceHost::Create(const std::string& name) { return Attach(eng::GameObject::Create(name)); }

ServiceHost* ServiceHost::Attach(eng::GameObject* root) {
  eng::DontDestroyOnLoad(root);
  return root->AddComponent<ServiceHost>();
}

}  // namespace Tavro::Services
