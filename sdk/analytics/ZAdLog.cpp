// ZAdLog, ZEventLog and ZInAppLog: ads shown, custom events and purchases.
#include "engine/core/Debug.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Utils/Money.h"

namespace Zorvin {

// ---- ZAdLog

ZAdLog::ZAdLog() { apiId = GetApiId(); }

// The ad is counted while the message is built, not when it is sent, so an object that is
// constructed and then dropped still raises the stored count.
ZAdLog::ZAdLog(AdType type_, std::string adWhere_, std::optional<std::int32_t> currentLevel_,
               std::optional<double> adLtv_) {
  // The parameters are logged before adWhere_ is moved into the member; after the move the text
  // could no longer be relied on.
  LogParams({ToString(type_), adWhere_, ParamText(currentLevel_),
             adLtv_ ? ParamText(*adLtv_) : std::optional<std::string>()});
  type = type_;
  adWhere = std::move(adWhere_);
  currentLevel = currentLevel_;
  // The test is for presence, not for a non-zero amount: a given 0.0 still replaces adLtv and is
  // saved, while none leaves both as they were.
  if (adLtv_) {
    adLtv = adLtv_;
    ZPlayerInfoRepo::Ad::SetAdLtv(adLtv_);
  }
  typeCount = ZPlayerInfoRepo::Ad::IncrementAdCount(type_);
  // The common counts were read before this ad; only the total includes it.
  if (type_ == AdType::Interstitial || type_ == AdType::Reward) adCount += 1;
  apiId = GetApiId();
}

// ---- ZEventLog

ZEventLog::ZEventLog() { apiId = GetApiId(); }

ZEventLog::ZEventLog(std::string eventName_, const Json& params, std::optional<std::int32_t> currentLevel_) {
  // Null, {} and [] all count as no parameters and leave paramsStr unset, while {"a":1} is stored
  // as that JSON text.
  const bool hasParams = !params.is_null() && !params.empty();
  LogParams({eventName_, hasParams ? params.dump() : std::optional<std::string>(), ParamText(currentLevel_)});
  eventName = std::move(eventName_);
  if (hasParams) paramsStr = params.dump();
  currentLevel = currentLevel_;
  apiId = GetApiId();
}

// ---- ZInAppLog

ZInAppLog::ZInAppLog() { apiId = GetApiId(); }

ZInAppLog::ZInAppLog(std::string productId_, double localizedPrice_, std::string isoCurrencyCode_, std::string where_,
                     std::string transactionId_, std::optional<std::string> purchaseToken_,
                     std::optional<std::int32_t> currentLevel_, std::optional<std::string> purchaseMethod_) {
  LogParams({productId_, ParamText(localizedPrice_), isoCurrencyCode_, where_, transactionId_, purchaseToken_,
             ParamText(currentLevel_), purchaseMethod_});
  // The fallback comes after LogParams, so the log shows the empty code as it was passed, and
  // before the move and the Update call, so the message and the stored totals both get USD.
  if (isoCurrencyCode_.empty()) {
    eng::Debug::LogError("Dwh Log invalid field: Null or empty currency code of InAppLog, considering it as USD");
    isoCurrencyCode_ = "USD";
  }
  productId = std::move(productId_);
  where = std::move(where_);
  isoCurrencyCode = std::move(isoCurrencyCode_);
  transactionId = std::move(transactionId_);
  purchaseToken = std::move(purchaseToken_);
  currentLevel = currentLevel_;
  purchaseMethod = std::move(purchaseMethod_);
  // The checked price, not the raw argument, goes into both the message and the stored totals.
  localizedPrice = CheckNumberNonNegative(localizedPrice_, "localizedPrice");

  // The purchase is handed to the repository before InAppLtv is read, so the totals copied below
  // are taken after it.
  ZPlayerInfoRepo::InApp::Update(localizedPrice, isoCurrencyCode);
  const InAppData ltv = ZPlayerInfoRepo::InApp::InAppLtv();
  // Rounding applies only to the copies in this message; nothing here writes the rounded amounts
  // back.
  inAppLtv = RoundToCents(ltv.total);
  maxInApp = RoundToCents(ltv.max);
  ltvIsoCurrencyCode = ltv.isoCurrencyCode;
  const std::int32_t oldCount = ZPlayerInfoRepo::InApp::InAppCount();
  ZPlayerInfoRepo::InApp::SetInAppCount(oldCount + 1);
  inAppCount = oldCount + 1;
  // The count from before this purchase decides. With oldCount 0 the message carries 1 and the
  // level and time of the first purchase are stored; with oldCount 1 it carries 2 and those two
  // records stay untouched.
  if (oldCount == 0) {
    ZPlayerInfoRepo::InApp::SetFirstInAppLv(ZPlayerInfoRepo::MaxPassedLevel());
    ZPlayerInfoRepo::InApp::SetFirstInAppDate(DateTime::UtcNow());
  }
  apiId = GetApiId();
}

}  // namespace Zorvin
