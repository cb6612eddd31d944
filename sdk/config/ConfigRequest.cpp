// ConfigRequest: built from the repositories; posted with the SDK's blocking HTTP request through
// the process's sender (the none sender when no gateway is set).
#include "sdk/config/ConfigRequest.h"

#include "sdk/config/ZConfigCore.h"
#include "sdk/config/ZConfigEndpoint.h"
#include "sdk/config/ZConfigRepo.h"
#include "sdk/config/ZDeviceInfoRepo.h"
#include "sdk/config/ZPlayerInfoRepo.h"

namespace Zorvin {

// Gathers stored config, device and player facts into one record, writes it as ordered JSON and
// posts it to the config gateway. FromRepositories fills the record, ToJson sets the member order,
// and Connect sends that text and turns the answer into a ConfigResponse. The facts are read when
// the record is filled, not when it is posted. Connect changes nothing in the record and leaves
// storing the response to its caller.
ConfigRequest ConfigRequest::FromRepositories() {
  ConfigRequest r;
  r.runningAbTesting = ZConfigRepo::RunningAbTesting();
  r.packageName = ZDeviceInfoRepo::PackageName();
  r.abTestingConfigs = ZConfigRepo::TestingConfigs();
  r.campaignMeta = ZConfigRepo::CampaignMeta();

  // Read once, so that firstLogin and retentionDay below rest on the same value.
  const std::int64_t firstLogin = ZPlayerInfoRepo::FirstLogInMillis();
  const InAppData ltv = ZPlayerInfoRepo::InApp::InAppLtv();
  const std::optional<double> adLtv = ZPlayerInfoRepo::Ad::AdLtv();
  OrderedJson& p = r.properties;
  p["platform"] = ZDeviceInfoRepo::Platform();
  p["appversion"] = ZDeviceInfoRepo::AppVersion();
  p["deviceId"] = ZDeviceInfoRepo::DeviceId();
  p["deviceName"] = ZDeviceInfoRepo::DeviceName();
  p["deviceOs"] = ZDeviceInfoRepo::DeviceOs();
  p["firstLogin"] = firstLogin;
  p["installVersion"] = ZPlayerInfoRepo::InstallVersion();
  p["accountId"] = ZPlayerInfoRepo::AccountID();
  p["level"] = ZPlayerInfoRepo::MaxPassedLevel();
  p["adLtv"] = adLtv ? OrderedJson(*adLtv) : OrderedJson(nullptr);
  p["interAdCount"] = ZPlayerInfoRepo::Ad::AdCountOf(AdType::Interstitial);
  p["rewardAdCount"] = ZPlayerInfoRepo::Ad::AdCountOf(AdType::Reward);
  p["inAppCount"] = ZPlayerInfoRepo::InApp::InAppCount();
  p["inAppMax"] = ltv.max;
  p["inAppTotal"] = ltv.total;
  p["inAppCurrency"] = ltv.isoCurrencyCode;
  // A difference of two DateSinceEpoch results: 19003 now and 19000 at first login give 3.
  p["retentionDay"] = ZTime::DateSinceEpoch(ZTime::CurrentTimeMillis()) - ZTime::DateSinceEpoch(firstLogin);

  // Has to stay last: assigning through an existing key replaces the value but keeps its place, so
  // a self-defined "level" takes over the slot written above, while a new key goes to the end.
  const OrderedJson self = ZPlayerInfoRepo::SelfDefine::Properties();
  for (auto it = self.begin(); it != self.end(); ++it) p[it.key()] = it.value();
  return r;
}

OrderedJson ConfigRequest::ToJson() const {
  OrderedJson j = OrderedJson::object();
  j["runningAbTesting"] = runningAbTesting ? OrderedJson(*runningAbTesting) : OrderedJson(nullptr);
  j["packageName"] = packageName;
  // Anything but an object, such as null, goes out as {}, so the member keeps one JSON type.
  j["abTestingConfigs"] = abTestingConfigs.is_object() ? abTestingConfigs : OrderedJson::object();
  OrderedJson meta = OrderedJson::object();
  for (const auto& [k, v] : campaignMeta) meta[k] = v;
  j["campaignMeta"] = std::move(meta);
  j["properties"] = properties.is_object() ? properties : OrderedJson::object();
  return j;
}

ConfigResponse ConfigRequest::Connect() const {
  // dump() throws when a string is not valid UTF-8, which ends the call before anything is logged
  // or sent.
  const std::string body = ToJson().dump();
  CoreLogger::Instance().Info(body);

  const std::optional<std::string> url = ZConfigEndpoint::UrlIfSet();
  auto request = std::make_shared<HttpRequest>();
  request->Sender = HttpTransport::For(url, ZConfigEndpoint::NotSetMessage());
  request->RequestType = HttpMethod::Post;
  request->URL = url.value_or(std::string());
  request->JsonBody = body;
  request->Timeout = kTimeout;
  request->MaxResponseBytes = kMaxResponseBytes;
  request->Invoke();
  if (!request->Done()) {
    // Tested before the stored exception, so a request that was not sent surfaces as
    // EndpointError; other failures keep their own exception type, and the last throw covers a
    // request that left none.
    if (const HttpAnswer sent = request->Answer(); sent.failure == HttpFailure::NotSent)
      throw EndpointError(sent.error);
    if (auto error = request->Exception()) std::rethrow_exception(error);
    throw ZSdkException("config request to " + request->URL + " did not complete");
  }
  const std::string answer = request->Result().value_or(std::string{});
  CoreLogger::Instance().Info(answer);
  // The client stops reading past MaxResponseBytes; this guards the limit whatever the client does.
  if (answer.size() > kMaxResponseBytes)
    throw ZSdkException("config response of " + std::to_string(answer.size()) + " bytes exceeds the limit of " +
                        std::to_string(kMaxResponseBytes) + " bytes");
  return ConfigResponse::Parse(answer);
}

}  // namespace Zorvin
