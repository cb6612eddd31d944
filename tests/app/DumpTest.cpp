// The run dump: stored texts that are not valid UTF-8 still give a dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Dump.h"
#include "engine/core/Core.h"
#include "engine/core/Diagnostics.h"
#include "engine/store/StoredSettings.h"

namespace {

TEST(Dump, StoredTextWithInvalidUtf8IsWrittenWithReplacementCharacters) {
  const std::string dir = ::testing::TempDir() + "/tavro-dump-test-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(eng::StoredSettings::Open(dir + "/settings.db"));
  // The six bytes are a, b, FF, FE, c, C3. The literal is split because c is a hex digit and would
  // otherwise be read as part of the \xfe escape. FF and FE never occur in UTF-8, and the last C3
  // opens a two-byte sequence that has no second byte.
  eng::StoredSettings::SetString("playerName", std::string("ab\xff\xfe"
                                                           "c\xc3",
                                                           6));
  // Here C3 is followed by BC, a complete two-byte character, so it must come through unchanged.
  eng::StoredSettings::SetString("city", "Z\xc3\xbcrich");
  eng::World world;
  eng::Diagnostics::RegisterSection("settings", [] { return eng::StoredSettings::ToJson(); });

  const std::string file = dir + "/dump.json";
  ASSERT_NO_THROW(tavro::app::WriteDump(file));
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json dump = nlohmann::json::parse(text.str());
  // Each invalid byte becomes U+FFFD; valid texts are written as they are.
  EXPECT_EQ(dump["settings"]["playerName"],
            "ab\xef\xbf\xbd\xef\xbf\xbd"
            "c\xef\xbf\xbd");
  EXPECT_EQ(dump["settings"]["city"], "Z\xc3\xbcrich");

  // The section's function reads StoredSettings, so it is unregistered before the store is
  // abandoned.
  eng::Diagnostics::UnregisterSection("settings");
  eng::StoredSettings::Abandon();
  std::filesystem::remove_all(dir);
}

}  // namespace
