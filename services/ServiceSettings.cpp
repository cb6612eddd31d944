// ServiceSettings: reading services.json key by key, each bad key reported and left at its default.
#include "services/ServiceSettings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonLimits.h"

namespace Tavro::Services {

namespace {

using Json = nlohmann::json;

// Reads the keys of one JSON object, reporting each problem with its dotted key.
class Reader {
 public:
  // Keeps a reference to the caller's error list, so that list must outlive the reader. Parse
  // passes the list inside the settings it returns.
  Reader(std::string file, std::vector<std::string>& errors) : _file(std::move(file)), _errors(errors) {}

  // Only records the message; the default stays because the caller then assigns nothing. A
  // fill_rate of 2 for the banner is reported as key "ads.banner.fill_rate", expected a number
  // from 0 to 1, got 2.
  void Error(const std::string& key, const std::string& expected, const Json& got, const std::string& fallback) {
    _errors.push_back(_file + ": key \"" + key + "\": expected " + expected + ", got " + Shown(got) +
                      "; using the default " + fallback);
  }
  void Unknown(const std::string& key, const std::string& known) {
    _errors.push_back(_file + ": key \"" + key + "\" is not known (expected one of " + known + "); ignored");
  }

  // A number in [lo, hi].
  void Number(const Json& obj, const std::string& prefix, const char* name, double& out, double lo, double hi) {
    auto it = obj.find(name);
    // A key that is absent is no error: the default stays without a message.
    if (it == obj.end()) return;
    // The type test comes first because get<double> throws on a value that is not a number. Both
    // bounds are allowed values.
    if (it->is_number() && it->get<double>() >= lo && it->get<double>() <= hi) {
      out = it->get<double>();
      return;
    }
    // Nothing was assigned, so `out` still holds the default that the message names.
    Error(prefix + name, "a number from " + Format(lo) + " to " + Format(hi), *it, Format(out));
  }
  void Bool(const Json& obj, const std::string& prefix, const char* name, bool& out) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    if (it->is_boolean()) {
      out = it->get<bool>();
      return;
    }
    Error(prefix + name, "true or false", *it, out ? "true" : "false");
  }
  // Checks that every key of `obj` is one of `known`.
  void OnlyKnown(const Json& obj, const std::string& prefix, const std::vector<std::string>& known) {
    std::string list;
    for (const auto& k : known) {
      if (!list.empty()) list += ", ";
      list += k;
    }
    // Each unknown key gets its own message with the full dotted name: "fillrate" under the prefix
    // "ads.banner." is reported as "ads.banner.fillrate".
    for (const auto& [key, value] : obj.items()) {
      bool found = false;
      for (const auto& k : known) found = found || k == key;
      if (!found) Unknown(prefix + key, list);
    }
  }
  // The object under `name`, or null (reported) when it is not an object.
  const Json* Section(const Json& obj, const std::string& prefix, const char* name) {
    auto it = obj.find(name);
    // Null stands both for an absent section, which is silent, and for one of the wrong type,
    // which is reported below. Callers return in either case and leave the section's defaults
    // alone.
    if (it == obj.end()) return nullptr;
    // The pointer refers into `obj`, so it is good only while the parsed document lives unchanged.
    if (it->is_object()) return &*it;
    // The last argument completes the sentence "using the default values".
    Error(prefix + name, "an object", *it, "values");
    return nullptr;
  }

  static std::string Format(double v) {
    // The stream's default format drops trailing zeros, so 3600.0 appears as "3600" and 0.1 as
    // "0.1".
    std::ostringstream s;
    s << v;
    return s.str();
  }

