/*
 * Feeds hand-made SDL events to an InputRouter and checks the engine input events that come out.
 * The router asks the fixture's callback which buttons are on screen, and the tests steer that
 * through the `shown` set. What it posts waits until the world ticks, so a test calls Handle for
 * its events first and then Deliver, which runs one frame and returns what arrived as short
 * strings. Apart from the fixture, the tests cover the loading of the bindings file and the moment
 * at which a fixed step sees a press.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/sdl/InputRouter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace Tavro::Desktop;

namespace {

// The event starts zeroed, so its repeat field stays 0 even where a test sends the same key down
// twice.
SDL_Event Key(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  return e;
}
SDL_Event Pad(SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}
// Any type other than motion is filled in as an event of the left button.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Records what the router posted, delivered by one frame.
class Router : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Input::Reset();
    listener = eng::Input::Listen([this](const eng::InputEvent& e) { seen.push_back(e); });
  }
  // The listener's lambda holds this fixture's address, so it must be gone before the fixture is
  // destroyed.
  void TearDown() override { eng::Input::Unlisten(listener); }
  std::vector<std::string> Deliver() {
    // Emptied before the tick, so the result holds the events of this one frame only. The list
    // then stays until the next call, and tests read kinds, positions and pointer ids from it.
    seen.clear();
    world.Tick();
    std::vector<std::string> out;
    for (const auto& e : seen) {
      switch (e.kind) {
        case eng::InputEvent::Kind::ButtonDown:
          out.push_back("down " + e.name);
          break;
        case eng::InputEvent::Kind::ButtonUp:
          out.push_back("up " + e.name);
          break;
        case eng::InputEvent::Kind::Key:
          out.push_back("key " + e.name);
          break;
        case eng::InputEvent::Kind::Click:
          out.push_back("click " + e.name);
          break;
        // Down, move and up of a pointer all become the same word; a test that needs to tell them
        // apart looks at `seen`.
        default:
          out.push_back("pointer");
          break;
      }
    }
    return out;
  }
  eng::World world{eng::WorldSettings{1.0 / 60.0}};
  std::set<std::string> shown;
  // Gives a shown button's path, such as HUD/Pause for Pause, and nothing for a hidden one. It
  // reads `shown` at each call, so a test can change the set between events.
  InputRouter router{InputBindings::Defaults(), [this](const std::string& b) -> std::optional<std::string> {
                       if (!shown.count(b)) return std::nullopt;
                       return "HUD/" + b;
                     }};
  std::vector<eng::InputEvent> seen;
  int listener = 0;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(Router, KeysDriveOnlyButtonsThatAreShown) {
  router.Handle(Key(SDLK_DOWN, true));  // no pipe entrance: the GoDown button is hidden
  router.Handle(Key(SDLK_x, true));     // neither Shoot nor Punch shown
  EXPECT_EQ(Deliver(), V{});
  router.Handle(Key(SDLK_DOWN, false));
  router.Handle(Key(SDLK_x, false));
  EXPECT_EQ(Deliver(), V{});  // nothing was pressed, so nothing is released

  shown = {"MoveLeft", "MoveRight", "Jump", "Shoot"};
  router.Handle(Key(SDLK_SPACE, true));
  router.Handle(Key(SDLK_a, true));
  router.Handle(Key(SDLK_x, true));
  EXPECT_EQ(Deliver(), (V{"down Jump", "down MoveLeft", "down Shoot"}));
  // Hiding a held button still releases it when the key comes up (no stuck hold).
  shown.erase("Shoot");
  router.Handle(Key(SDLK_x, false));
  EXPECT_EQ(Deliver(), (V{"up Shoot"}));
}

// Left and A both drive MoveLeft. Three key-downs must give one "down", and the "up" must wait for
// the second key to be released.
TEST_F(Router, TwoKeysOnOneButtonHoldUntilBothAreUpAndRepeatsAreIgnored) {
  shown = {"MoveLeft", "Jump"};
  router.Handle(Key(SDLK_LEFT, true));
  router.Handle(Key(SDLK_a, true));
  // With the event's repeat field at 0, the repeat can be told only from the key being held
  // already.
  router.Handle(Key(SDLK_LEFT, true));  // auto-repeat
  EXPECT_EQ(Deliver(), (V{"down MoveLeft"}));
  router.Handle(Key(SDLK_LEFT, false));
  EXPECT_EQ(Deliver(), V{});
  router.Handle(Key(SDLK_a, false));
  EXPECT_EQ(Deliver(), (V{"up MoveLeft"}));
  // Focus loss releases whatever is held.
  router.Handle(Key(SDLK_w, true));
  // W and the pad's A button both mean Jump, so holds are counted across devices: one "down" for
  // the two, and one "up" when everything is released.
  router.Handle(Pad(SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_EQ(Deliver(), (V{"down Jump"}));
  router.ReleaseAll();
  EXPECT_EQ(Deliver(), (V{"up Jump"}));
  EXPECT_TRUE(router.heldButtons().empty());
}

TEST_F(Router, ShootOrPunchBackAndPause) {
  shown = {"Shoot", "Punch"};
  router.Handle(Key(SDLK_x, true));  // the hand is equipped: X punches
  router.Handle(Key(SDLK_ESCAPE, true));
  router.Handle(Key(SDLK_p, true));  // the pause button is hidden: nothing
  EXPECT_EQ(Deliver(), (V{"down Punch", "key Escape"}));
  // X went down as Punch, so its release must go to Punch. The next press of X finds Shoot shown
  // instead and goes there.
  router.Handle(Key(SDLK_x, false));
  shown = {"Shoot", "Pause"};
  router.Handle(Key(SDLK_x, true));
  router.Handle(Key(SDLK_p, true));
  router.Handle(Pad(SDL_CONTROLLER_BUTTON_B, true));
  // Pause arrives as a click on the button's path, not as a press and release. Escape and the
  // pad's B button both send the Escape key, and neither needs a button to be shown.
  EXPECT_EQ(Deliver(), (V{"up Punch", "down Shoot", "click HUD/Pause", "key Escape"}));
}

TEST_F(Router, PointersArriveInDesignPixelsThroughTheLetterboxWhilePressed) {
  // A 2560 x 1080 window: the design area is 1920 x 1080 from x = 320.
  router.SetView(2560, 1080, Letterbox::Fit(2560, 1080, 1280, 720));
  router.Handle(Mouse(SDL_MOUSEMOTION, 500, 500));      // hover: no event
  router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 500));  // in the bar: ignored
  router.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 500));
  // The design height of 720 fills 1080 window pixels, a scale of 1.5. So x = (1280 - 320) / 1.5 =
  // 640 and y = 540 / 1.5 = 360, and the move to 1310 gives 990 / 1.5 = 660.
  router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1280, 540));
  router.Handle(Mouse(SDL_MOUSEMOTION, 1310, 540));
  router.Handle(Mouse(SDL_MOUSEBUTTONUP, 1310, 540));
  EXPECT_EQ(Deliver(), (V{"pointer", "pointer", "pointer"}));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, eng::InputEvent::Kind::PointerDown);
  EXPECT_FLOAT_EQ(seen[0].position.x, 640);
  EXPECT_FLOAT_EQ(seen[0].position.y, 360);
  EXPECT_EQ(seen[1].kind, eng::InputEvent::Kind::PointerMove);
  EXPECT_FLOAT_EQ(seen[1].position.x, 660);
  EXPECT_EQ(seen[2].kind, eng::InputEvent::Kind::PointerUp);

  // Into the UI's 1920 x 1080 pointer space.
  router.SetPointerSpace(1920, 1080);
  // The same window point as before, now scaled to the larger space: 640 * 1920 / 1280 = 960 and
  // 360 * 1080 / 720 = 540.
  router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1280, 540));
  router.Handle(Mouse(SDL_MOUSEBUTTONUP, 1280, 540));
  Deliver();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0].position.x, 960);
  EXPECT_FLOAT_EQ(seen[0].position.y, 540);
  router.SetPointerSpace(1280, 720);

  // Two fingers get their own pointer ids, from 1.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window, so 0.5 is window x 1280, which is 640
  // in the design space restored above.
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.5f;
  router.Handle(f);
  f.tfinger.fingerId = 78;
  router.Handle(f);
  Deliver();
  ASSERT_EQ(seen.size(), 2u);
  // The ids follow the order in which the fingers touched, not SDL's own 77 and 78.
  EXPECT_EQ(seen[0].pointerId, 1);
  EXPECT_EQ(seen[1].pointerId, 2);
  EXPECT_FLOAT_EQ(seen[1].position.x, 640);
}

TEST(InputBindings, RemapFileOverridesDefaultsAndErrorsNameTheKey) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tavro_bind_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A null removes a default binding, and the lower-case "space" must still match the key named
  // Space.
  std::ofstream(dir / "input.json") << R"({"keys": {"K": "Jump", "space": null, "C": "Punch"}, "pad": {"y": "Pause"}})";
  InputBindings b = InputBindings::LoadFile((dir / "input.json").string(), InputBindings::Defaults());
  EXPECT_EQ(b.keys.at("K"), BindAction::Jump);
  EXPECT_EQ(b.keys.count("Space"), 0u);
  EXPECT_EQ(b.keys.at("C"), BindAction::Punch);
  EXPECT_EQ(b.keys.at("W"), BindAction::Jump);  // untouched defaults stay
  EXPECT_EQ(b.pad.at("y"), BindAction::Pause);
  // A file that does not exist is no error: the bindings passed in come back.
  EXPECT_EQ(InputBindings::LoadFile((dir / "none.json").string(), b).keys.size(), b.keys.size());

  // The file's text and the part of the error message that must point at the mistake.
  struct Case {
    const char* text;
    const char* key;
  };
  // 1e999 is well-formed JSON but too large for a double, and it has to be reported like a syntax
  // error.
  const Case cases[] = {
      {R"({"keys": {"K": "Fly"}})", "keys.K"}, {R"({"keys": {"NoSuchKey": "Jump"}})", "keys.NoSuchKey"},
      {R"({"pad": {"z": "Jump"}})", "pad.z"},  {R"({"mouse": {}})", "mouse"},
      {R"({"keys": [)", "not valid JSON"},     {R"({"keys": {"K": 1e999}})", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "bad.json") << c.text;
    try {
      InputBindings::LoadFile((dir / "bad.json").string(), InputBindings::Defaults());
      // Reached only when loading did not throw, so a bad file that is silently accepted fails the
      // test.
      ADD_FAILURE() << c.text;
    } catch (const BindingsError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.key), std::string::npos) << msg;
    }
  }
}

namespace {
// Records, at every fixed step, whether Jump is held.
class StepProbe : public eng::Component {
 public:
  // The step's number and whether Jump was held in it, in the order the steps ran.
  std::vector<std::pair<std::uint64_t, bool>> steps;
  void FixedUpdate() override { steps.emplace_back(eng::Time::fixedStepCount(), eng::Input::GetButton("Jump")); }
};
}  // namespace

TEST_F(Router, APressIsSeenByTheNextFixedStep) {
  shown = {"Jump"};
  auto* probe = eng::GameObject::Create("Probe")->AddComponent<StepProbe>();
  for (int frame = 0; frame < 7; ++frame) {
    for (int i = 0; i < frame; ++i) world.Tick();  // presses land at every phase of the step clock
    // Drops the steps recorded before the press, so front() below is the first step after it. A
    // tick may pass without a fixed step, which is why the loops tick until one is recorded.
    probe->steps.clear();
    router.Handle(Key(SDLK_SPACE, true));
    while (probe->steps.empty()) world.Tick();
    EXPECT_TRUE(probe->steps.front().second) << "press after " << frame << " frames";
    router.Handle(Key(SDLK_SPACE, false));
    // Cleared again, so that the step checked next is the first one after the release.
    probe->steps.clear();
    while (probe->steps.empty()) world.Tick();
    EXPECT_FALSE(probe->steps.front().second) << "release after " << frame << " frames";
  }
}
