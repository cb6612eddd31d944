// FortuneWheel: the prize wheel of the menu ("FortuneWheelPanel") with its turning Wheel, and the
// prize panel ("FortuneWheelPrizePanel"). A spin costs 100 coins or a rewarded ad; the drawn prize is
// stored as pending as soon as the spin is paid and granted once at claim (or twice over for another
// ad), so a quit during the spin or on the prize panel loses nothing: the next opening of the wheel
// offers the pending prize again. Depends on APanel, GameDataHandler, DesignSheets, AdService,
// ResourceFlyManager, AudioWrapper, engine/ui, engine/store.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/APanel.h"

namespace Tavro {

/// The turning wheel. Main thread only.
class Wheel : public eng::Component {
 public:
  std::string KindName() const override { return "Wheel"; }

  struct WeightedValue {
    WeightedValue() = default;
    WeightedValue(int value, int weight) : Value(value), Weight(weight) {}
    /// The prize value: also the lucky-wheel sheet's row id.
    int Value = 0;
    int Weight = 0;
  };
  struct RandomInfo {
    int Index = 0;
    int Value = 0;
    std::vector<int> WeightedOptions;
    int AmountOfFullRotations = 0;
  };

  /// Raised with the prize value when a spin ends.
  static inline eng::Event<int> OnSpinStop{"OnSpinStop"};

  /// Highlights, indexed by prize value.
  std::vector<eng::Ref<eng::GameObject>> golighting;
  /// The prizes in sector order (sector i at i x 360 / n degrees).
  std::vector<WeightedValue> PricesWithWeights;
  int MinRotations = 2;
  int MaxRotations = 6;
  float SpinDuration = 5.0f;

  Wheel();
  /// The prizes from the lucky-wheel sheet: one per row in id order (value = id), weight = the row's
  /// rate in hundredths. Kept as they are when the sheet has no rows. Run by Start.
  void UseSheetWeights();
  /// Builds the weighted list; also run by Start.
  void Setup();
  void Start() override;

  /// Starts a spin (draw and turn, OnSpinStop at the end) unless one is running; returns the draw,
  /// or nullopt-like Index -1 while spinning.
  RandomInfo Roll();
  /// Draws a prize: a uniform index of the weighted list and a number of full rotations.
  RandomInfo Draw() const;
  /// Turns to the sector of `info` (several full rotations, twice smoothed), then raises
  /// OnSpinStop and `onResult` with the value. Nothing while spinning (returns false).
  bool SpinTo(const RandomInfo& info, std::function<void(int)> onResult = {});
  int GetPrizeIndexFromWeightIndex(int weightIndex) const;
  /// The sector position of a prize value (0 when the wheel has no such prize).
  int SectorOfValue(int value) const;
  /// The eased share of a spin after the share `t` of its time (smoothstep applied twice).
  static float SpinEase(float t);

  bool IsSpinning() const { return _spinning; }
  float AnglePerItem() const { return _anglePerItem; }
  const std::vector<int>& WeightedList() const { return _weightedList; }

  std::vector<int> _weightedList;
  bool _spinning = false;
  float _anglePerItem = 30.0f;

 private:
  eng::Routine SpinTheWheel(float fromAngle, float toAngle, float withinSeconds, int result,
                            std::function<void(int)> onResult);
};

/// The prize panel: shows the prize, grants it once at claim (or doubled once for an ad).
class FortuneWheelPrizePanel : public APanel {
 public:
  std::string KindName() const override { return "FortuneWheelPrizePanel"; }
  static constexpr const char* kAdPlacement = "double lucky wheel prize";

  eng::Ref<eng::Text> textQuantity;
  /// One picture per prize item type, indexed by type; a type without one shows `neutralImage`.
  std::vector<eng::Ref<eng::GameObject>> images;
  eng::Ref<eng::GameObject> neutralImage;
  eng::Ref<eng::Button> claimButton;
  eng::Ref<eng::Button> adsButton;

  int _itemType = 0;
  std::function<void(int, int)> _onClaim;
  std::string _prizeName;
  int _quantity = 0;

  void Awake() override;
  void OnEnable() override;
  void UpdateUI(int prizeId, int quantity, const std::string& name, std::function<void(int, int)> onClaim);
  /// Grants the prize once (later taps, and a late ad, grant nothing), clears the pending prize, closes.
  void ClaimPrize();
  void WatchAds();
  void DoublePrize();
  bool Claimed() const { return _claimed; }
  /// The back key and a tap outside wait for the prize to be taken.
  bool AllowsClosing() const override { return _claimed; }

 private:
  void Grant(int quantity);
  bool _claimed = true;
  bool _adRunning = false;
};

/// The wheel screen. Main thread only.
class FortuneWheelPanel : public APanel {
 public:
  std::string KindName() const override { return "FortuneWheelPanel"; }
  static constexpr int kSpinPrice = 100;
  static constexpr const char* kAdPlacement = "lucky spin";
  /// The stored prize id of a paid spin not yet claimed; absent when none.
  static constexpr const char* kPendingPrizeKey = "wheel_pending_prize";

  eng::Ref<Wheel> wheel;
  eng::Ref<eng::Text> textFireball;
  eng::Ref<eng::Text> textMushroom;
  eng::Ref<eng::Image> targetFireball;
  eng::Ref<eng::Image> targetMushroom;
  eng::Ref<eng::GameObject> spawn;
  eng::Ref<eng::Button> coinButton;
  eng::Ref<eng::Button> adsButton;
  eng::Ref<eng::Button> closeButton;
  bool _allowSpin = true;

  void Awake() override;
  /// Hides the banner; offers a pending prize again; raises openEvent.
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  /// Not while the wheel turns or its prize waits (the close button does the same).
  bool AllowsClosing() const override;

  /// Returns whether a spin started (coins taken, prize drawn and stored as pending).
  bool SpinByCoin();
  void WatchAds();
  bool RollWheel();
  void OnRewarded(int value);
  void ShowPanelReward(int rowId);
  void OnClaimPrize(int quantity, int itemType);
  void UpdateBomb(int change);
  void UpdateMushroom(int change);
  void NotifyMessage(const std::string& message, const std::string& highlight);

  /// The stored pending prize id, -1 for none.
  static int PendingPrize();
  static void SetPendingPrize(int rowId);
  static void ClearPendingPrize();

 private:
  eng::Routine OfferPendingPrize(int rowId);
  eng::Routine PrizeRoutine(int rowId);
  bool _adRunning = false;
};

/// Registers the wheel's kinds (part of the menu kinds).
void RegisterFortuneWheelKinds();

}  // namespace Tavro
