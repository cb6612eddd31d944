// Pipe and TranportPipe: pipe mouths and the trip of the player from one pipe to another.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

namespace Tavro {

class PlayerController;

/// A pipe: the point in front of its mouth and the point inside it.
class Pipe : public eng::Component {
 public:
  eng::Ref<eng::Transform> outside;
  eng::Ref<eng::Transform> inside;
};

/// A pipe that carries the player to `target` (about 3 s); a request during a trip is ignored.
class TranportPipe : public Pipe {
 public:
  eng::Ref<Pipe> target;

  /// Starts the trip (the player controller calls it for "TransportUpPipe" and "TransportDownPipe").
  void Transport(PlayerController* playerController);
  bool IsTransporting() const { return _isTransporting; }

 private:
  bool _isTransporting = false;
};

}  // namespace Tavro
