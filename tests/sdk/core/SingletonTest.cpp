// Singleton holders, the type registry and the SDK clock.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "sdk/core/Holders/SceneSingletons.h"
#include "sdk/core/Utils/ZGenerics.h"
#include "sdk/core/Utils/ZMonoSingleton.h"
#include "sdk/core/Utils/ZSingleton.h"
#include "sdk/core/Utils/ZTime.h"
#include "tests/support/SdkTestSupport.h"

using namespace Zorvin;
using namespace Tavro::Essentials::Scripts::Tools;

namespace {
// One empty component type per holder kind, so that the instance of one test type cannot be
// mistaken for that of another.
struct AudioLike : Singleton<AudioLike> {};
struct DataLike : PersistentSingleton<DataLike> {};
struct InputLike : HumbleSingleton<InputLike> {};
struct HostLike : ZMonoSingleton<HostLike> {};

// Atomic because the constructor that raises it may run on whichever of the racing threads comes
// first.
std::atomic<int> g_made{0};
struct Counted : ZSingleton<Counted> {
  Counted() { ++g_made; }
};

struct IService {
  virtual ~IService() = default;
  virtual int Id() const = 0;
};
struct GoodA : IService {
  int Id() const override { return 1; }
};
// Stands between the two good services in the registration order, to show that a constructor that
// throws costs the caller this one instance and not those after it.
struct Broken : IService {
  Broken() { throw std::runtime_error("cannot build Broken"); }
  int Id() const override { return 0; }
};
struct GoodB : IService {
  int Id() const override { return 2; }
};
}  // namespace

// The missing-instance rule of one holder kind H: what TryInstance() and Instance() do with none,
// and that a placed one is what every entry point gives.
template <class H>
void CheckMissingInstanceRule(const char* holder) {
  // The same checks run for three holders, so a failure message needs the holder's name to tell
  // them apart.
  SCOPED_TRACE(holder);
  // A new world per call, so no object made or placed for the previous holder can be found by this
  // one.
  eng::World world(eng::WorldSettings{1.0 / 60.0});
  Testing::LogCapture log;
  const std::string miss = std::string("The ") + holder + " is not found (NULL) on scene";
  const std::string madeName = std::string("[") + holder + "-" + Zorvin::ShortTypeName<H>() + "]";

  // 1. none exists -> TryInstance() gives null, makes nothing and logs nothing
  EXPECT_EQ(H::TryInstance(), nullptr);
  EXPECT_FALSE(H::HasInstance());
  EXPECT_EQ(eng::FindObjectOfType<H>(), nullptr);
  EXPECT_EQ(log.Count(miss), 0);

  // 2. none exists -> Instance() does what the declaration says, whatever was called before
  H* got = H::Instance();
  // The branch is picked at compile time from the holder's own declaration. A holder that changes
  // its rule would switch branch and could still pass, which is why the calling test pins each
  // rule with a static_assert.
  if constexpr (H::kWhenMissing == WhenMissing::Make) {
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->gameObject()->name, madeName);
    EXPECT_EQ(H::Instance(), got);
    EXPECT_EQ(H::TryInstance(), got);
    EXPECT_TRUE(H::HasInstance());
    EXPECT_EQ(log.Count(miss), 0);
  } else {
    EXPECT_EQ(got, nullptr);
    // One line, from the Instance() call just above; the TryInstance() before it added none.
    EXPECT_EQ(log.Count(miss), 1);
    EXPECT_EQ(eng::FindObjectOfType<H>(), nullptr) << "nothing was made";
    // 3. one is placed -> every entry point gives it
    auto* placed = eng::GameObject::Create("placed")->AddComponent<H>();
    // No frame has run since AddComponent(), so a placed component must be known to its holder as
    // soon as it is added.
    EXPECT_EQ(H::TryInstance(), placed);
    EXPECT_EQ(H::Instance(), placed);
    EXPECT_TRUE(H::HasInstance());
  }
}

TEST(SceneSingletons, EachHolderFollowsItsDeclaredRuleWhenNoInstanceExists) {
  // These stop the build if a holder's declared rule changes, since callers depend on whether
  // Instance() can give null.
  static_assert(AudioLike::kWhenMissing == WhenMissing::Make);
  static_assert(DataLike::kWhenMissing == WhenMissing::Make);
  static_assert(InputLike::kWhenMissing == WhenMissing::ReportNull);
  CheckMissingInstanceRule<AudioLike>("Singleton");
  CheckMissingInstanceRule<DataLike>("PersistentSingleton");
  CheckMissingInstanceRule<InputLike>("HumbleSingleton");
}

