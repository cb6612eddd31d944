// ZLevelLog: level results with replay correction and play and failure counts.
#include <cmath>

#include "sdk/analytics/LogSendService.h"
#include "sdk/analytics/ZorvinLogs.h"
#include "sdk/config/ZPlayerInfoRepo.h"
#include "sdk/core/Data/ZDataPool.h"
#include "sdk/core/Utils/ZTime.h"

namespace Zorvin {

ZLevelLog::ZLevelLog() { apiId = GetApiId(); }

ZLevelLog::ZLevelLog(std::int32_t currentLevel_, std::string difficulty_, LevelStatus status_, LogSpan duration_,
                     std::optional<std::int32_t> wave_) {
  LogParams(
      {std::to_string(currentLevel_), difficulty_, ToString(status_), ParamText(duration_.count()), ParamText(wave_)});
  currentLevel = CheckNumberNonNegative(currentLevel_, "currentLevel");
  difficulty = std::move(difficulty_);
  status = status_;
  // The fraction is cut off, not rounded: 59.9 seconds gives 59.
  duration = static_cast<std::int32_t>(std::trunc(duration_.count()));
  wave = wave_;
  apiId = GetApiId();
}

// This text is part of the pool keys, for example "Play_Count_Level_5_Difficulty_Hard", so a
// change of format would cut levels off from their stored pass marks and counts.
std::string ZLevelLog::LevelId() const { return std::to_string(currentLevel) + "_Difficulty_" + difficulty; }

// Each call counts another play and may rewrite the status, so a second Send on the same object
// would turn a first Pass into ReplayPass.
void ZLevelLog::Send() {
  ZDataPool& pool = ZDataPool::Instance();
  const std::string id = LevelId();
  bool firstPass = false;
  pool.Compute<std::optional<std::int64_t>>(
      "HasPassedLevel_" + id, [&](bool present, std::optional<std::int64_t> passedAt) -> std::optional<std::int64_t> {
        // An empty stored value is treated like a missing key, because a failure before the first
        // pass returns none here.
        if (!present || !passedAt) {
          if (status != LevelStatus::Pass) return std::nullopt;
          firstPass = true;
          return ZTime::CurrentTimeSec();
        }
        // The level was passed before, so the result becomes its replay form; returning passedAt
        // keeps the time of the first pass.
        if (status == LevelStatus::Fail) status = LevelStatus::ReplayFail;
        if (status == LevelStatus::Pass) status = LevelStatus::ReplayPass;
        return passedAt;
      });
  // Raised outside the pass-mark key's callback: the repository takes its own lock and key.
  if (firstPass) ZPlayerInfoRepo::SetMaxPassedLevel(currentLevel);
  // Read after the update above, so that a first pass can already show in this message.
  level = ZPlayerInfoRepo::MaxPassedLevel();
  const bool failed = status == LevelStatus::Fail || status == LevelStatus::ReplayFail;
  // Passes go through here too and add 0, which fills failCount. Fail, Fail, Pass gives failures
  // 1, 2, 2 and plays 1, 2, 3.
  failCount = pool.Compute<std::int32_t>(
      "Fail_Count_Level_" + id, [&](bool present, std::int32_t n) { return (present ? n : 0) + (failed ? 1 : 0); });
  playCount = pool.Compute<std::int32_t>("Play_Count_Level_" + id,
                                         [](bool present, std::int32_t n) { return present ? n + 1 : 1; });
  // Queued last, once the fields are final. The object must be owned by a shared_ptr, or
  // shared_from_this throws.
  LogSendService::Instance().Enqueue(shared_from_this());
}

}  // namespace Zorvin
