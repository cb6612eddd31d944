// The forced update: version check, popup, texts per language and the store link.
#include "integrations/update/ZorvinPopupForceUpdate.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "integrations/update/ForceUpdateConfig.h"
#include "sdk/core/Core/ZGameObj.h"
#include "sdk/core/Core/ZorvinMain.h"
#include "sdk/core/Utils/ZorvinLog.h"

// Decides whether the running app is older than the remote config's minimum or target version and,
// if so, puts up an update popup. Init hooks the end of the SDK start-up and adds the check
// component to the host object; its Start runs Check, which has the popup built, picks the button
// group and fills in the texts. The update button goes through StoreLink, which tests a link
// before handing it to the replaceable opener. The opener, the shown popup and the subscription
// are process-wide state without locks, so the code belongs on the main thread.
extern char** environ;

namespace Zorvin {

namespace {

// One version piece as a whole number; none when it is not one or does not fit.
bool ParseUpdateVersionPiece(std::string_view piece, std::int32_t& out) {
  // An empty piece, as in "1..2" or an unset version text, is not a number. The end test below
  // also refuses trailing characters such as "3b".
  if (piece.empty()) return false;
  const char* end = piece.data() + piece.size();
  auto [ptr, ec] = std::from_chars(piece.data(), end, out);
  return ec == std::errc{} && ptr == end;
}

std::vector<std::string_view> SplitUpdateVersion(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // Runs once per dot and once more for the rest, so the list is never empty: "" gives one empty
  // piece and "1.2." gives "1", "2" and "". The pieces are views and are valid only while the
  // caller's text lives.
  while (true) {
    const auto dot = text.find('.', start);
    pieces.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return pieces;
}

bool DefaultUpdateOpener(const std::string& link) {
  const char* argv[] = {"xdg-open", link.c_str(), nullptr};
  pid_t pid = 0;
  // The error number comes back as the return value, not through errno. Zero means that the
  // process was started, not that the link was opened.
  const int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    eng::Debug::LogError("store link: could not run xdg-open (error " + std::to_string(rc) + ")");
    return false;
  }
  // Not waited for here: the opener may stay up as long as the browser; reaped without blocking.
  ::waitpid(pid, nullptr, WNOHANG);
  return true;
}

StoreLink::Opener& UpdateOpener() {
  static StoreLink::Opener opener = DefaultUpdateOpener;
  return opener;
}

eng::Ref<ZorvinPopupForceUpdate>& ShownUpdatePopup() {
  static eng::Ref<ZorvinPopupForceUpdate> popup;
  return popup;
}

bool gUpdateSubscribed = false;
eng::SubscriptionId gUpdateSubscription{};

// Only `text` is lowered, so `prefix` must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

// ---- version comparison ----

int CorePopupForceUpdate::CompareVersion(std::string_view first, std::string_view second) {
  const auto a = SplitUpdateVersion(first);
  const auto b = SplitUpdateVersion(second);
  const std::size_t n = std::max(a.size(), b.size());
  // Pieces compare as numbers from the left: "1.10" against "1.9" gives 1 because 10 > 9, and
  // "1.2" against "1.2.0" gives 0. The first difference ends the loop, so a bad piece after it is
  // not looked at: "2.x" against "1.0" gives 1.
  for (std::size_t i = 0; i < n; ++i) {
    std::int32_t x = 0, y = 0;
    if (i < a.size() && !ParseUpdateVersionPiece(a[i], x)) return -1;
    if (i < b.size() && !ParseUpdateVersionPiece(b[i], y)) return -1;
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

// ---- store link ----

bool StoreLink::IsOpenable(std::string_view link) {
  // Read as unsigned so that bytes from 0x80 up are not taken for control characters.
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7f) return false;
  // The prefix has 8 characters, so at least one must follow it; the market prefix below has 9.
  if (StartsWithNoCase(link, "https://")) return link.size() > 8;
  if (StartsWithNoCase(link, "market://")) return link.size() > 9;
  return false;
}

std::string StoreLink::StorePageOfThisApp() {
  return "market://details?id=" + eng::Application::platform().applicationId;
}

bool StoreLink::Open(const std::string& link) {
  if (!IsOpenable(link)) {
    eng::Debug::LogError("store link refused (only https:// or market:// links are opened): \"" + link + "\"");
    return false;
  }
  return UpdateOpener()(link);
}

void StoreLink::SetOpener(Opener opener) { UpdateOpener() = opener ? std::move(opener) : DefaultUpdateOpener; }

// ---- texts ----

ZorvinPopupForceUpdateLanguage ZorvinPopupForceUpdateLanguage::Load() {
  ZorvinPopupForceUpdateLanguage list;
  auto asset = eng::Resources::Load<eng::TextAsset>(kResource);
  if (!asset) {
    eng::Debug::LogError(std::string("update popup: no text list (resource ") + kResource + ")");
    return list;
  }
  nlohmann::json json;
  try {
    json = asset->Json();
  } catch (const std::exception& e) {
    eng::Debug::LogError(std::string("update popup: ") + e.what());
    return list;
  }
  // The iterator may be dereferenced only after the object and end tests of the next line, so
  // their order matters.
  const auto infos = json.is_object() ? json.find("localizeInfos") : json.end();
  if (!json.is_object() || infos == json.end() || !infos->is_array()) {
    eng::Debug::LogError(asset->file + ": expected an object with a list \"localizeInfos\"");
    return list;
  }
  for (std::size_t i = 0; i < infos->size(); ++i) {
    const auto& r = (*infos)[i];
    auto text = [&](const char* key, std::string& out) {
      auto it = r.is_object() ? r.find(key) : r.end();
      if (!r.is_object() || it == r.end() || !it->is_string()) return false;
      out = it->get<std::string>();
      return true;
    };
    LocalizeInfo info;
    // The chain stops at the first missing or non-string text, and a partly filled record is
    // dropped as a whole.
    if (text("language", info.language) && text("textCancel", info.textCancel) && text("textUpdate", info.textUpdate) &&
        text("textTitle", info.textTitle))
      list.localizeInfos.push_back(std::move(info));
    else
      eng::Debug::LogError(asset->file + ": localizeInfos[" + std::to_string(i) +
                           "]: expected texts \"language\", \"textCancel\", \"textUpdate\", \"textTitle\"; skipped");
  }
  return list;
}

// ---- popup ----

ZorvinPopupForceUpdate* ZorvinPopupForceUpdate::Create() {
  // Without a current world there is nowhere to place the popup, so this counts as a missing
  // template.
  auto prefab = eng::World::TryCurrent() ? eng::Resources::Load<eng::Prefab>(kResource) : nullptr;
  if (!prefab) {
    eng::Debug::LogError(std::string("update popup: no template (resource ") + kResource + ")");
    return nullptr;
  }
  auto* root = eng::Instantiate(prefab);
  if (auto* canvas = root->GetComponent<eng::Canvas>()) canvas->sortingOrder = kSortingOrder;
  auto find = [&](const char* path) -> eng::GameObject* {
    auto* t = root->transform()->Find(path);
    if (!t) eng::Debug::LogError(std::string("update popup: the template has no ") + path);
    return t ? t->gameObject() : nullptr;
  };
  auto text = [&](const char* path) -> eng::Text* {
    auto* go = find(path);
    return go ? go->GetComponent<eng::Text>() : nullptr;
  };
  auto* popup = root->AddComponent<ZorvinPopupForceUpdate>();
  popup->groupOkCancel = find("Window/GroupOkCancel");
  popup->groupOk = find("Window/GroupOk");
  popup->textTitle = text("Window/Title");
  popup->textUpdate = text("Window/GroupOkCancel/Update/Label");
  popup->textUpdate1 = text("Window/GroupOk/Update/Label");
  popup->textCancel = text("Window/GroupOkCancel/Cancel/Label");
  auto button = [&](const char* path, std::function<void()> onClick) {
    auto* go = find(path);
    if (auto* b = go ? go->GetComponent<eng::Button>() : nullptr) b->onClick.Add(root, std::move(onClick));
  };
  // The click handlers hold this reference instead of the raw pointer and test it before each use.
  eng::Ref<ZorvinPopupForceUpdate> self(popup);
  button("Window/GroupOkCancel/Update", [self] {
    if (self) self->ButtonUpdate();
  });
  button("Window/GroupOk/Update", [self] {
    if (self) self->ButtonUpdate();
  });
  button("Window/GroupOkCancel/Cancel", [self] {
    if (self) self->ButtonCancel();
  });
  // Only the two groups are essential, since one of them must be shown. A missing label or button
  // leaves that part unset or unwired, and the popup is still returned.
  if (!popup->groupOkCancel || !popup->groupOk) {
    eng::Destroy(root);
    return nullptr;
  }
  return popup;
}

void ZorvinPopupForceUpdate::OnEnable() { eng::DontDestroyOnLoad(gameObject()); }

void ZorvinPopupForceUpdate::ShowOkCancel() {
  if (groupOkCancel) groupOkCancel->SetActive(true);
  if (groupOk) groupOk->SetActive(false);
}

void ZorvinPopupForceUpdate::ShowOkOnly() {
  if (groupOkCancel) groupOkCancel->SetActive(false);
  if (groupOk) groupOk->SetActive(true);
}

void ZorvinPopupForceUpdate::UpdateUI() {
  const std::string& language = eng::Application::platform().systemLanguage;
  const auto list = ZorvinPopupForceUpdateLanguage::Load();
  for (const auto& info : list.localizeInfos) {
    // The language name must match exactly, including case.
    if (info.language != language) continue;
    if (textTitle) textTitle->text = info.textTitle;
    if (textUpdate) textUpdate->text = info.textUpdate;
    if (textUpdate1) textUpdate1->text = info.textUpdate;
    if (textCancel) textCancel->text = info.textCancel;
    return;
  }
}

void ZorvinPopupForceUpdate::ButtonUpdate() {
  const auto config = ZorvinConfig::Instance<ForceUpdateConfig>();
  const std::string& url = config->z_core_popupUpdate_url_store_android;
  // Only an empty setting falls back to the store page; a non-empty one that IsOpenable refuses
  // opens nothing.
  StoreLink::Open(url.empty() ? StoreLink::StorePageOfThisApp() : url);
}

void ZorvinPopupForceUpdate::ButtonCancel() { gameObject()->SetActive(false); }

// ---- check ----

void CorePopupForceUpdate::Init() {
  if (gUpdateSubscribed) return;
  gUpdateSubscribed = true;
  auto begin = [] {
    // AddIfNotExist keeps a single check on the host even if both the notification and the direct
    // call below run this.
    if (auto* host = ZGameObj::Instance()) host->AddIfNotExist<CorePopupForceUpdate>();
  };
  gUpdateSubscription = ZorvinMain::OnInitComplete.Add([begin](const void*, const EventArgs&) { begin(); });
  CoreLogger::Instance().Info("CorePopupForceUpdate init complete");
  // Subscribed after the start-up already finished (the game's first scene came later): check now.
  if (ZorvinMain::InitComplete()) begin();
}

ZorvinPopupForceUpdate* CorePopupForceUpdate::Popup() { return ShownUpdatePopup().get(); }

void CorePopupForceUpdate::Start() { Check(); }

void CorePopupForceUpdate::Check() {
  const auto config = ZorvinConfig::Instance<ForceUpdateConfig>();
  const std::string& version = eng::Application::platform().version;
  // The configured version goes first, so 1 means the app is older. For app "1.4.0", minimum "1.3"
  // and target "1.5" give m = -1 and t = 1, which shows update and cancel; minimum "1.5" gives m =
  // 1 and leaves only update. An empty or unreadable version gives -1 and so asks for nothing.
  const int m = CompareVersion(config->z_core_popupUpdate_minVersion_android, version);
  const int t = CompareVersion(config->z_core_popupUpdate_targetVersion_android, version);
  if (m <= 0 && t <= 0) return;
  auto* popup = ZorvinPopupForceUpdate::Create();
  if (!popup) return;
  ShownUpdatePopup() = popup;
  // The minimum outranks the target when the app is below both.
  if (m > 0)
    popup->ShowOkOnly();
  else
    popup->ShowOkCancel();
  popup->UpdateUI();
}

void CorePopupForceUpdate::ResetForTests() {
  // The id is meaningful only while subscribed, so the flag is tested before it is cleared.
  if (gUpdateSubscribed) ZorvinMain::OnInitComplete.Remove(gUpdateSubscription);
  gUpdateSubscribed = false;
  ShownUpdatePopup() = nullptr;
  StoreLink::SetOpener(nullptr);
}

}  // namespace Zorvin