 private:
  static std::string Shown(const Json& v) {
    std::string text = v.dump();
    // Keeps a message short when the value is a large object or list: 37 bytes plus three dots
    // make 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }
  std::string _file;
  std::vector<std::string>& _errors;
};

constexpr double kLongestDelay = 3600.0;  // seconds; a longer delay is a typo, not a setting

// Overwrites just those fields of `out` whose keys are present and valid. `fullScreen` admits the
// two video keys, so "video_length" in the banner section is reported as unknown.
void ReadFormat(Reader& r, const Json& ads, const char* name, AdFormatSettings& out, bool fullScreen) {
  const std::string prefix = std::string("ads.") + name;
  const Json* f = r.Section(ads, "ads.", name);
  if (!f) return;
  // Must name each key read below: a key that is read but not listed would take effect and still
  // be reported as ignored.
  std::vector<std::string> known{"fill_rate", "failure_rate", "load_delay", "revenue"};
  r.Number(*f, prefix + ".", "fill_rate", out.fillRate, 0, 1);
  r.Number(*f, prefix + ".", "failure_rate", out.failureRate, 0, 1);
  r.Number(*f, prefix + ".", "load_delay", out.loadDelay, 0, kLongestDelay);
  if (fullScreen) {
    known.insert(known.end(), {"video_length", "close_after"});
    r.Number(*f, prefix + ".", "video_length", out.videoLength, 0.1, kLongestDelay);
    r.Number(*f, prefix + ".", "close_after", out.closeAfter, 0, kLongestDelay);
  }
  if (auto it = f->find("revenue"); it != f->end()) {
    // The order matters: the array and size tests guard the element reads, and the number tests
    // guard get<double>. The pair [0.01, 0.05] passes, while [0.05, 0.01] fails because min is
    // above max.
    const bool ok = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number() &&
                    (*it)[0].get<double>() >= 0 && (*it)[0].get<double>() <= (*it)[1].get<double>() &&
                    (*it)[1].get<double>() <= 1000.0;
    if (ok) {
      // Both ends are taken together or not at all, so a new minimum is never paired with a
      // default maximum.
      out.revenueMin = (*it)[0].get<double>();
      out.revenueMax = (*it)[1].get<double>();
    } else {
      // Shows the default as a JSON pair, the same form the file uses.
      const Json fallback = Json::array({out.revenueMin, out.revenueMax});
      r.Error(prefix + ".revenue", "[min, max] in USD with 0 <= min <= max <= 1000", *it, fallback.dump());
    }
  }
  r.OnlyKnown(*f, prefix + ".", known);
}

void ReadAds(Reader& r, const Json& root, AdSettings& ads) {
  const Json* a = r.Section(root, "", "ads");
  if (!a) return;
  if (auto it = a->find("seed"); it != a->end()) {
    // The value -3 fails the sign test, and 5.0 is refused because it is stored as floating point
    // and not as an integer.
    if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0))
      ads.seed = it->get<std::uint64_t>();
    else
      r.Error("ads.seed", "a whole number of 0 or more", *it, std::to_string(ads.seed));
  }
  if (auto it = a->find("reward_order"); it != a->end()) {
    // The match is exact, including case. The default named in the message is fixed text and is
    // not read from ads.rewardOrder, so a change of that default has to be made here too.
    if (it->is_string() && *it == "before_close")
      ads.rewardOrder = RewardOrder::BeforeClose;
    else if (it->is_string() && *it == "after_close")
      ads.rewardOrder = RewardOrder::AfterClose;
    else
      r.Error("ads.reward_order", "\"before_close\" or \"after_close\"", *it, "\"before_close\"");
  }
  r.Number(*a, "ads.", "retry_delay", ads.retryDelay, 0, kLongestDelay);
  r.Number(*a, "ads.", "revenue_missing_rate", ads.revenueMissingRate, 0, 1);
  if (auto it = a->find("networks"); it != a->end()) {
    // One bad entry rejects the whole list. Because `ok` is tested first, the loop runs only on a
    // non-empty array and get<std::string> only on strings.
    bool ok = it->is_array() && !it->empty();
    if (ok)
      for (const auto& n : *it) ok = ok && n.is_string() && !n.get<std::string>().empty();
    if (ok)
      ads.networks = it->get<std::vector<std::string>>();
    else
      r.Error("ads.networks", "a non-empty list of network names", *it, "list");
  }
  // The flag is false for the banner alone, which has no video length or close time.
  ReadFormat(r, *a, "banner", ads.banner, false);
  ReadFormat(r, *a, "interstitial", ads.interstitial, true);
  ReadFormat(r, *a, "rewarded", ads.rewarded, true);
  // Checks the names at this level only; ReadFormat has already checked the keys inside the three
  // format sections.
  r.OnlyKnown(*a, "ads.",
              {"seed", "reward_order", "retry_delay", "revenue_missing_rate", "networks", "banner", "interstitial",
               "rewarded"});
}

void ReadConsent(Reader& r, const Json& root, ConsentSettings& consent) {
  const Json* c = r.Section(root, "", "consent");
  if (!c) return;
  // Keys are judged one by one: with "required" set to "yes" and "update_delay" to 2, the first is
  // reported and the second still applies.
  r.Bool(*c, "consent.", "required", consent.required);
  r.Bool(*c, "consent.", "update_fails", consent.updateFails);
  r.Number(*c, "consent.", "update_delay", consent.updateDelay, 0, kLongestDelay);
  r.OnlyKnown(*c, "consent.", {"required", "update_fails", "update_delay"});
}

void ReadAttribution(Reader& r, const Json& root, AttributionSettings& a) {
  const Json* s = r.Section(root, "", "attribution");
  if (!s) return;
  if (auto it = s->find("conversion"); it != s->end()) {
    // The text is read only from a string value, since get would throw on another type.
    const std::string v = it->is_string() ? it->get<std::string>() : "";
    if (v == "organic")
      a.conversion = ConversionKind::Organic;
    else if (v == "campaign")
      a.conversion = ConversionKind::Campaign;
    else if (v == "failure")
      a.conversion = ConversionKind::Failure;
    else
      r.Error("attribution.conversion", "one of \"organic\", \"campaign\", \"failure\"", *it, "\"organic\"");
  }
  // Shared by the three text keys. A text over 100 is refused and not shortened, and the message
  // quotes the default still held in `out`.
  auto text = [&](const char* name, std::string& out) {
    auto it = s->find(name);
    if (it == s->end()) return;
    if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().size() <= 100)
      out = it->get<std::string>();
    else
      r.Error(std::string("attribution.") + name, "a text of 1 to 100 characters", *it, "\"" + out + "\"");
  };
  text("media_source", a.mediaSource);
  text("campaign", a.campaign);
  text("ad_set", a.adSet);
  r.Number(*s, "attribution.", "conversion_delay", a.conversionDelay, 0, kLongestDelay);
  r.OnlyKnown(*s, "attribution.", {"conversion", "media_source", "campaign", "ad_set", "conversion_delay"});
}

