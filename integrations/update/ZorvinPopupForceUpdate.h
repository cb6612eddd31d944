// The forced update: the version check after the SDK has started (CorePopupForceUpdate), the popup
// (ZorvinPopupForceUpdate, from the template "UI/ZorvinPopupForceUpdate"), its texts per system
// language (the list "UI/ZorvinPopupForceUpdateLanguage") and the opening of the store page through
// the operating system. Depends on engine (UI, resources, platform facts), sdk/core and sdk/config.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace Zorvin {

/// One language's texts of the popup.
struct LocalizeInfo {
  std::string language;  ///< the system-language name it applies to ("English")
  std::string textCancel;
  std::string textUpdate;
  std::string textTitle;
};

/// The authored list of the popup's texts.
struct ZorvinPopupForceUpdateLanguage {
  static constexpr const char* kResource = "UI/ZorvinPopupForceUpdateLanguage";
  std::vector<LocalizeInfo> localizeInfos;
  /// Reads the packaged list; records that are not objects of four texts are skipped with an error
  /// naming the record. A missing or malformed list gives an empty one (logged).
  static ZorvinPopupForceUpdateLanguage Load();
};

/// Opens links through the operating system. Main thread only.
namespace StoreLink {
/// Whether `link` may be opened: an "https://" address or a "market://" store link, with no blanks
/// or control characters. Everything else (file:, javascript:, a text starting with "-") is refused.
bool IsOpenable(std::string_view link);
/// This app's page in the platform store: "market://details?id=<application id>".
std::string StorePageOfThisApp();
/// Opens `link` when IsOpenable (through the opener), else logs the refusal. Returns whether the
/// opener was called and reported success.
bool Open(const std::string& link);
/// The opener: by default runs `xdg-open <link>` (one argument, no shell) without waiting for it.
using Opener = std::function<bool(const std::string& link)>;
/// Replaces the opener (tests record the link); an empty one restores the default.
void SetOpener(Opener opener);
}  // namespace StoreLink

/// The popup's component, added to the template's root when the popup is made.
class ZorvinPopupForceUpdate : public eng::Component {
 public:
  static constexpr const char* kResource = "UI/ZorvinPopupForceUpdate";
  /// Canvas order: above every other screen and overlay, so nothing behind it can be touched.
  static constexpr int kSortingOrder = 3000;

  eng::Ref<eng::GameObject> groupOkCancel, groupOk;
  eng::Ref<eng::Text> textTitle, textUpdate, textUpdate1, textCancel;

  /// Builds the popup from the template (kept across scene loads) and wires its buttons; null (with
  /// an error) when the template is missing or lacks a part.
  static ZorvinPopupForceUpdate* Create();

  void OnEnable() override;
  /// Update and cancel (`groupOkCancel`), or update only (`groupOk`).
  void ShowOkCancel();
  void ShowOkOnly();
  /// Texts of the first record for the system language; without one the template's texts stay.
  void UpdateUI();
  /// Opens the configured store link (or this app's store page when none); the popup stays.
  void ButtonUpdate();
  /// Hides the popup.
  void ButtonCancel();
};

/// The check, added to the SDK's host object once the SDK has started.
class CorePopupForceUpdate : public eng::Component {
 public:
  /// 1 when `first` is the higher version, -1 when it is lower or the two cannot be compared (a piece
  /// that is not a whole number, or too long for one), 0 when equal. A missing piece counts as 0.
  static int CompareVersion(std::string_view first, std::string_view second);

  /// Subscribes to the SDK's start-up-complete notification (once per process); when the start-up
  /// has already completed, the check is added to the host object at once.
  static void Init();
  /// The popup shown by this run's check, or null.
  static ZorvinPopupForceUpdate* Popup();

  void Start() override;
  /// Compares the remote config's minimum and target versions with the app's and shows the popup.
  void Check();

  /// Forgets the subscription and the popup (tests).
  static void ResetForTests();
};

}  // namespace Zorvin
