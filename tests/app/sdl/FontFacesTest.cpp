// Font faces by name: found in any subfolder whatever the case and separators, earlier folders win,
// a missing face or folder gives nothing.
#include "app/sdl/FontFaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct FontFolders : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("tavro-fontfaces-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(root);
    // Comfortaa-Bold.ttf and Comfortaa_Bold.OTF differ in separator and extension case but
    // normalise to one name, so only the folder order decides between them. The files hold just an
    // "x", so a face can be found by its file name alone.
    for (const char* f : {"first/truetype/comfortaa/Comfortaa-Bold.ttf", "first/Readme.txt",
                          "second/Comfortaa_Bold.OTF", "second/deep/er/Rounded Sans.otf"}) {
      fs::create_directories((root / f).parent_path());
      std::ofstream(root / f) << "x";
    }
  }
  void TearDown() override { fs::remove_all(root); }
};

TEST_F(FontFolders, FacesAreFoundByNormalisedNameAndEarlierFoldersWin) {
  // The missing folder comes first to show that it is skipped and does not end the search.
  Tavro::Desktop::FontFaces faces({(root / "missing").string(), (root / "first").string(), (root / "second").string()});
  const std::string bold = (root / "first/truetype/comfortaa/Comfortaa-Bold.ttf").string();
  EXPECT_EQ(faces.Find("Comfortaa-Bold"), bold);
  EXPECT_EQ(faces.Find("comfortaa bold"), bold);
  EXPECT_EQ(faces.Find("RoundedSans"), (root / "second/deep/er/Rounded Sans.otf").string());
  EXPECT_EQ(faces.Find("Readme"), "");  // not a font file
  EXPECT_EQ(faces.Find("Comfortaa-Light"), "");
  EXPECT_EQ(faces.Find(""), "");
}

TEST(FontFolderList, TheEnvironmentsFoldersComeFirst) {
  ::setenv("TAVRO_FONT_PATH", "/opt/a::/opt/b", 1);
  // The value has an empty entry between its two colons. It must be dropped, which puts /opt/b at
  // index 1, and the system folders follow.
  auto folders = Tavro::Desktop::FontFaces::DefaultFolders();
  ::unsetenv("TAVRO_FONT_PATH");
  // An assert, because the lines below index the list.
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders[0], "/opt/a");
  EXPECT_EQ(folders[1], "/opt/b");
  EXPECT_EQ(folders[2], "/usr/share/fonts");
}

}  // namespace