void ReadAnalytics(Reader& r, const Json& root, AnalyticsSettings& a) {
  const Json* s = r.Section(root, "", "analytics");
  if (!s) return;
  // The message below repeats these names by hand, so a new state has to be added in both places.
  static const std::vector<std::string> kStates = {"available",  "disabled",        "invalid",  "missing",
                                                   "permission", "update_required", "updating", "other"};
  if (auto it = s->find("dependencies"); it != s->end()) {
    const std::string v = it->is_string() ? it->get<std::string>() : "";
    if (std::find(kStates.begin(), kStates.end(), v) != kStates.end())
      a.dependencies = v;
    else
      r.Error("analytics.dependencies",
              "one of available, disabled, invalid, missing, permission, update_required, updating, other", *it,
              "\"available\"");
  }
  r.OnlyKnown(*s, "analytics.", {"dependencies"});
}

}  // namespace

// Starts from the defaults and lays the valid keys over them. Text that cannot be parsed, or a
// root that is not an object, ends the work with one message; problems inside a section are
// collected and do not stop the other sections.
ServicesSettings ServicesSettings::Parse(std::string_view text, const std::string& file) {
  ServicesSettings out;
  out.file = file;
  Json root;
  eng::JsonLimits limits;
  limits.maxBytes = kMaxBytes;
  limits.maxDepth = kMaxDepth;
  // The parser answers with a reason, and an empty reason means that `root` was filled.
  if (auto why = eng::TryParseBoundedJson(text, root, limits); !why.empty()) {
    out.errors.push_back(file + ": not a readable settings file (" + why + "); using every default");
    return out;
  }
  if (!root.is_object()) {
    out.errors.push_back(file +
                         ": expected a JSON object of sections (\"ads\", \"consent\", \"attribution\", \"analytics\"); "
                         "using every default");
    return out;
  }
  Reader r(file, out.errors);
  // This order is also the order of the messages in `errors`, with unknown top-level keys last.
  ReadAds(r, root, out.ads);
  ReadConsent(r, root, out.consent);
  ReadAttribution(r, root, out.attribution);
  ReadAnalytics(r, root, out.analytics);
  r.OnlyKnown(root, "", {"ads", "consent", "attribution", "analytics"});
  return out;
}

ServicesSettings ServicesSettings::LoadFile(const std::string& file) {
  eng::JsonLimits limits;
  limits.maxBytes = kMaxBytes;
  // A settings file replaced by a symbolic link or a folder is refused, never followed elsewhere.
  std::error_code ec;
  // symlink_status describes the link itself, where plain status would describe its target. A
  // missing file passes the test below and is left to the read.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (std::filesystem::is_symlink(status) ||
      (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))) {
    ServicesSettings out;
    out.file = file;
    out.errors.push_back(
        file + ": " + (std::filesystem::is_symlink(status) ? "a symbolic link, not followed" : "not a regular file") +
        "; using every default");
    return out;
  }
  // An empty result and a JsonLimitError both become one message with the defaults; other
  // exceptions go on to the caller.
  try {
    auto text = eng::ReadBoundedText(file, limits);
    if (!text) {
      ServicesSettings out;
      out.file = file;
      out.errors.push_back(file + ": cannot be opened; using every default");
      return out;
    }
    return Parse(*text, file);
  } catch (const eng::JsonLimitError& e) {
    ServicesSettings out;
    out.file = file;
    out.errors.push_back(file + ": not a readable settings file (" + e.what() + "); using every default");
    return out;
  }
}

ServicesSettings ServicesSettings::Load() {
  ServicesSettings out;
  // A variable that is set but empty counts as unset. Otherwise it alone decides the file, and the
  // data folder is not looked at.
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
    out = LoadFile(env);
  } else {
    const auto file = (std::filesystem::path(eng::Application::persistentDataPath()) / kFileName).string();
    std::error_code ec;
    // Having no file at the usual place is normal and gives silent defaults, whereas a missing
    // file named by the variable goes through LoadFile and can be reported.
    if (!std::filesystem::exists(file, ec)) return out;
    out = LoadFile(file);
  }
  // Logging happens here and not in Parse or LoadFile, so code that calls those directly has to
  // look at `errors` itself.
  for (const auto& line : out.errors) eng::Debug::LogError(line);
  return out;
}

}  // namespace Tavro::Services
