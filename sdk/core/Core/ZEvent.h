// ZEvent: the SDK's static events, with the handler signature (sender, arguments). Each handler is
// isolated: one that throws is logged and the others still run.
#pragma once

#include <exception>
#include <utility>

#include "engine/core/Event.h"
#include "sdk/core/Utils/ZorvinLog.h"

namespace Zorvin {

/// Arguments of SDK events (none are carried; Empty is what every raise passes).
struct EventArgs {
  static const EventArgs Empty;
};
inline const EventArgs EventArgs::Empty{};

/// A static SDK event: handlers get (sender, arguments); the SDK raises with a null sender and
/// EventArgs::Empty. A handler that throws is logged on the core error channel and the handlers
/// after it still run (a failing stop subscriber never keeps the pool from writing its file).
/// Main thread only (see eng::Event).
class ZEvent : public eng::Event<const void*, const EventArgs&> {
  using Base = eng::Event<const void*, const EventArgs&>;

 public:
  using Base::Base;
  eng::SubscriptionId Add(Handler handler) { return Base::Add(Isolated(std::move(handler))); }
  eng::SubscriptionId Add(const eng::Object* owner, Handler handler) {
    return Base::Add(owner, Isolated(std::move(handler)));
  }

 private:
  static Handler Isolated(Handler handler) {
    return [handler = std::move(handler)](const void* sender, const EventArgs& args) {
      try {
        handler(sender, args);
      } catch (...) {
        CoreLogger::Instance().Error(std::current_exception());
      }
    };
  }
};

}  // namespace Zorvin
