// The config gateway address: accepted forms, source precedence and settings-file errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sdk/config/ZConfigEndpoint.h"

namespace Testing {
using namespace Zorvin;
namespace {

namespace fs = std::filesystem;

class ZConfigEndpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZConfigEndpoint::Reset();
    unsetenv(ZConfigEndpoint::kEnvironmentVariable);
    _dir = fs::temp_directory_path() / ("tavro-endpoint-" + std::to_string(::getpid()));
    fs::create_directories(_dir);
    _file = (_dir / "sdk.json").string();
    fs::remove(_file);
    ZConfigEndpoint::SetSettingsFile(_file);
  }
  void TearDown() override {
    ZConfigEndpoint::Reset();
    unsetenv(ZConfigEndpoint::kEnvironmentVariable);
    fs::remove_all(_dir);
  }
  void WriteFile(const std::string& text) { std::ofstream(_file) << text; }

  fs::path _dir;
  std::string _file;
};

TEST_F(ZConfigEndpointTest, HttpsAnywhereAndPlainHttpOnlyOnLoopback) {
  struct Case {
    const char* address;
    bool accepted;
  };
  const Case cases[] = {
      {"https://gateway.example.com", true},
      {"HTTPS://Gateway.Example.com:8443/base/", true},
      {"http://127.0.0.1:8080", true},
      {"http://127.9.9.9", true},
      {"http://localhost:1234/prefix", true},
      {"http://[::1]:99", true},
      {"https://[2001:db8::1]", true},
      {"http://gateway.example.com", false},
      {"http://128.0.0.1", false},
      {"http://127.0.0.1.example.com", false},
      {"http://localhost.example.com", false},
      {"ftp://127.0.0.1", false},
      {"gateway.example.com", false},
      {"https://", false},
      {"https://host:0", false},
      {"https://host:70000", false},
      {"https://host:", false},
      {"https://user:secret@host", false},
      {"https://host/path?x=1", false},
      {"https://host/a b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!ZConfigEndpoint::Validate(c.address).has_value(), c.accepted) << c.address;
  }
}

TEST_F(ZConfigEndpointTest, CommandLineBeatsEnvironmentWhichBeatsTheFile) {
  EXPECT_FALSE(ZConfigEndpoint::Resolve());
  EXPECT_THROW(ZConfigEndpoint::Url(), EndpointError);

  WriteFile(R"({"configUrl":"https://file.example.com/"})");
  EXPECT_EQ(ZConfigEndpoint::Url(), std::string("https://file.example.com") + ZConfigEndpoint::kPath);
  EXPECT_EQ(ZConfigEndpoint::Resolve()->source, "file " + _file);

  setenv(ZConfigEndpoint::kEnvironmentVariable, "https://env.example.com", 1);
  EXPECT_EQ(ZConfigEndpoint::Url(), std::string("https://env.example.com") + ZConfigEndpoint::kPath);

  ZConfigEndpoint::SetCommandLine("http://127.0.0.1:9000/gw");
  EXPECT_EQ(ZConfigEndpoint::Url(), std::string("http://127.0.0.1:9000/gw") + ZConfigEndpoint::kPath);
  EXPECT_EQ(ZConfigEndpoint::Resolve()->source, "command line");
}

TEST_F(ZConfigEndpointTest, RefusedValuesNameTheirSource) {
  EXPECT_THROW(ZConfigEndpoint::SetCommandLine("http://example.com"), EndpointError);

  setenv(ZConfigEndpoint::kEnvironmentVariable, "http://example.com", 1);
  try {
    ZConfigEndpoint::Url();
    FAIL();
  } catch (const EndpointError& e) {
    EXPECT_NE(std::string(e.what()).find("environment TAVRO_CONFIG_URL"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("loopback"), std::string::npos) << e.what();
  }
}

TEST_F(ZConfigEndpointTest, SettingsFileErrorsGiveFileLineAndExpectation) {
  WriteFile("{\n  \"configUrl\": \"https://x\",\n  oops\n}");
  try {
    ZConfigEndpoint::Url();
    FAIL();
  } catch (const EndpointError& e) {
    EXPECT_NE(std::string(e.what()).find(_file), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
  WriteFile(R"({"configUrl": "https://x", "retries": 1e999})");
  try {
    ZConfigEndpoint::Url();
    FAIL();
  } catch (const EndpointError& e) {
    EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
  }
  WriteFile(R"({"configUrl": 12})");
  try {
    ZConfigEndpoint::Url();
    FAIL();
  } catch (const EndpointError& e) {
    EXPECT_NE(std::string(e.what()).find("expected a string"), std::string::npos) << e.what();
  }
  WriteFile(R"({"analyticsUrl": "https://other"})");
  EXPECT_FALSE(ZConfigEndpoint::Resolve()) << "a file without the member sets no gateway";
}

}  // namespace
}  // namespace Testing