TEST(SceneSingletons, ActivationDecidesWhichInstanceIsKept) {
  eng::World world(eng::WorldSettings{1.0 / 60.0});
  // Singleton: the last activated one wins.
  auto* first = eng::GameObject::Create("first")->AddComponent<AudioLike>();
  EXPECT_EQ(AudioLike::Instance(), first);
  auto* second = eng::GameObject::Create("second")->AddComponent<AudioLike>();
  EXPECT_EQ(AudioLike::Instance(), second);

  // PersistentSingleton: the first stays, a later one's object is destroyed.
  auto* firstData = eng::GameObject::Create("data1")->AddComponent<DataLike>();
  auto* lateObject = eng::GameObject::Create("data2");
  lateObject->AddComponent<DataLike>();
  // Taken before the tick, while the object still exists. The Ref reads as null once the object is
  // destroyed, which a raw pointer could not show.
  eng::Ref<eng::GameObject> late(lateObject);
  // The duplicate's destruction is checked after a full frame, not straight after AddComponent().
  world.Tick();
  EXPECT_EQ(late.get(), nullptr);
  EXPECT_EQ(DataLike::Instance(), firstData);

  // ZMonoSingleton: lives on the SDK host object.
  HostLike* host = HostLike::Instance();
  EXPECT_EQ(host->gameObject()->name, "Zorvin");
  EXPECT_EQ(HostLike::Instance(), host);
}

TEST(ZSingleton, TwoThreadsReadingFirstGetOneInstance) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each of the eight writes its own slot and needs no lock.
  // The joins come before the reads, which makes those writes visible here.
  std::vector<Counted*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Counted::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_made.load(), 1);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(ZGenerics, InstancesComeInRegistrationOrderAndATypeThatFailsIsLoggedAndSkipped) {
  Testing::LogCapture log;
  ZGenerics::Register<GoodA, IService>("Tests.GoodA");
  ZGenerics::Register<Broken, IService>("Tests.Broken");
  ZGenerics::Register<GoodB, IService>("Tests.GoodB");
  auto found = ZGenerics::GetInstances<IService>();
  // Three types are registered and Broken drops out, so GoodB moves up to index 1.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Id(), 1);
  EXPECT_EQ(found[1]->Id(), 2);
  // The constructor's own failure is what the log shows.
  EXPECT_EQ(log.Count("cannot build Broken", eng::LogLevel::Error), 1);
  EXPECT_NE(ZGenerics::GetInstances<IService>()[0], found[0]) << "one new instance per call";
  try {
    // int was never registered, so asking for one instance throws, unlike GetInstances(), which
    // logs a failed type and goes on.
    ZGenerics::GetInstance(typeid(int));
    ADD_FAILURE();
  } catch (const ZSdkException& e) {
    // rfind() with position 0 looks at the very start of the text, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(std::string(e.what()).rfind("Failed to created instance of type: ", 0), 0u);
  }
  // The registry outlives this test, so its types are taken out again before other tests ask for
  // services.
  for (auto t : {std::type_index(typeid(GoodA)), std::type_index(typeid(Broken)), std::type_index(typeid(GoodB))})
    ZGenerics::Unregister(t);
}

TEST(ZTime, TimesAndDayNumbersFollowTheClock) {
  // A day has 86'400'000 milliseconds: one less still gives day 0, the full number gives day 1.
  EXPECT_EQ(ZTime::DateSinceEpoch(86'399'999), 0);
  EXPECT_EQ(ZTime::DateSinceEpoch(86'400'000), 1);
  Testing::FakeClock clock(1'709'644'029'123);
  EXPECT_EQ(ZTime::CurrentTimeMillis(), 1'709'644'029'123);
  // The seconds are cut, not rounded: 1'709'644'029'123 ms loses its last 123 ms.
  EXPECT_EQ(ZTime::CurrentTimeSec(), 1'709'644'029);
  EXPECT_EQ(ZTime::DateToString(
                std::chrono::year_month_day{std::chrono::year(2024), std::chrono::March, std::chrono::day(5)}),
            "2024-03-05");
}
