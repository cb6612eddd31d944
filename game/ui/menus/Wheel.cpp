// The prize wheel, its screen and its prize panel (declared in FortuneWheel.h).
#include "game/ui/menus/FortuneWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/store/StoredSettings.h"
#include "game/data/DesignSheets.h"
#include "game/data/GameDataHandler.h"
#include "game/ui/TweenExtension.h"
#include "game/ui/feedback/AudioWrapper.h"
#include "game/ui/feedback/ResourceFlyManager.h"
#include "game/ui/hud/AdService.h"
#include "game/ui/hud/NPCRewardUI.h"
#include "game/ui/hud/PanelManager.h"

namespace Tavro {

namespace {
// Runs a weighted prize wheel from payment to claimed prize. FortuneWheelPanel takes coins or a
// watched ad, has Wheel draw a result, stores its row id as pending, and then starts the spin,
// which merely turns the wheel to the outcome already drawn. After the stop it opens the prize
// panel, whose Grant adds the items, saves, clears the pending id and calls back so that spinning
// is allowed again. A pending id found when the wheel panel opens goes to the prize panel without
// a new spin.
constexpr float kWheelStepSeconds = 0.02f;
constexpr float kPrizeDelaySeconds = 0.5f;

void WheelSfx(SFX sfx) {
  if (auto* audio = AudioWrapper::TryInstance()) audio->PlaySFX(sfx);
}

void CountUpWheelLabel(eng::Text* label, int stock, int change) {
  // The stock is the end value: stock 12 with change 3 counts from 9 to 12, and stock 5 with
  // change -2 counts from 7 down to 5. The start is never below zero.
  if (label) TweenExtension::DOTextInt(label, std::max(0, stock - change), stock, 2.0f, std::string());
}

std::string WheelFormat(std::string format, const std::string& a, const std::string& b) {
  auto at = format.find("{0}");
  if (at != std::string::npos) format.replace(at, 3, a);
  at = format.find("{1}");
  if (at != std::string::npos) format.replace(at, 3, b);
  return format;
}
}  // namespace

// ---- Wheel ----

Wheel::Wheel() {
  // The default weights add up to 11 x 9 + 1 = 100, so 6 comes up once in 100 draws on average and
  // each other value 9 times.
  for (int v = 1; v <= 12; ++v) PricesWithWeights.emplace_back(v, v == 6 ? 1 : 9);
}

// Derives the sector angle and the draw list from PricesWithWeights, so it must run again after
// that list changes. Each value is repeated Weight times, which turns an even pick from the list
// into a weighted one. An empty wheel gets 360 degrees to avoid dividing by zero.
void Wheel::Setup() {
  _spinning = false;
  _anglePerItem = PricesWithWeights.empty() ? 360.0f : 360.0f / static_cast<float>(PricesWithWeights.size());
  _weightedList.clear();
  for (const WeightedValue& p : PricesWithWeights)
    for (int i = 0; i < p.Weight; ++i) _weightedList.push_back(p.Value);
}

void Wheel::UseSheetWeights() {
  const auto& rows = LuckyWheelSheet::GetDictionary();
  if (rows.empty()) return;  // no sheet: the defaults stay
  PricesWithWeights.clear();
  for (const auto& [id, row] : rows) {
    // Rates become whole weights: 0.15 gives 15, while 0.004 rounds to 0.
    const int weight = static_cast<int>(std::lround(row.rate * 100.0f));
    if (weight < 0)
      eng::Debug::LogError("Wheel: lucky-wheel row " + std::to_string(id) + " has a negative rate; it is never drawn");
    // A row of weight 0 still takes up a sector on the wheel, but puts no copies into the draw
    // list.
    PricesWithWeights.emplace_back(id, std::max(0, weight));
  }
}

// The weights must be in place before Setup, which builds the draw list from them.
void Wheel::Start() {
  UseSheetWeights();
  Setup();
}

float Wheel::SpinEase(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  t = t * t * (3.0f - 2.0f * t);
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Turns a position in the draw list into a sector index by adding up weights in the order Setup
// used. With the default weights the first five sums reach 45, so position 44 is sector 4 and
// position 45 is sector 5, which holds value 6. The comparison must be strict, or the first
// position of each sector would fall to the one before it.
int Wheel::GetPrizeIndexFromWeightIndex(int weightIndex) const {
  int sum = 0;
  for (std::size_t i = 0; i < PricesWithWeights.size(); ++i) {
    sum += PricesWithWeights[i].Weight;
    if (sum > weightIndex) return static_cast<int>(i);
  }
  return 0;
}

// A value that is not on the wheel gives 0, which a caller cannot tell from the first sector.
int Wheel::SectorOfValue(int value) const {
  for (std::size_t i = 0; i < PricesWithWeights.size(); ++i)
    if (PricesWithWeights[i].Value == value) return static_cast<int>(i);
  return 0;
}

// Picks a result without moving the wheel or changing its state, so that the caller can store the
// outcome before SpinTo shows it. An Index of -1 means there was nothing to draw, and SpinTo
// refuses such a result.
Wheel::RandomInfo Wheel::Draw() const {
  RandomInfo info;
  info.WeightedOptions = _weightedList;
  if (_weightedList.empty()) {
    info.Index = -1;
    return info;
  }
  info.Index = eng::Random::Range(0, static_cast<int>(_weightedList.size()));
  info.Value = _weightedList[static_cast<std::size_t>(info.Index)];
  // Keeps the upper bound above the lower one even when MaxRotations is not greater than
  // MinRotations.
  info.AmountOfFullRotations = eng::Random::Range(MinRotations, std::max(MinRotations + 1, MaxRotations));
  return info;
}

Wheel::RandomInfo Wheel::Roll() {
  // An Index of -1 here tells the caller that no new spin was started.
  if (_spinning) return RandomInfo{-1, 0, {}, 0};
  RandomInfo info = Draw();
  if (info.Index < 0) return info;
  SpinTo(info);
  return info;
}

bool Wheel::SpinTo(const RandomInfo& info, std::function<void(int)> onResult) {
  if (_spinning || info.Index < 0) return false;
  // The light of the previous prize must go out before the wheel turns again.
  for (auto& light : golighting)
    if (light) light->SetActive(false);
  const int prizeIndex = GetPrizeIndexFromWeightIndex(info.Index);
  float fromAngle = transform()->localEulerAngles().z;
  eng::Debug::Log(std::to_string(prizeIndex) + "   " + std::to_string(fromAngle));
  while (fromAngle >= 360.0f) fromAngle -= 360.0f;
  while (fromAngle < 0.0f) fromAngle += 360.0f;
  // With 12 sectors of 30 degrees, sector 5 lies at 150; three rotations make the end angle 150 +
  // 1080 = 1230. The start angle was brought into 0 to 360 first, so the wheel travels the
  // difference: from 330 that is 900 degrees, not exactly three turns.
  const float target = _anglePerItem * static_cast<float>(prizeIndex);
  eng::Debug::Log("Will spin " + std::to_string(info.AmountOfFullRotations) + " times before ending at " +
                  std::to_string(info.Value) + " with an angle of " + std::to_string(target));
  _spinning = true;  // set now, so a second roll in this frame is refused
  StartCoroutine(SpinTheWheel(fromAngle, target + 360.0f * static_cast<float>(info.AmountOfFullRotations),
                              SpinDuration * static_cast<float>(info.AmountOfFullRotations), info.Value,
                              std::move(onResult)));
  return true;
}

eng::Routine Wheel::SpinTheWheel(float fromAngle, float toAngle, float withinSeconds, int result,
                                 std::function<void(int)> onResult) {
  _spinning = true;
  float passedTime = 0.0f;
  int frame = 0;
  double last = eng::Time::time();
  while (passedTime < withinSeconds) {
    // A duration of zero never enters the loop, so this cannot divide by zero.
    const float t = SpinEase(passedTime / withinSeconds);
    transform()->SetLocalEulerAngles(eng::Vec3(0, 0, fromAngle + t * (toAngle - fromAngle)));
    // The game time since the last step (a step waits 0.02 s, often more than one frame), so a
    // spin lasts its SpinDuration x rotations on any frame rate.
    const double now = eng::Time::time();
    passedTime += static_cast<float>(now - last);
    last = now;
    ++frame;
    // In the middle 60 percent of the spin the fast sound plays at every fifth step; near both
    // ends the slow one plays at every tenth. For a 10 s spin the fast part lies between 2 s and 8
    // s.
    if (passedTime > 0.2f * withinSeconds && passedTime < 0.8f * withinSeconds) {
      if (frame % 5 == 0) WheelSfx(SFX::FastSpin);
    } else if (frame % 10 == 0) {
      WheelSfx(SFX::SlowSpin);
    }
    co_await eng::Seconds{kWheelStepSeconds};
  }
  // The last step in the loop stops short of the full duration, so the end angle is set exactly
  // here.
  transform()->SetLocalEulerAngles(eng::Vec3(0, 0, toAngle));
  // Cleared before the callbacks, so that a listener already finds the wheel stopped.
  _spinning = false;
  eng::Debug::Log("Prize: " + std::to_string(result));
  OnSpinStop.Invoke(result);
  if (onResult) onResult(result);
  if (result >= 0 && result < static_cast<int>(golighting.size()) && golighting[static_cast<std::size_t>(result)])
    golighting[static_cast<std::size_t>(result)]->SetActive(true);
}

// ---- FortuneWheelPrizePanel ----

void FortuneWheelPrizePanel::Awake() {
  if (claimButton) claimButton->onClick.Add(this, [this] { ClaimPrize(); });
  if (adsButton) adsButton->onClick.Add(this, [this] { WatchAds(); });
}

// Hides the pictures of the last prize; UpdateUI, called after the panel has been opened, picks
// the new one.
void FortuneWheelPrizePanel::OnEnable() {
  APanel::OnEnable();
  for (auto& image : images)
    if (image) image->SetActive(false);
  if (neutralImage) neutralImage->SetActive(false);
}

// Readies the panel for one prize. Clearing _claimed lets Grant work again, so this must be called
// for each new prize.
void FortuneWheelPrizePanel::UpdateUI(int prizeId, int quantity, const std::string& name,
                                      std::function<void(int, int)> onClaim) {
  _itemType = prizeId;
  _quantity = quantity;
  _prizeName = name;
  _onClaim = std::move(onClaim);
  _claimed = false;
  _adRunning = false;
  for (auto& image : images)
    if (image) image->SetActive(false);
  // An item type outside the array, or one whose slot is empty, falls back to the neutral picture.
  const bool hasPicture = prizeId >= 0 && prizeId < static_cast<int>(images.size()) && images[prizeId];
  if (hasPicture)
    images[prizeId]->SetActive(true);
  else if (neutralImage)
    neutralImage->SetActive(true);
  // Sheet names carry their own count ("50 Coins"): "You Got 50 Coins", not "You Got 50 50 Coins".
  const std::string count = std::to_string(quantity);
  // The space is part of the match, so a quantity of 50 shortens "50 Coins" to "Coins" but leaves
  // "500 Coins" whole. Searching back from position 0 tests the start of the name alone.
  const std::string noun = name.rfind(count + " ", 0) == 0 ? name.substr(count.size() + 1) : name;
  if (textQuantity) textQuantity->SetText(WheelFormat("You Got {0} {1}", count, noun));
}

void FortuneWheelPrizePanel::Grant(int quantity) {
  if (_claimed) return;
  // Set before anything is granted, so a second click, or an ad reward arriving after a claim,
  // adds nothing.
  _claimed = true;
  if (GameDataHandler* data = GameDataHandler::Instance()) {
    switch (_itemType) {
      case static_cast<int>(SheetItemType::Mushroom):
        data->IncreaseMushroom(quantity, "Shop");
        break;
      case static_cast<int>(SheetItemType::Fireball):
        data->IncreaseFireball(quantity, "Shop");
        break;
      case static_cast<int>(SheetItemType::Coin):
        data->IncreaseCoin(quantity, "Shop");
        break;
      default:
        break;  // no other type grants anything
    }
    // The items are saved before the pending prize is cleared, so a quit between the two steps
    // does not lose the prize.
    data->SaveGameProgress();
  }
  FortuneWheelPanel::ClearPendingPrize();  // granted: never offered again
  if (_onClaim) _onClaim(quantity, _itemType);
  Close();
}

void FortuneWheelPrizePanel::ClaimPrize() { Grant(_quantity); }

void FortuneWheelPrizePanel::DoublePrize() { Grant(2 * _quantity); }

void FortuneWheelPrizePanel::WatchAds() {
  if (_claimed || _adRunning) return;
  _adRunning = true;
  // The ad's callback can come after this panel is gone, so it holds a Ref and tests it.
  eng::Ref<FortuneWheelPrizePanel> self(this);
  AdService::Current().ShowRewardedAds(kAdPlacement,
                                       [self] {
                                         if (!self) return;
                                         self->_adRunning = false;
                                         self->DoublePrize();
                                       },
                                       {});
  // With no ad on screen the reward callback may never come to clear the flag, so it is cleared
  // here and the button works again.
  if (!AdService::Current().IsShowingAd()) _adRunning = false;
}

// ---- FortuneWheelPanel ----

int FortuneWheelPanel::PendingPrize() { return eng::StoredSettings::GetInt(kPendingPrizeKey, -1); }

void FortuneWheelPanel::SetPendingPrize(int rowId) {
  eng::StoredSettings::SetInt(kPendingPrizeKey, rowId);
  // Saved at once, so the prize survives the game quitting during the spin.
  eng::StoredSettings::Save();
}

void FortuneWheelPanel::ClearPendingPrize() {
  // Skips the write to storage when no prize is pending.
  if (!eng::StoredSettings::HasKey(kPendingPrizeKey)) return;
  eng::StoredSettings::DeleteKey(kPendingPrizeKey);
  eng::StoredSettings::Save();
}

void FortuneWheelPanel::Awake() {
  if (coinButton) coinButton->onClick.Add(this, [this] { SpinByCoin(); });
  if (adsButton) adsButton->onClick.Add(this, [this] { WatchAds(); });
  if (closeButton)
    closeButton->onClick.Add(this, [this] {
      if (wheel && wheel->IsSpinning()) return;  // the prize comes when the wheel stops
      WheelSfx(SFX::Tap);
      Close();
    });
}

// Closing is refused from the moment a spin is accepted until its prize is claimed or given up,
// because _allowSpin stays false in between.
bool FortuneWheelPanel::AllowsClosing() const { return _allowSpin && !(wheel && wheel->IsSpinning()); }

void FortuneWheelPanel::OnEnable() {
  AdService::Current().HideBanner();
  APanel::OnEnable();
  // A paid spin whose prize was never claimed (the game quit meanwhile): offer it again.
  const int pending = PendingPrize();
  // Ids below zero mean that no prize is pending. While the wheel turns, the stored id belongs to
  // that spin, whose own callback will show the prize.
  if (pending >= 0 && !(wheel && wheel->IsSpinning())) {
    // Blocks a new spin, which would overwrite the stored id before its prize is claimed.
    _allowSpin = false;
    StartCoroutine(OfferPendingPrize(pending));
  }
}

eng::Routine FortuneWheelPanel::OfferPendingPrize(int rowId) {
  // A frame later: the wheel is placed above the other panels once its activation is over, and the
  // prize panel must come above the wheel.
  co_await eng::NextFrame{};
  ShowPanelReward(rowId);
}

void FortuneWheelPanel::Start() {
  if (GameDataHandler* data = GameDataHandler::Instance()) {
    if (textFireball) textFireball->SetText(std::to_string(data->GetBomb()));
    if (textMushroom) textMushroom->SetText(std::to_string(data->GetMushroom()));
  }
  // The labels are set once above and afterwards follow these events. OnDestroy removes both by
  // owner, so that they do not call into a destroyed panel.
  GameDataHandler::OnFireballChanged.Add(this, [this](int change) { UpdateBomb(change); });
  GameDataHandler::OnMushroomChanged.Add(this, [this](int change) { UpdateMushroom(change); });
}

void FortuneWheelPanel::OnDestroy() {
  GameDataHandler::OnFireballChanged.RemoveOwner(this);
  GameDataHandler::OnMushroomChanged.RemoveOwner(this);
}

void FortuneWheelPanel::NotifyMessage(const std::string& message, const std::string& highlight) {
  Tavro::NotifyMessage(message, highlight);
}

bool FortuneWheelPanel::SpinByCoin() {
  // Refused while the wheel turns or a prize waits, so a tap never pays for a spin that cannot start.
  if (!_allowSpin || !wheel || wheel->IsSpinning()) return false;
  GameDataHandler* data = GameDataHandler::Instance();
  if (!data) return false;
  if (data->GetCoin() < kSpinPrice) {
    NotifyMessage("{0} is not enough", "<sprite=1>  ");
    return false;
  }
  data->DecreaseCoin(kSpinPrice, "Spin");
  data->SaveGameProgress();
  return RollWheel();
}

void FortuneWheelPanel::WatchAds() {
  if (!_allowSpin || _adRunning || !wheel || wheel->IsSpinning()) return;
  _adRunning = true;
  eng::Ref<FortuneWheelPanel> self(this);
  AdService::Current().ShowRewardedAds(kAdPlacement,
                                       [self] {
                                         if (!self) return;
                                         self->_adRunning = false;
                                         self->RollWheel();
                                       },
                                       {});
  // As on the prize panel, a request that shows no ad must not leave the button blocked.
  if (!AdService::Current().IsShowingAd()) _adRunning = false;
}

// Both payments end here. The conditions are tested again because an ad's reward arrives some time
// after WatchAds made its own checks.
bool FortuneWheelPanel::RollWheel() {
  if (!wheel || wheel->IsSpinning() || !_allowSpin) return false;
  // Draw and SpinTo are called separately, instead of Roll, so that the result can be stored
  // between them.
  const Wheel::RandomInfo info = wheel->Draw();
  if (info.Index < 0) return false;
  SetPendingPrize(info.Value);  // paid: the prize is the player's from now on
  _allowSpin = false;
  eng::Ref<FortuneWheelPanel> self(this);
  return wheel->SpinTo(info, [self](int value) {
    if (self) self->OnRewarded(value);
  });
}

void FortuneWheelPanel::OnRewarded(int value) {
  WheelSfx(SFX::ReceiveForetuneWheel);
  // Stays false through the delay and the prize panel, until OnClaimPrize sets it again.
  _allowSpin = false;
  StartCoroutine(PrizeRoutine(value));
}

eng::Routine FortuneWheelPanel::PrizeRoutine(int rowId) {
  co_await eng::Seconds{kPrizeDelaySeconds};
  ShowPanelReward(rowId);
}

// Both failure paths set _allowSpin again, because otherwise the panel would neither spin nor
// close. A missing row also drops the stored id, which could never be shown, while a prize panel
// that fails to open keeps it.
void FortuneWheelPanel::ShowPanelReward(int rowId) {
  PanelManager* panels = PanelManager::Instance();
  const LuckyWheelSheet* row = LuckyWheelSheet::Find(rowId);
  if (!row) {
    eng::Debug::LogError("FortuneWheelPanel: the lucky-wheel sheet has no row " + std::to_string(rowId) +
                         "; the pending prize is dropped");
    ClearPendingPrize();
    _allowSpin = true;
    return;
  }
  auto* prize = panels ? dynamic_cast<FortuneWheelPrizePanel*>(panels->OpenPanel("FortuneWheelPrizePanel")) : nullptr;
  if (!prize) {
    _allowSpin = true;  // the prize stays pending for the next opening
    return;
  }
  eng::Ref<FortuneWheelPanel> self(this);
  // The callback takes the quantity first and the item type second, the reverse of UpdateUI's own
  // order. The quantity is the granted one, so it is doubled after an ad.
  prize->UpdateUI(row->itemType, row->quantity, row->itemName, [self](int quantity, int itemType) {
    if (self) self->OnClaimPrize(quantity, itemType);
  });
}

// Shows the items flying and grants nothing, since Grant has already added them to the stock.
void FortuneWheelPanel::OnClaimPrize(int quantity, int itemType) {
  ResourceFlyManager* fly = ResourceFlyManager::TryInstance();
  const eng::Vec3 from = spawn ? spawn->transform()->position() : transform()->position();
  // Coins fly in reduced number: 40 coins send 10, and 200 would send 50 but are held to 20.
  // Mushrooms and fireballs pass their full quantity.
  if (fly) {
    if (itemType == static_cast<int>(SheetItemType::Mushroom))
      fly->SpawnResource(ResourceFlyManager::kMushroom, quantity, from, targetMushroom.get());
    else if (itemType == static_cast<int>(SheetItemType::Fireball))
      fly->SpawnResource(ResourceFlyManager::kFireball, quantity, from, targetFireball.get());
    else if (itemType == static_cast<int>(SheetItemType::Coin))
      fly->SpawnResource(ResourceFlyManager::kCoin, std::min(quantity / 4, 20), from);
  }
  // Outside the check for the fly manager, so spinning is allowed again even when nothing can fly.
  _allowSpin = true;
}

void FortuneWheelPanel::UpdateBomb(int change) {
  if (GameDataHandler* data = GameDataHandler::Instance())
    CountUpWheelLabel(textFireball.get(), data->GetBomb(), change);
}

void FortuneWheelPanel::UpdateMushroom(int change) {
  if (GameDataHandler* data = GameDataHandler::Instance())
    CountUpWheelLabel(textMushroom.get(), data->GetMushroom(), change);
}

// Registers the three component kinds with their fields under string names. The wheel's prices are
// not among them: they come from the constructor's defaults or from the sheet at Start.
void RegisterFortuneWheelKinds() {
  using eng::ComponentRegistry;
  ComponentRegistry::Register<Wheel>("Wheel")
      .Field("golighting", &Wheel::golighting)
      .Field("MinRotations", &Wheel::MinRotations)
      .Field("MaxRotations", &Wheel::MaxRotations)
      .Field("SpinDuration", &Wheel::SpinDuration);
  ComponentRegistry::Register<FortuneWheelPrizePanel>("FortuneWheelPrizePanel")
      .Base<APanel>()
      .Field("textQuantity", &FortuneWheelPrizePanel::textQuantity)
      .Field("images", &FortuneWheelPrizePanel::images)
      .Field("neutralImage", &FortuneWheelPrizePanel::neutralImage)
      .Field("claimButton", &FortuneWheelPrizePanel::claimButton)
      .Field("adsButton", &FortuneWheelPrizePanel::adsButton);
  ComponentRegistry::Register<FortuneWheelPanel>("FortuneWheelPanel")
      .Base<APanel>()
      .Field("wheel", &FortuneWheelPanel::wheel)
      .Field("textFireball", &FortuneWheelPanel::textFireball)
      .Field("textMushroom", &FortuneWheelPanel::textMushroom)
      .Field("targetFireball", &FortuneWheelPanel::targetFireball)
      .Field("targetMushroom", &FortuneWheelPanel::targetMushroom)
      .Field("spawn", &FortuneWheelPanel::spawn)
      .Field("coinButton", &FortuneWheelPanel::coinButton)
      .Field("adsButton", &FortuneWheelPanel::adsButton)
      .Field("closeButton", &FortuneWheelPanel::closeButton);
}

}  // namespace Tavro
